/*
 * Finds one entry of an in-memory zip archive by name and unpacks it. The end record leads to the
 * central directory, whose names are offered to the caller's predicate in order, and the first
 * accepted entry is located through its local header, unpacked and checked. Sizes and checksum are
 * taken from the directory, not from the local header. Offsets and lengths read from the archive
 * pass through ByteReader, so one that points outside it ends in UpdateError.
 */
#include "services/update/zip_reader.hpp"

#include <zlib.h>

#include <limits>

#include "services/update/update_error.hpp"

namespace talvo::update {
namespace {

// Signatures as little-endian numbers: 0x04034b50 is the byte sequence 50 4b 03 04, the same four
// bytes looks_like_zip tests.
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
// Sizes of the fixed parts only; names, extra fields and comments follow them.
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;

[[noreturn]] void damaged(const char* why) { throw UpdateError(std::string("invalid zip archive: ") + why); }

// Bounds-checked little-endian reads over the archive.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(get(at, 2)); }
    std::uint32_t u32(std::size_t at) const { return static_cast<std::uint32_t>(get(at, 4)); }
    std::span<const std::uint8_t> slice(std::size_t at, std::size_t length) const {
        // Compares the length with what is left after `at`, since at + length could wrap around.
        // The first test keeps the subtraction from going below zero.
        if (at > bytes_.size() || length > bytes_.size() - at) damaged("truncated");
        return bytes_.subspan(at, length);
    }
    std::size_t size() const { return bytes_.size(); }

private:
    std::uint64_t get(std::size_t at, std::size_t width) const {
        auto s = slice(at, width);
        std::uint64_t value = 0;
        // Goes from the last byte to the first, so the bytes 50 4b become 0x4b50.
        for (std::size_t i = width; i-- > 0;) value = value << 8 | s[i];
        return value;
    }
    std::span<const std::uint8_t> bytes_;
};

std::size_t find_end_of_directory(const ByteReader& zip) {
    if (zip.size() < kEndOfDirectorySize) damaged("no end of central directory");
    // The record sits at the end, followed only by a comment of at most 65535 bytes.
    std::size_t lowest = zip.size() > kEndOfDirectorySize + 0xFFFF ? zip.size() - kEndOfDirectorySize - 0xFFFF : 0;
    // Starts one too high because the condition decrements before the body runs; `lowest` itself
    // is still tried. Searching backwards picks the last signature in the archive.
    for (std::size_t at = zip.size() - kEndOfDirectorySize + 1; at-- > lowest;)
        if (zip.u32(at) == kEndOfDirectory) return at;
    damaged("no end of central directory");
}

std::vector<std::uint8_t> inflate_raw(std::span<const std::uint8_t> compressed, std::size_t expected_size) {
    // One spare byte, so an entry longer than its recorded size is noticed.
    std::vector<std::uint8_t> out(expected_size + 1);
    z_stream stream{};
    // Negative window bits select raw deflate, as zip entries carry no zlib header or trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) damaged("cannot start decompression");
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = out.data();
    // The caller has refused sizes of 0xFFFFFFFF, so even with the spare byte the length fits 32
    // bits.
    stream.avail_out = static_cast<uInt>(out.size());
    // All input and output space is given at once, so a single call must reach the end of the
    // stream.
    int result = inflate(&stream, Z_FINISH);
    bool complete = result == Z_STREAM_END && stream.total_out == expected_size;
    // Runs before the failure is thrown, so the stream's memory is released either way.
    inflateEnd(&stream);
    if (!complete) damaged("corrupt compressed data");
    out.pop_back();
    return out;
}

}  // namespace

bool looks_like_zip(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3 && bytes[3] == 4;
}

std::optional<ZipEntry> extract_first_zip_entry(std::span<const std::uint8_t> archive,
                                                const std::function<bool(std::string_view)>& wanted) {
    ByteReader zip(archive);
    std::size_t end = find_end_of_directory(zip);
    std::size_t entries = zip.u16(end + 10);
    std::size_t at = zip.u32(end + 16);
    for (std::size_t i = 0; i < entries; ++i) {
        if (zip.u32(at) != kCentralHeader) damaged("bad central directory entry");
        std::uint16_t flags = zip.u16(at + 8);
        std::uint16_t method = zip.u16(at + 10);
        std::uint32_t crc = zip.u32(at + 16);
        std::uint32_t compressed_size = zip.u32(at + 20);
        std::uint32_t size = zip.u32(at + 24);
        std::size_t name_length = zip.u16(at + 28);
        std::size_t extra_length = zip.u16(at + 30);
        std::size_t comment_length = zip.u16(at + 32);
        std::size_t local = zip.u32(at + 42);
        auto name_bytes = zip.slice(at + kCentralHeaderSize, name_length);
        std::string name(name_bytes.begin(), name_bytes.end());
        // Moves on before the name is judged, so that `continue` lands on the next header.
        at += kCentralHeaderSize + name_length + extra_length + comment_length;
        if (!wanted(name)) continue;

        // From here on only the chosen entry is checked; an encrypted or unsupported entry that
        // was passed over does not stop the search.
        if (flags & 1) damaged("encrypted entries are not supported");
        // Zip64 archives put this maximum in the 32-bit field and keep the real size elsewhere.
        if (compressed_size == std::numeric_limits<std::uint32_t>::max() ||
            size == std::numeric_limits<std::uint32_t>::max())
            damaged("zip64 entries are not supported");
        if (zip.u32(local) != kLocalHeader) damaged("bad local file header");
        // The local header has its own name and extra lengths, which may differ from the
        // directory's, so the data offset must use these.
        std::size_t data_at = local + kLocalHeaderSize + zip.u16(local + 26) + zip.u16(local + 28);
        auto stored = zip.slice(data_at, compressed_size);
        std::vector<std::uint8_t> data;
        if (method == 0) {
            if (compressed_size != size) damaged("stored entry with mismatched sizes");
            data.assign(stored.begin(), stored.end());
        } else if (method == 8) {
            // Deflate expands at most about 1032 times: a larger recorded size is a lie, and
            // believing it would reserve up to 4 GiB for a few bytes of archive.
            if (size > static_cast<std::uint64_t>(compressed_size) * 1032 + 64)
                damaged("entry size impossible for its compressed data");
            // The limit above bounds the allocation: 10 compressed bytes allow a recorded size of
            // at most 10384.
            data = inflate_raw(stored, size);
        } else {
            damaged("unsupported compression method");
        }
        if (crc32(0L, data.data(), static_cast<uInt>(data.size())) != crc) damaged("checksum mismatch");
        return ZipEntry{std::move(name), std::move(data)};
    }
    return std::nullopt;
}

}  // namespace talvo::update
