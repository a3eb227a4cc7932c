/*
 * Builds and checks compact HS256 tokens: header, claims and an HMAC-SHA256 over the first two
 * parts, each base64url and joined by dots. Signing encodes the parts and appends the HMAC.
 * Verifying recomputes it over the received text and parses the JSON only once the signature
 * matches, so unsigned input never reaches the parser. A refused token gives a TokenError, whose
 * flag is true only when the `exp` test fails.
 */
#include "auth/jwt.h"

#include <sodium.h>

namespace talvo::auth {

std::string base64_url_encode(const std::string& bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    // The encoded length counts a terminating NUL, which is cut off here: 32 bytes need a 44-byte
    // buffer and leave 43 characters.
    out.resize(out.find('\0'));
    return out;
}

std::string base64_url_decode(const std::string& text) {
    // Decoding never yields more bytes than the text has characters, so this buffer is large
    // enough.
    std::string out(text.size(), '\0');
    size_t len = 0;
    // With no ignore set and no end pointer, a stray character anywhere makes the whole text fail
    // instead of being skipped or ending it early.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                          &len, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0)
        throw TokenError("invalid token encoding", false);
    out.resize(len);
    return out;
}

namespace {
std::string hmac(const std::string& data, const std::string& secret) {
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    // The init/update/final form takes a key of whatever length the secret has; the one-shot call
    // expects exactly 32 bytes.
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    crypto_auth_hmacsha256_final(&state, mac);
    return std::string(reinterpret_cast<char*>(mac), sizeof mac);
}
}  // namespace

std::string sign_jwt(const nlohmann::json& claims, const std::string& secret) {
    std::string signing_input =
        base64_url_encode(R"({"alg":"HS256","typ":"JWT"})") + "." + base64_url_encode(claims.dump());
    return signing_input + "." + base64_url_encode(hmac(signing_input, secret));
}

nlohmann::json verify_jwt(const std::string& token, const std::string& secret, long long now_seconds) {
    auto first = token.find('.');
    // Without a first dot this stays npos, so the next test covers no dot, one dot and more than
    // two.
    auto second = first == std::string::npos ? first : token.find('.', first + 1);
    if (second == std::string::npos || token.find('.', second + 1) != std::string::npos)
        throw TokenError("JWT is malformed", false);
    std::string signing_input = token.substr(0, second);
    std::string signature = base64_url_decode(token.substr(second + 1));
    std::string expected = hmac(signing_input, secret);
    // Sizes are compared first because sodium_memcmp reads the full expected length from both
    // sides; it takes the same time wherever the bytes differ.
    if (signature.size() != expected.size() || sodium_memcmp(signature.data(), expected.data(), expected.size()) != 0)
        throw TokenError("JWT signature is invalid", false);
    nlohmann::json header, claims;
    try {
        header = nlohmann::json::parse(base64_url_decode(token.substr(0, first)));
        claims = nlohmann::json::parse(base64_url_decode(token.substr(first + 1, second - first - 1)));
    } catch (const nlohmann::json::exception&) {
        throw TokenError("JWT is malformed", false);
    }
    if (!header.is_object() || header.find("alg") == header.end() || header["alg"] != "HS256" || !claims.is_object())
        throw TokenError("JWT is malformed", false);
    if (claims.contains("exp")) {
        // A token expires at the very second of `exp`: 1000 is refused at 1000 and accepted at
        // 999. An `exp` that is not a number counts as expired.
        if (!claims["exp"].is_number() || claims["exp"].get<double>() <= static_cast<double>(now_seconds))
            throw TokenError("JWT expired", true);
    }
    return claims;
}

}  // namespace talvo::auth
