/*
 * Computes a keyed hash by mixing input into four 64-bit words, eight bytes at a time. Both output
 * sizes share one absorbing phase and differ in the constants mixed in and in how often the state
 * is folded. Words are assembled byte by byte, so results do not depend on the machine's byte
 * order.
 */
#include "config/siphash.hpp"

#include <bit>

namespace talvo {
namespace {

struct State {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
    void rounds(int n) {
        for (int i = 0; i < n; ++i) round();
    }
    std::uint64_t fold() const { return v0 ^ v1 ^ v2 ^ v3; }
};

// n must not exceed 8, or the shift would leave the 64-bit range. Missing high bytes stay zero,
// and n = 0 reads nothing.
std::uint64_t load_le(const std::uint8_t* p, std::size_t n) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < n; ++i) value |= std::uint64_t{p[i]} << (8 * i);
    return value;
}

// Runs initialisation and compression, leaving the state ready for finalisation.
State absorb(std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> data, bool wide, int c) {
    State s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
            k1 ^ 0x7465646279746573ULL};
    if (wide) s.v1 ^= 0xee;
    const std::size_t whole = data.size() & ~std::size_t{7};
    for (std::size_t i = 0; i < whole; i += 8) {
        const std::uint64_t m = load_le(data.data() + i, 8);
        s.v3 ^= m;
        s.rounds(c);
        s.v0 ^= m;
    }
    // The closing block holds the 0 to 7 leftover bytes with the length, modulo 256, in its top
    // byte. For 13 bytes, 8 are absorbed above and 5 here. Empty input still gets this block.
    const std::uint64_t last = (std::uint64_t{data.size()} << 56) | load_le(data.data() + whole, data.size() - whole);
    s.v3 ^= last;
    s.rounds(c);
    s.v0 ^= last;
    return s;
}

}  // namespace

Hash128 siphash128(std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> data, int c, int d) {
    State s = absorb(k0, k1, data, true, c);
    s.v2 ^= 0xee;
    s.rounds(d);
    const std::uint64_t low = s.fold();
    // The second half continues from the state that gave the first, so this order must stay.
    s.v1 ^= 0xdd;
    s.rounds(d);
    return {low, s.fold()};
}

std::uint64_t siphash64(std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> data, int c, int d) {
    State s = absorb(k0, k1, data, false, c);
    s.v2 ^= 0xff;
    s.rounds(d);
    return s.fold();
}

}  // namespace talvo
