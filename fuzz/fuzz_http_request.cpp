// Raw HTTP/1.1 requests through the server's parser, limits and decoding (target, query
// parameters, headers, chunked bodies).
#include <cstdint>
#include <string_view>

#include "http/server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    talvo::http::RequestLimits limits;
    limits.max_body_bytes = 64 * 1024;
    auto parsed = talvo::http::parse_request(std::string_view(reinterpret_cast<const char*>(data), size), limits);
    if (parsed.request) {
        parsed.request->header("Content-Type");
        parsed.request->header_values("Prefer");
    }
    return 0;
}
