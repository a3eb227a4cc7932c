#pragma once

#include "bridge/json.hpp"

#include <sqlite3.h>

#include <string_view>

namespace talvo::sql {

// Binds one positional value: null as NULL, strings as TEXT, every number as a 64-bit REAL,
// booleans, arrays and objects as the TEXT of their JSON.
void bind_value(sqlite3_stmt* statement, int index, const Json& value);

// Decodes a value by the name of its SQLite type; an unknown name fails with
// "unsupported datatype: <name>". A value that is not valid for its type becomes null.
Json decode_value(std::string_view type_name, sqlite3_value* value);

// Decodes column `column` of the current row by the storage class of the stored value.
Json decode_column(sqlite3_stmt* statement, int column);

}  // namespace talvo::sql
