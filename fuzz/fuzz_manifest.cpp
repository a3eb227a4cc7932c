// Update manifests as a server could send them, and the platform choice among their entries.
#include <cstdint>
#include <exception>
#include <string_view>

#include "services/update/manifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto manifest = talvo::update::parse_manifest(std::string_view(reinterpret_cast<const char*>(data), size));
        talvo::update::select_platform(manifest, {"linux-x86_64", "windows-x86_64"}, false);
    } catch (const std::exception&) {
    }
    return 0;
}
