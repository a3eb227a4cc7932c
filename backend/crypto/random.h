#pragma once
// Random identifiers and secrets from libsodium's generator.
#include <string>

namespace talvo::crypto {

// A version-4 UUID in lower case.
std::string random_uuid();
// `length` characters from an alphabet without look-alikes (no 0/O, 1/I): URL-path safe.
std::string random_code(std::size_t length);
// 32 random bytes, base64url without padding.
std::string random_token();
// Lower-case hex of `bytes` random bytes.
std::string random_hex(std::size_t bytes);

}  // namespace talvo::crypto
