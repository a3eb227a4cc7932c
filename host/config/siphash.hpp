#pragma once
// SipHash-1-3 with its 128-bit output: the keyed hash behind the embedded-file
// index. Both the build-time generator and the run-time look-up use it, so the
// two always agree on where a path lives.
#include <cstdint>
#include <span>

namespace talvo {

struct Hash128 {
    std::uint64_t low;   // first eight output bytes, little-endian
    std::uint64_t high;  // last eight output bytes, little-endian
};

// Generic over the round counts so the implementation can be checked against
// the published SipHash-2-4 vectors as well.
Hash128 siphash128(std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> data, int compression_rounds = 1,
                   int finalization_rounds = 3);

// The 64-bit output, used only to check the implementation against published vectors.
std::uint64_t siphash64(std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> data,
                        int compression_rounds = 1, int finalization_rounds = 3);

}  // namespace talvo
