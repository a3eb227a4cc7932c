// Access tokens as callers send them: the raw text as a token, and (so the parser behind the
// signature check is reached too) the input's two lines as a header and claims signed with the
// backend's secret. Whatever verify_jwt accepts must be a JSON object; encoding round-trips.
#include <sodium.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "auth/jwt.h"

using namespace talvo;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void verify(const std::string& token, const std::string& secret) {
    try {
        nlohmann::json claims = auth::verify_jwt(token, secret, 1'700'000'000);
        check(claims.is_object());
    } catch (const auth::TokenError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = sodium_init() >= 0;
    check(ready);
    static const std::string secret = "fuzzing secret of the token reader";
    std::string input(reinterpret_cast<const char*>(data), size);
    verify(input, secret);

    auto newline = input.find('\n');
    std::string header = input.substr(0, newline);
    std::string claims = newline == std::string::npos ? "{}" : input.substr(newline + 1);
    std::string signing_input = auth::base64_url_encode(header) + "." + auth::base64_url_encode(claims);
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(signing_input.data()),
                                  signing_input.size());
    crypto_auth_hmacsha256_final(&state, mac);
    verify(signing_input + "." + auth::base64_url_encode(std::string(reinterpret_cast<char*>(mac), sizeof mac)),
           secret);

    check(auth::base64_url_decode(auth::base64_url_encode(input)) == input);
    return 0;
}
