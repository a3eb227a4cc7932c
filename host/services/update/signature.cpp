/*
 * Verifies downloaded bytes against a minisign signature with libsodium. Both texts pass through
 * two base64 layers: decode_file_text undoes the outer one to get the file's lines, and
 * decode_base64 then decodes the binary fields on single lines. read_signature and read_public_key
 * cut those fields into fixed arrays after checking their exact length. verify_signature compares
 * key ids first, then checks the signature over the data, and last the global signature over the
 * trusted comment; the first failure throws.
 */
#include "services/update/signature.hpp"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "services/update/update_error.hpp"

namespace talvo::update {
namespace {

constexpr std::size_t kKeyIdSize = 8;
constexpr std::size_t kAlgorithmSize = 2;

// The decoded key line holds 2 algorithm bytes, 8 key id bytes and 32 key bytes, 42 in all.
struct PublicKey {
    std::array<std::uint8_t, kKeyIdSize> key_id;
    std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> key;
};

struct SignatureFile {
    // True for algorithm "ED", where the signature covers the BLAKE2b-512 hash of the data; false
    // for "Ed", where it covers the data itself.
    bool prehashed;
    std::array<std::uint8_t, kKeyIdSize> key_id;
    std::array<std::uint8_t, crypto_sign_BYTES> signature;
    std::string trusted_comment;
    std::array<std::uint8_t, crypto_sign_BYTES> global_signature;
};

void init_sodium_once() {
    // sodium_init returns 0 on first use, 1 when already initialised and -1 on failure. The static
    // runs it once, even with several threads, and keeps a failure, so later calls throw as well.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw UpdateError("failed to initialise the signature library");
}

std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
    // Four characters give three bytes; the extra 3 leave room for an incomplete last group, as 7
    // characters reserve 6 bytes and need at most 5.
    std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // Spaces and line breaks are skipped. With an end pointer given, libsodium can succeed after
    // stopping at a foreign character, so the end must also match the end of the text.
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    out.resize(length);
    return out;
}

// The outer base64 layer the manifest and the settings carry, down to the file's text.
std::string decode_file_text(std::string_view base64, const char* what) {
    auto bytes = decode_base64(base64);
    // The decoded bytes must be a text file, so a zero byte is refused. Empty input passes here
    // and fails on the line count in the caller.
    if (!bytes || std::find(bytes->begin(), bytes->end(), 0) != bytes->end())
        throw UpdateError(std::string("failed to decode the base64 ") + what + ": it must be the contents of the " +
                          what + " file produced by the packaging step");
    return std::string(bytes->begin(), bytes->end());
}

// Splits on '\n' and drops one '\r' before it, so "a\r\nb\n" gives "a" and "b" with no empty line
// after the last break. Blank lines in between are kept, since the callers find fields by line
// position.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Copies exactly N bytes without a bounds check; callers check the length of the source first.
template <std::size_t N>
void copy_to(std::array<std::uint8_t, N>& target, const std::vector<std::uint8_t>& source, std::size_t offset) {
    std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(offset), N, target.begin());
}

PublicKey read_public_key(std::string_view base64) {
    if (base64.empty()) throw UpdateError("no update public key is configured");
    auto lines = lines_of(decode_file_text(base64, "public key"));
    if (lines.size() < 2 || !lines[0].starts_with("untrusted comment:"))
        throw UpdateError("invalid public key: expected an untrusted comment line and a key line");
    auto key = decode_base64(lines[1]);
    // The size is tested before the two algorithm bytes are read, so the indexing stays inside the
    // buffer.
    if (!key || key->size() != kAlgorithmSize + kKeyIdSize + crypto_sign_PUBLICKEYBYTES || (*key)[0] != 'E' ||
        (*key)[1] != 'd')
        throw UpdateError("invalid public key: the key line is not a minisign Ed25519 key");
    PublicKey out;
    copy_to(out.key_id, *key, kAlgorithmSize);
    copy_to(out.key, *key, kAlgorithmSize + kKeyIdSize);
    return out;
}

SignatureFile read_signature(std::string_view base64) {
    auto lines = lines_of(decode_file_text(base64, "signature"));
    constexpr std::string_view trusted_prefix = "trusted comment: ";
    // Only the prefix of the untrusted comment matters, as no signature covers its text. Lines
    // after the fourth are ignored.
    if (lines.size() < 4 || !lines[0].starts_with("untrusted comment:") || !lines[2].starts_with(trusted_prefix))
        throw UpdateError(
            "invalid signature: expected an untrusted comment, a signature, a trusted comment and a global signature");
    auto signature = decode_base64(lines[1]);
    // 2 algorithm bytes, 8 key id bytes and 64 signature bytes make 74.
    if (!signature || signature->size() != kAlgorithmSize + kKeyIdSize + crypto_sign_BYTES)
        throw UpdateError("invalid signature: the signature line is malformed");
    SignatureFile out;
    if ((*signature)[0] == 'E' && (*signature)[1] == 'd') out.prehashed = false;
    else if ((*signature)[0] == 'E' && (*signature)[1] == 'D') out.prehashed = true;
    else throw UpdateError("invalid signature: unsupported signature algorithm");
    copy_to(out.key_id, *signature, kAlgorithmSize);
    copy_to(out.signature, *signature, kAlgorithmSize + kKeyIdSize);
    // The prefix is cut off because the global signature covers only the text after it.
    out.trusted_comment = lines[2].substr(trusted_prefix.size());
    auto global = decode_base64(lines[3]);
    if (!global || global->size() != crypto_sign_BYTES)
        throw UpdateError("invalid signature: the trusted comment's signature line is malformed");
    copy_to(out.global_signature, *global, 0);
    return out;
}

// Key ids are shown the way minisign prints them: the little-endian number in hex.
std::string key_id_text(const std::array<std::uint8_t, kKeyIdSize>& id) {
    std::string out;
    char digits[3];
    // Starts at the last byte, so the bytes 01 02 03 04 05 06 07 08 print as "0807060504030201".
    for (std::size_t i = id.size(); i-- > 0;) {
        std::snprintf(digits, sizeof digits, "%02X", id[i]);
        out += digits;
    }
    return out;
}

}  // namespace

void verify_signature(std::span<const std::uint8_t> data, std::string_view signature_base64,
                      std::string_view public_key_base64) {
    init_sodium_once();
    SignatureFile signature = read_signature(signature_base64);
    PublicKey key = read_public_key(public_key_base64);

    // Comparing ids first gives an error that names both keys; otherwise a wrong key would only
    // show up as a failed signature.
    if (signature.key_id != key.key_id)
        throw UpdateError("the signature was made with another key: key id " + key_id_text(signature.key_id) +
                          " instead of " + key_id_text(key.key_id));

    // `message` may point into this array, so it has to live until the check below.
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest;
    std::span<const std::uint8_t> message = data;
    if (signature.prehashed) {
        crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
        message = digest;
    }
    if (crypto_sign_verify_detached(signature.signature.data(), message.data(), message.size(), key.key.data()) != 0)
        throw UpdateError("signature verification failed: the update does not match its signature");

    // The trusted comment is covered by the global signature over the signature
    // bytes followed by the comment text.
    std::vector<std::uint8_t> global_message(signature.signature.begin(), signature.signature.end());
    global_message.insert(global_message.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
    if (crypto_sign_verify_detached(signature.global_signature.data(), global_message.data(), global_message.size(),
                                    key.key.data()) != 0)
        throw UpdateError("signature verification failed: the trusted comment was altered");
}

}  // namespace talvo::update
