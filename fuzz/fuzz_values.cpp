// Column values as requests send them, for every column type, as text and as JSON.
#include <cstdint>
#include <string>

#include "schema/values.h"

using namespace talvo;

// Uses the first input byte to pick a column type and the rest as the value, which is tried as
// text, as a timestamp and as JSON. ValueError is the one accepted refusal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const schema::Type types[] = {schema::Type::Uuid,   schema::Type::Text,     schema::Type::Int,
                                         schema::Type::Number, schema::Type::Bool,     schema::Type::Date,
                                         schema::Type::Time,   schema::Type::Timestamp};
    schema::Column column;
    column.name = "c";
    // The divisor must match the length of types; a byte of 10 gives index 2, Int.
    column.type = types[data[0] % 8];
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        schema::from_text(column, text);
    } catch (const schema::ValueError&) {
    }
    // Has its own try so that a refusal by from_text does not skip it.
    try {
        schema::normalize_timestamp(text);
    } catch (const schema::ValueError&) {
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_discarded()) {
        try {
            schema::from_json(column, json);
        } catch (const schema::ValueError&) {
        }
    }
    return 0;
}
