#pragma once
// The web client's files as compiled into the executable: one brotli stream per
// distinct content, found through a hash-and-displace perfect hash over the paths.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace talvo {

struct EmbeddedPage {
    std::string_view path;    // absolute, UTF-8, begins with "/"
    std::string_view brotli;  // the file's bytes as one brotli stream
};

struct Displacement {
    std::uint32_t d1;
    std::uint32_t d2;
};

// The three numbers the index takes from one path's hash.
struct PathHash {
    std::uint32_t g;  // picks the displacement pair
    std::uint32_t f1;
    std::uint32_t f2;
};

PathHash hash_path(std::uint64_t key, std::string_view path);

// Slot of a path in a table of `entry_count` entries, given its displacement pair.
inline std::uint32_t slot_of(const PathHash& h, const Displacement& d, std::uint32_t entry_count) {
    return (d.d2 + h.f1 * d.d1 + h.f2) % entry_count;  // unsigned 32-bit arithmetic wraps
}

class EmbeddedPages {
public:
    EmbeddedPages(std::uint64_t key, std::span<const Displacement> displacements, std::span<const EmbeddedPage> entries)
        : key_(key), displacements_(displacements), entries_(entries) {}

    // Exact match on the path, or null.
    const EmbeddedPage* find(std::string_view path) const;

    // The decompressed bytes of the path; nothing when it is not in the table or
    // its stream does not decompress.
    std::optional<std::string> get(std::string_view path) const;

    std::span<const EmbeddedPage> entries() const { return entries_; }

private:
    std::uint64_t key_;
    std::span<const Displacement> displacements_;
    std::span<const EmbeddedPage> entries_;
};

// Decompresses one whole brotli stream; nothing when the stream is corrupt or truncated.
std::optional<std::string> brotli_decompress(std::string_view stream);

}  // namespace talvo
