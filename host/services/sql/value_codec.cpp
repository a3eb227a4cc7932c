/*
 * Converts between JSON and SQLite values in both directions: bind_value fills a statement's
 * parameters, while decode_value and decode_column turn stored values back into JSON.
 * decode_column maps the storage class to a type name and hands it to decode_value, so both follow
 * one set of decoding rules. A failed bind throws through check_bind, whereas text that is not
 * UTF-8 quietly decodes to null.
 */
#include "services/sql/value_codec.hpp"

#include "services/sql/sqlite_error.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

namespace talvo::sql {

namespace {

// Call this right after the bind: a later SQLite call on the same connection may replace its last
// error.
void check_bind(sqlite3_stmt* statement, int result) {
    if (result != SQLITE_OK) throw_last_error(sqlite3_db_handle(statement));
}

void bind_text(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, which matters for temporaries
    // such as value.dump() that are gone before the statement runs.
    check_bind(statement,
               sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

bool valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the sequence length; 0 marks a stray continuation
        // byte or an invalid lead byte.
        std::size_t length = byte < 0x80           ? 1
                             : (byte >> 5) == 0x6  ? 2
                             : (byte >> 4) == 0xE  ? 3
                             : (byte >> 3) == 0x1E ? 4
                                                   : 0;
        if (length == 0 || i + length > text.size()) return false;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For
        // C3 A9 it leaves 3, and the loop then gives (3 << 6) | 0x29 = 0xE9.
        std::uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // A code point must use its shortest form: C0 80 decodes to 0, which is below 0x80, so it
        // is refused.
        bool overlong =
            (length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

Json text_of(sqlite3_value* value) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    // The size is read after the text call, because that call may convert the value and change its
    // length.
    std::string_view text(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_value_bytes(value)));
    if (!valid_utf8(text)) return nullptr;
    return std::string(text);
}

std::string upper(std::string_view name) {
    std::string result(name);
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

}  // namespace

void bind_value(sqlite3_stmt* statement, int index, const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            check_bind(statement, sqlite3_bind_null(statement, index));
            break;
        case Json::value_t::string:
            bind_text(statement, index, value.get_ref<const std::string&>());
            break;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            check_bind(statement, sqlite3_bind_double(statement, index, value.get<double>()));
            break;
        default:
            bind_text(statement, index, value.dump());
            break;
    }
}

Json decode_value(std::string_view type_name, sqlite3_value* value) {
    enum class Kind { Null, Text, Real, Integer, Boolean, Blob };
    static const std::pair<std::string_view, Kind> kinds[] = {
        {"NULL", Kind::Null},       {"TEXT", Kind::Text}, {"DATE", Kind::Text},       {"TIME", Kind::Text},
        {"DATETIME", Kind::Text},   {"REAL", Kind::Real}, {"INTEGER", Kind::Integer}, {"NUMERIC", Kind::Integer},
        {"BOOLEAN", Kind::Boolean}, {"BLOB", Kind::Blob},
    };
    std::string type = upper(type_name);
    auto known = std::ranges::find(kinds, std::string_view(type), &std::pair<std::string_view, Kind>::first);
    // This comes before the NULL test, so an unknown type name fails even for a NULL value.
    if (known == std::end(kinds)) throw std::runtime_error("unsupported datatype: " + std::string(type_name));
    if (sqlite3_value_type(value) == SQLITE_NULL) return nullptr;

    switch (known->second) {
        case Kind::Null:
            return nullptr;
        case Kind::Text:
            return text_of(value);
        case Kind::Real:
            return sqlite3_value_double(value);
        case Kind::Integer:
            return static_cast<std::int64_t>(sqlite3_value_int64(value));
        case Kind::Boolean:
            return sqlite3_value_int64(value) != 0;
        case Kind::Blob: {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_value_blob(value));
            auto size = static_cast<std::size_t>(sqlite3_value_bytes(value));
            // Each byte becomes a number from 0 to 255. SQLite gives a null pointer for a
            // zero-length blob, which becomes an empty array.
            return bytes ? Json::array_t(bytes, bytes + size) : Json::array_t();
        }
    }
    return nullptr;
}

Json decode_column(sqlite3_stmt* statement, int column) {
    // Indexed by SQLite's type codes, which run from 1 (INTEGER) to 5 (NULL); slot 0 only fills
    // the gap.
    static constexpr const char* storage_class[] = {"", "INTEGER", "REAL", "TEXT", "BLOB", "NULL"};
    int type = sqlite3_column_type(statement, column);
    return decode_value(storage_class[type], sqlite3_column_value(statement, column));
}

}  // namespace talvo::sql
