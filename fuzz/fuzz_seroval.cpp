// Server-operation request bodies in seroval's JSON form.
#include <cstdint>
#include <string>

#include "server_ops/seroval.h"

// Decodes the input and encodes the result again, accepting only SerovalError as a refusal. The
// raw bytes then go to unescape_string outside the try, so an exception there ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    try {
        nlohmann::json decoded = talvo::server_ops::decode_request_data(body);
        talvo::server_ops::encode_result(decoded);
    } catch (const talvo::server_ops::SerovalError&) {
    }
    talvo::server_ops::unescape_string(body);
    return 0;
}
