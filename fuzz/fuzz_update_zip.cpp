// Downloaded update archives: the zip reader walks an archive a server (or a man in the middle,
// before the signature is checked) chose, looking for the installer entry.
#include <cstdint>
#include <exception>
#include <span>
#include <string_view>

#include "services/update/zip_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    talvo::update::looks_like_zip(bytes);
    try {
        talvo::update::extract_first_zip_entry(bytes, [](std::string_view name) { return name.ends_with(".msi"); });
        talvo::update::extract_first_zip_entry(bytes, [](std::string_view) { return true; });
    } catch (const std::exception&) {
    }
    return 0;
}
