#pragma once
// Conversion of request values into stored values, column by column, with the checks a typed
// database would make. Timestamps are stored in one fixed-width UTC form so that text order is
// time order and the same instant always reads back as the same text.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "db/sqlite.h"
#include "schema/schema.h"

namespace talvo::schema {

// A value that does not fit its column's type; the message names the type and the value.
class ValueError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A JSON request value for a column.
db::Value from_json(const Column& column, const nlohmann::json& value);
// A filter operand (always text on the wire) for a column.
db::Value from_text(const Column& column, const std::string& text);

// "YYYY-MM-DDTHH:MM:SS.ffffff+00:00" from any ISO-8601 date-time; throws ValueError.
std::string normalize_timestamp(const std::string& text);

}  // namespace talvo::schema
