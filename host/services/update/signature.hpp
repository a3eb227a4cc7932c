#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace talvo::update {

// Checks `data` against a minisign signature made by the holder of `public_key`.
// Both texts are base64 encodings of the files minisign writes: the signature file
// (untrusted comment, signature, trusted comment, global signature) and the public
// key file (untrusted comment, key). Plain and prehashed (BLAKE2b-512) Ed25519
// signatures are accepted; the key id and the trusted comment's signature are
// checked too. Throws UpdateError when anything does not match.
void verify_signature(std::span<const std::uint8_t> data, std::string_view signature_base64,
                      std::string_view public_key_base64);

}  // namespace talvo::update
