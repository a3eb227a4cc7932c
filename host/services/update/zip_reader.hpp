#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::update {

struct ZipEntry {
    std::string name;
    std::vector<std::uint8_t> data;
};

// Whether the bytes start like a zip archive (a local file header).
bool looks_like_zip(std::span<const std::uint8_t> bytes);

// The first entry, in the archive's directory order, whose name satisfies `wanted`,
// decompressed and checked against its CRC; nothing when no entry matches. Stored
// and deflated entries are supported. Throws UpdateError for a damaged archive.
std::optional<ZipEntry> extract_first_zip_entry(std::span<const std::uint8_t> archive,
                                                const std::function<bool(std::string_view)>& wanted);

}  // namespace talvo::update
