/*
 * Draws identifiers and codes from libsodium's generator and digests bytes with SHA-256, returning
 * each as plain text.
 */
#include "common/random.h"

#include <sodium.h>

namespace talvo::common {

std::string newUuid() {
    unsigned char b[16];
    randombytes_buf(b, sizeof b);
    // The top four bits become version 4 and, in byte 8, the top two become the variant 10: 0xab
    // turns into 0x4b here, and 0xff into 0xbf there.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Dashes before these bytes give the 8-4-4-4-12 grouping.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[b[i] >> 4];
        out += hex[b[i] & 15];
    }
    return out;
}

std::string randomCode(int length) {
    static const char* alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string out;
    for (int i = 0; i < length; ++i) out += alphabet[randombytes_uniform(32)];
    return out;
}

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

}  // namespace talvo::common
