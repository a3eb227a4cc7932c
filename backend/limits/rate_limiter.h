#pragma once
// Per-client limits on attempts that can be guessed or abused without an account: sign-in,
// sign-up, recovery, invite-code previews, record verification and anonymous writes. Each kind
// allows so many attempts per minute from one client address, refilled steadily (a token
// bucket), so a person who mistypes a few times is never held up for long.
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace talvo::limits {

// The reply's message when nothing more specific fits.
inline constexpr const char* kTooManyAttempts = "Too many attempts, try again in a minute";

// Thrown by RateLimiter::require; each surface renders it as a 429 reply in its own error form,
// with Retry-After.
class TooManyAttempts : public std::runtime_error {
public:
    explicit TooManyAttempts(int retry_after_seconds)
        : std::runtime_error(kTooManyAttempts), retry_after(retry_after_seconds) {}
    int retry_after;
};

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // Attempts per minute by kind; a kind that is missing or 0 is not limited.
    explicit RateLimiter(std::map<std::string, int> per_minute);

    // Counts one attempt of `kind` from `client`. Returns 0 when it may go ahead, otherwise the
    // seconds until the next attempt will be allowed (for Retry-After).
    int attempt(const std::string& kind, const std::string& client) { return attempt(kind, client, Clock::now()); }
    int attempt(const std::string& kind, const std::string& client, Clock::time_point now);

    // attempt(), throwing TooManyAttempts when it may not go ahead.
    void require(const std::string& kind, const std::string& client) {
        if (int wait = attempt(kind, client)) throw TooManyAttempts(wait);
    }

private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };
    void forget_full_buckets(Clock::time_point now);

    const std::map<std::string, int> perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace talvo::limits
