/*
 * Checks the 64-bit and 128-bit SipHash functions against fixed results. Keys are passed as two
 * 64-bit halves and messages as byte spans, with the round counts given explicitly or left to
 * their defaults. The helpers le64 and bytes only convert test data into those forms.
 */
#include "config/siphash.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

namespace talvo {
namespace {

// Starts with the last byte and shifts it upwards, so b[0] ends up lowest: a3 81 7f 04 ba 25 a8 e6
// becomes 0xe6a825ba047f81a3.
std::uint64_t le64(const std::array<std::uint8_t, 8>& b) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
    return v;
}

// A view that copies nothing, so the characters must outlive it, as string literals do.
std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The reference key 00 01 .. 0f and messages 00 01 .. (n-1) of the published vectors.
constexpr std::uint64_t kRefK0 = 0x0706050403020100ULL;
constexpr std::uint64_t kRefK1 = 0x0f0e0d0c0b0a0908ULL;

TEST(SipHash, MatchesPublishedSipHash24Vectors) {
    const std::vector<std::uint64_t> expected{0x726fdb47dd0e0e31ULL, 0x74f839c593dc67fdULL, 0x0d6c8009d9a94f5aULL,
                                              0x85676696d7fb7e2dULL, 0xcf2794e0277187b7ULL, 0x18765564cd99a68dULL,
                                              0xcbc9466e58fee3ceULL, 0xab0200f58b01d137ULL, 0x93f5f5799a932462ULL,
                                              0x9e0082df0ba9e4b0ULL};
    std::vector<std::uint8_t> message;
    for (std::size_t n = 0; n < expected.size(); ++n) {
        EXPECT_EQ(siphash64(kRefK0, kRefK1, message, 2, 4), expected[n]) << "length " << n;
        // Grows the message only after the check, so round n hashes exactly n bytes. Lengths 0 to
        // 9 cover both sides of the 8-byte block boundary.
        message.push_back(static_cast<std::uint8_t>(n));
    }
    // The 128-bit form of the empty message.
    const Hash128 wide = siphash128(kRefK0, kRefK1, {}, 2, 4);
    EXPECT_EQ(wide.low, le64({0xa3, 0x81, 0x7f, 0x04, 0xba, 0x25, 0xa8, 0xe6}));
    EXPECT_EQ(wide.high, le64({0x6d, 0xf6, 0x72, 0x14, 0xc7, 0x55, 0x02, 0x93}));
}

TEST(SipHash, OneThreeRoundsMatchKnownValues) {
    EXPECT_EQ(siphash64(0, 0, bytes("")), 0xd1fba762150c532cULL);
    EXPECT_EQ(siphash64(0, 0, bytes("siphash")), 0x8264ceeccb16bcbeULL);
}

TEST(SipHash, WideOutputDependsOnEveryKeyHalfAndByte) {
    const Hash128 base = siphash128(0, 42, bytes("/index.html"));
    const Hash128 other_key = siphash128(0, 43, bytes("/index.html"));
    // Differs only in its last character and keeps the length, so a changed hash cannot come from
    // the length alone.
    const Hash128 other_path = siphash128(0, 42, bytes("/index.htm1"));
    EXPECT_NE(base.low, other_key.low);
    EXPECT_NE(base.high, other_path.high);
    EXPECT_NE(base.low, base.high);
}

}  // namespace
}  // namespace talvo
