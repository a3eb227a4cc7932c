// Server-operation request bodies in seroval's JSON form.
#include <cstdint>
#include <string>

#include "server_ops/seroval.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    try {
        nlohmann::json decoded = talvo::server_ops::decodeRequestData(body);
        talvo::server_ops::encodeResult(decoded);
    } catch (const talvo::server_ops::SerovalError&) {
    }
    talvo::server_ops::unescapeString(body);
    return 0;
}
