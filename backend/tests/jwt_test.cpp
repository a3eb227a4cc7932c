// Signed tokens: what is accepted and what is not.
#include <gtest/gtest.h>
#include <sodium.h>

#include "auth/jwt.h"
#include "auth/passwords.h"

using namespace talvo::auth;

namespace {
const std::string kSecret = "0123456789abcdef0123456789abcdef";
}

TEST(Jwt, RoundTripsAndRefusesTampering) {
    ASSERT_GE(sodium_init(), 0);
    std::string token = signJwt({{"sub", "u"}, {"role", "authenticated"}, {"exp", 2000}}, kSecret);
    EXPECT_EQ(verifyJwt(token, kSecret, 1000)["sub"], "u");

    EXPECT_THROW(verifyJwt(token, kSecret + "x", 1000), TokenError);
    try {
        verifyJwt(token, kSecret, 3000);
        ADD_FAILURE();
    } catch (const TokenError& e) {
        EXPECT_TRUE(e.expired);
    }
    std::string forgedPayload = token.substr(0, token.find('.') + 1) +
                                base64UrlEncode(R"({"sub":"admin","role":"authenticated","exp":2000})") +
                                token.substr(token.rfind('.'));
    EXPECT_THROW(verifyJwt(forgedPayload, kSecret, 1000), TokenError);
    std::string unsigned_token = base64UrlEncode(R"({"alg":"none"})") + "." + base64UrlEncode(R"({"sub":"u"})") + ".";
    EXPECT_THROW(verifyJwt(unsigned_token, kSecret, 1000), TokenError);
    for (const char* junk : {"", "a.b", "a.b.c.d", "!!.??.**"}) EXPECT_THROW(verifyJwt(junk, kSecret, 1000), TokenError) << junk;
}

TEST(Passwords, HashWithArgon2idAndVerify) {
    ASSERT_GE(sodium_init(), 0);
    std::string hash = hashPassword("correct horse");
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(verifyPassword(hash, "correct horse"));
    EXPECT_FALSE(verifyPassword(hash, "correct horse "));
    EXPECT_NE(hashPassword("correct horse"), hash);
}
