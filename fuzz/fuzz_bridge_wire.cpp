// Messages the pages' relay hands to the bridge, and the origin check of the page address.
#include <cstdint>
#include <exception>
#include <string_view>

#include "bridge/wire.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        talvo::bridge::parse_request(text, "0123456789abcdef");
    } catch (const std::exception&) {
    }
    talvo::bridge::classify_origin(text, "talvo://localhost");
    return 0;
}
