#pragma once
// Password hashing with Argon2id (libsodium).
#include <cstddef>
#include <stdexcept>
#include <string>

namespace talvo::auth {

// Why a new password is refused, or empty when it is acceptable: 8 characters or more, not only
// spaces, and at most 1024 bytes (hashing is slow on purpose, so its input is bounded).
std::string password_problem(const std::string& password);

// Each hash or check takes tens of milliseconds and 64 MiB, so at most this many run at once
// (a flood of them waits its turn instead of taking the machine's memory); at least 1.
// Sign-in checks go before waiting new-password hashes, so sign-ups and password changes can
// never starve sign-ins; and no more new-password hashes wait than may run, so they cannot tie
// up the server's threads either.
void limit_concurrent_hashes(std::size_t at_most);

// A new password could not be hashed now: too many are already waiting. Worth a retry soon.
class HashingBusy : public std::runtime_error {
public:
    HashingBusy() : std::runtime_error("The server is busy. Please try again in a moment.") {}
};

// Throws HashingBusy when too many hashes are waiting already.
std::string hash_password(const std::string& password);
bool verify_password(const std::string& hash, const std::string& password);
// Spends the same effort as a real check, so an unknown address answers no faster.
void verify_against_dummy(const std::string& password);

}  // namespace talvo::auth
