// Signed tokens: what is accepted and what is not.
#include <gtest/gtest.h>
#include <sodium.h>

#include "auth/jwt.h"
#include "auth/passwords.h"

using namespace talvo::auth;

namespace {
// sign_jwt and the hand-made signatures further down share this key. With a different one, the odd
// headers would be refused for their signature and their shape would go untested.
const std::string kSecret = "0123456789abcdef0123456789abcdef";
}

TEST(Jwt, RoundTripsAndRefusesTampering) {
    // sodium_init gives 0 the first time, 1 when already initialised and -1 on failure, so any
    // test may run first.
    ASSERT_GE(sodium_init(), 0);
    // The token expires at 2000; the checks pass their own clock as the last argument, 1000 being
    // in time and 3000 too late.
    std::string token = sign_jwt({{"sub", "u"}, {"role", "authenticated"}, {"exp", 2000}}, kSecret);
    EXPECT_EQ(verify_jwt(token, kSecret, 1000)["sub"], "u");

    EXPECT_THROW(verify_jwt(token, kSecret + "x", 1000), TokenError);
    try {
        verify_jwt(token, kSecret, 3000);
        // Reached only if nothing was thrown. A plain EXPECT_THROW could not look at the expired
        // flag.
        ADD_FAILURE();
    } catch (const TokenError& e) {
        EXPECT_TRUE(e.expired);
    }
    // Keeps the genuine header with its dot, and the genuine signature from the last dot on, and
    // swaps only the claims between them.
    std::string forged_payload = token.substr(0, token.find('.') + 1) +
                                 base64_url_encode(R"({"sub":"admin","role":"authenticated","exp":2000})") +
                                 token.substr(token.rfind('.'));
    EXPECT_THROW(verify_jwt(forged_payload, kSecret, 1000), TokenError);
    // The trailing dot leaves a third, empty part, so the token has the right number of parts and
    // no signature.
    std::string unsigned_token =
        base64_url_encode(R"({"alg":"none"})") + "." + base64_url_encode(R"({"sub":"u"})") + ".";
    EXPECT_THROW(verify_jwt(unsigned_token, kSecret, 1000), TokenError);
    for (const char* junk : {"", "a.b", "a.b.c.d", "!!.??.**"})
        EXPECT_THROW(verify_jwt(junk, kSecret, 1000), TokenError) << junk;
}

// A header of the wrong shape is refused as malformed even under a valid signature (it once
// escaped as a JSON type error).
TEST(Jwt, RefusesOddHeadersUnderAValidSignature) {
    ASSERT_GE(sodium_init(), 0);
    for (const char* header : {R"({"alg":7})", R"({"alg":null})", R"({})", R"(["HS256"])", R"({"alg":"HS512"})"}) {
        std::string input = base64_url_encode(header) + "." + base64_url_encode(R"({"sub":"u"})");
        // Signed by hand because sign_jwt takes only the claims and the key, leaving no way to
        // choose the header.
        unsigned char mac[crypto_auth_hmacsha256_BYTES];
        crypto_auth_hmacsha256_state state;
        crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(kSecret.data()), kSecret.size());
        crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(input.data()), input.size());
        crypto_auth_hmacsha256_final(&state, mac);
        std::string token = input + "." + base64_url_encode(std::string(reinterpret_cast<char*>(mac), sizeof mac));
        EXPECT_THROW(verify_jwt(token, kSecret, 1000), TokenError) << header;
    }
}

TEST(Passwords, HashWithArgon2idAndVerify) {
    ASSERT_GE(sodium_init(), 0);
    std::string hash = hash_password("correct horse");
    // rfind from position 0 can only match at the very start, which makes it a prefix test.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(verify_password(hash, "correct horse"));
    EXPECT_FALSE(verify_password(hash, "correct horse "));
    // Each call draws a new salt, so equal passwords give different hashes and must be compared
    // through verify_password.
    EXPECT_NE(hash_password("correct horse"), hash);
}
