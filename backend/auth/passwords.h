#pragma once
// Password hashing with Argon2id (libsodium).
#include <string>

namespace talvo::auth {

// Why a new password is refused, or empty when it is acceptable: 8 characters or more, not only
// spaces, and at most 1024 bytes (hashing is slow on purpose, so its input is bounded).
std::string passwordProblem(const std::string& password);

std::string hashPassword(const std::string& password);
bool verifyPassword(const std::string& hash, const std::string& password);
// Spends the same effort as a real check, so an unknown address answers no faster.
void verifyAgainstDummy(const std::string& password);

}  // namespace talvo::auth
