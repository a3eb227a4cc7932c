// Per-client attempt limits: a steady refill, separate buckets per kind and client.
#include <gtest/gtest.h>

#include "limits/rate_limiter.h"

using talvo::limits::RateLimiter;
using namespace std::chrono_literals;

TEST(RateLimiter, AllowsTheLimitThenRefillsSteadily) {
    RateLimiter limiter({{"sign_in", 3}, {"off", 0}});
    auto t = RateLimiter::Clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.attempt("sign_in", "1.2.3.4", t), 0);
    EXPECT_EQ(limiter.attempt("sign_in", "1.2.3.4", t), 20);  // one attempt comes back every 20 s
    EXPECT_EQ(limiter.attempt("sign_in", "5.6.7.8", t), 0);   // another client
    EXPECT_EQ(limiter.attempt("sign_up", "1.2.3.4", t), 0);   // a kind without a limit
    EXPECT_EQ(limiter.attempt("sign_in", "1.2.3.4", t + 19s), 1);
    EXPECT_EQ(limiter.attempt("sign_in", "1.2.3.4", t + 21s), 0);
    EXPECT_EQ(limiter.attempt("sign_in", "1.2.3.4", t + 21s), 19);  // refused attempts cost nothing
    for (int i = 0; i < 100; ++i) EXPECT_EQ(limiter.attempt("off", "1.2.3.4", t), 0);
    EXPECT_THROW(limiter.require("sign_in", "1.2.3.4"), talvo::limits::TooManyAttempts);
}
