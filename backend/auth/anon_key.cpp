/*
 * Signs a JWT with role `anon` whose claims come from the settings and not from the clock, so
 * equal settings give equal claims.
 */
#include "auth/anon_key.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include "auth/jwt.h"

namespace talvo::auth {

std::string anon_key(const settings::Settings& s) {
    // The reference pads the claims so the key has the usual length of 208 characters.
    unsigned char digest[32];
    // Hashing keeps the secret itself out of the readable claims; 32 bytes become 64 hex digits
    // plus a terminator, hence hex[65].
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(s.jwt_secret.data()),
                       s.jwt_secret.size(), nullptr, 0);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    nlohmann::json claims = {{"iss", "talvo-lumenfold"},
                             {"ref", std::string(hex).substr(0, 13)},
                             {"role", "anon"},
                             {"iat", s.anon_key_issued_at},
                             {"exp", s.anon_key_issued_at + 10LL * 365 * 24 * 3600}};
    return sign_jwt(claims, s.jwt_secret);
}

}  // namespace talvo::auth
