/*
 * Keeps one token bucket per kind and client in a map behind one mutex, refilled from the elapsed
 * time at the next attempt, so no timer runs.
 */
#include "limits/rate_limiter.h"

#include <cmath>

namespace talvo::limits {

namespace {
// Above this many tracked clients, buckets that have refilled completely are dropped.
constexpr std::size_t kSweepAbove = 50000;
}  // namespace

RateLimiter::RateLimiter(std::map<std::string, int> per_minute) : perMinute_(std::move(per_minute)) {}

int RateLimiter::attempt(const std::string& kind, const std::string& client, Clock::time_point now) {
    auto limit = perMinute_.find(kind);
    if (limit == perMinute_.end() || limit->second <= 0) return 0;
    const double capacity = limit->second;
    const double per_second = capacity / 60.0;

    std::lock_guard<std::mutex> lock(mutex_);
    if (buckets_.size() > kSweepAbove) forget_full_buckets(now);
    // A new bucket starts full; an existing one keeps its tokens.
    auto [it, fresh] = buckets_.try_emplace(kind + '\n' + client, Bucket{capacity, now});
    Bucket& b = it->second;
    if (!fresh) {
        double elapsed = std::chrono::duration<double>(now - b.updated).count();
        b.tokens = std::min(capacity, b.tokens + elapsed * per_second);
        b.updated = now;
    }
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return 0;
    }
    // A refused attempt takes no token. At 30 per minute, 0.2 tokens left gives 0.8 / 0.5 = 1.6,
    // rounded up to 2 seconds.
    return std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / per_second)));
}

// The caller holds mutex_. Dropping a refilled bucket loses nothing, since that client's next
// attempt starts a full one.
void RateLimiter::forget_full_buckets(Clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        // A minute without attempts refills any bucket.
        if (now - it->second.updated >= std::chrono::minutes(1)) it = buckets_.erase(it);
        else ++it;
    }
}

}  // namespace talvo::limits
