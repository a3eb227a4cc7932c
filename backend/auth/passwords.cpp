#include "auth/passwords.h"

#include <sodium.h>

#include <stdexcept>

namespace talvo::auth {

std::string password_problem(const std::string& password) {
    if (password.size() < 8) return "Password should be at least 8 characters.";
    if (password.find_first_not_of(" \t\r\n") == std::string::npos) return "Password should not be only spaces.";
    if (password.size() > 1024) return "Password should be at most 1024 characters.";
    return {};
}

std::string hash_password(const std::string& password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return out;
}

bool verify_password(const std::string& hash, const std::string& password) {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void verify_against_dummy(const std::string& password) {
    static const std::string dummy = hash_password("not a real password");
    verify_password(dummy, password);
}

}  // namespace talvo::auth
