#pragma once
// Password hashing with Argon2id (libsodium).
#include <string>

namespace talvo::auth {

// Why a new password is refused, or empty when it is acceptable: 8 characters or more, not only
// spaces, and at most 1024 bytes (hashing is slow on purpose, so its input is bounded).
std::string password_problem(const std::string& password);

std::string hash_password(const std::string& password);
bool verify_password(const std::string& hash, const std::string& password);
// Spends the same effort as a real check, so an unknown address answers no faster.
void verify_against_dummy(const std::string& password);

}  // namespace talvo::auth
