#pragma once
// The gate password hashing passes through (see limit_concurrent_hashes in passwords.h).
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>

#include "auth/passwords.h"

namespace talvo::auth {

// A counting semaphore whose size is set at start-up, with two classes of waiters: sign-in
// checks take a free slot before any waiting new-password hash.
class HashGate {
public:
    enum class Use { SignIn, NewPassword };

    explicit HashGate(std::size_t at_most = 4) : limit_(std::max<std::size_t>(at_most, 1)) {}

    void resize(std::size_t at_most) {
        std::lock_guard lock(mutex_);
        limit_ = std::max<std::size_t>(at_most, 1);
        freed_.notify_all();
    }

    // Waiting turns of each kind (for tests and diagnostics).
    std::size_t waiting(Use use) {
        std::lock_guard lock(mutex_);
        return use == Use::SignIn ? signInsWaiting_ : othersWaiting_;
    }

    // Holds a slot from construction to destruction; throws HashingBusy for a new-password turn
    // when as many of those wait already as may run.
    class Turn {
    public:
        Turn(HashGate& gate, Use use) : gate_(gate) {
            std::unique_lock lock(gate_.mutex_);
            if (use == Use::SignIn) {
                ++gate_.signInsWaiting_;
                gate_.freed_.wait(lock, [this] { return gate_.running_ < gate_.limit_; });
                --gate_.signInsWaiting_;
            } else {
                if (gate_.othersWaiting_ >= gate_.limit_) throw HashingBusy();
                ++gate_.othersWaiting_;
                gate_.freed_.wait(lock, [this] { return gate_.running_ < gate_.limit_ && gate_.signInsWaiting_ == 0; });
                --gate_.othersWaiting_;
            }
            ++gate_.running_;
        }
        ~Turn() {
            std::lock_guard lock(gate_.mutex_);
            --gate_.running_;
            gate_.freed_.notify_all();
        }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        HashGate& gate_;
    };

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    std::size_t limit_;
    std::size_t running_ = 0;
    std::size_t signInsWaiting_ = 0;
    std::size_t othersWaiting_ = 0;
};

}  // namespace talvo::auth
