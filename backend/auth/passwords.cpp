/*
 * Judges new passwords, and hashes and verifies them with Argon2id at libsodium's interactive
 * cost. Hashes and checks first take a turn at one gate shared by the whole process, as a new
 * password or as a sign-in, and hold it while they compute.
 */
#include "auth/passwords.h"

#include <sodium.h>

#include <stdexcept>

#include "auth/hash_gate.h"

namespace talvo::auth {

namespace {

HashGate& gate() {
    // Made on first use, with the gate's default of 4 slots until limit_concurrent_hashes changes
    // it.
    static HashGate instance;
    return instance;
}

std::string argon2id_hash(const std::string& password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // The string carries its own salt and cost parameters, so verify_password needs nothing else
    // stored.
    return out;
}

}  // namespace

std::string password_problem(const std::string& password) {
    if (password.size() < 8) return "Password should be at least 8 characters.";
    if (password.find_first_not_of(" \t\r\n") == std::string::npos) return "Password should not be only spaces.";
    if (password.size() > 1024) return "Password should be at most 1024 characters.";
    return {};
}

void limit_concurrent_hashes(std::size_t at_most) { gate().resize(at_most); }

std::string hash_password(const std::string& password) {
    HashGate::Turn turn(gate(), HashGate::Use::NewPassword);
    return argon2id_hash(password);
}

bool verify_password(const std::string& hash, const std::string& password) {
    HashGate::Turn turn(gate(), HashGate::Use::SignIn);
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void verify_against_dummy(const std::string& password) {
    // Made once, as part of a sign-in check: never refused as busy.
    static const std::string dummy = [] {
        // This turn ends with the lambda, before verify_password takes its own. Holding both would
        // block forever when the limit is 1.
        HashGate::Turn turn(gate(), HashGate::Use::SignIn);
        return argon2id_hash("not a real password");
    }();
    verify_password(dummy, password);
}

}  // namespace talvo::auth
