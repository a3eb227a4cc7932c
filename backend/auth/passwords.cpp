#include "auth/passwords.h"

#include <sodium.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace talvo::auth {

namespace {

// A counting semaphore whose size is set at start-up.
class HashGate {
public:
    void resize(std::size_t at_most) {
        std::lock_guard lock(mutex_);
        limit_ = std::max<std::size_t>(at_most, 1);
        freed_.notify_all();
    }

    class Turn {
    public:
        explicit Turn(HashGate& gate) : gate_(gate) {
            std::unique_lock lock(gate_.mutex_);
            gate_.freed_.wait(lock, [this] { return gate_.running_ < gate_.limit_; });
            ++gate_.running_;
        }
        ~Turn() {
            std::lock_guard lock(gate_.mutex_);
            --gate_.running_;
            gate_.freed_.notify_one();
        }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        HashGate& gate_;
    };

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    std::size_t limit_ = 4;
    std::size_t running_ = 0;
};

HashGate& gate() {
    static HashGate instance;
    return instance;
}

}  // namespace

std::string password_problem(const std::string& password) {
    if (password.size() < 8) return "Password should be at least 8 characters.";
    if (password.find_first_not_of(" \t\r\n") == std::string::npos) return "Password should not be only spaces.";
    if (password.size() > 1024) return "Password should be at most 1024 characters.";
    return {};
}

void limit_concurrent_hashes(std::size_t at_most) { gate().resize(at_most); }

std::string hash_password(const std::string& password) {
    HashGate::Turn turn(gate());
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return out;
}

bool verify_password(const std::string& hash, const std::string& password) {
    HashGate::Turn turn(gate());
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void verify_against_dummy(const std::string& password) {
    static const std::string dummy = hash_password("not a real password");
    verify_password(dummy, password);
}

}  // namespace talvo::auth
