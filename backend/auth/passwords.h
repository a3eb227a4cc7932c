#pragma once
// Password hashing with Argon2id (libsodium).
#include <string>

namespace talvo::auth {

std::string hashPassword(const std::string& password);
bool verifyPassword(const std::string& hash, const std::string& password);
// Spends the same effort as a real check, so an unknown address answers no faster.
void verifyAgainstDummy(const std::string& password);

}  // namespace talvo::auth
