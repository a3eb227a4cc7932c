/*
 * Turns bytes from libsodium's generator into text: hex, UUIDs, base64url tokens, and codes picked
 * symbol by symbol.
 */
#include "crypto/random.h"

#include <sodium.h>

#include <vector>

namespace talvo::crypto {

std::string random_hex(std::size_t bytes) {
    std::vector<unsigned char> b(bytes);
    randombytes_buf(b.data(), b.size());
    // One extra byte for the NUL that sodium_bin2hex writes; pop_back then removes it.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), b.data(), b.size());
    hex.pop_back();
    return hex;
}

std::string random_uuid() {
    unsigned char b[16];
    randombytes_buf(b, sizeof b);
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    char hex[33];
    sodium_bin2hex(hex, sizeof hex, b, sizeof b);
    std::string h = hex;
    // Cuts the 32 hex digits into groups of 8, 4, 4, 4 and 12.
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

std::string random_code(std::size_t length) {
    static const char* alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string out;
    // The bound must equal the alphabet's length, 24 letters and 8 digits; randombytes_uniform
    // picks without bias.
    for (std::size_t i = 0; i < length; ++i) out += alphabet[randombytes_uniform(32)];
    return out;
}

std::string random_token() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    std::string out(sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    // Drops the terminating NUL, leaving 43 characters for 32 bytes.
    out.resize(out.find('\0'));
    return out;
}

}  // namespace talvo::crypto
