#pragma once
// Random identifiers and digests drawn from libsodium (initialised in main).
#include <string>

namespace talvo::common {

// A version-4 UUID in lower-case text form.
std::string newUuid();
// `length` symbols of "ABCDEFGHJKLMNPQRSTUVWXYZ23456789", each equally likely.
std::string randomCode(int length);
// SHA-256 of `bytes` as 64 lower-case hexadecimal characters.
std::string sha256Hex(const std::string& bytes);

}  // namespace talvo::common
