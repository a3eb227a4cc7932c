#pragma once
// The part of the seroval JSON form that server operations exchange: request bodies
// {"t": <node>, "f": <features>, "m": []} holding {data: <flat object>}, and replies holding
// {result: <value>} or {error: <Error>} as one cross-reference JSON node.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace talvo::server_ops {

class SerovalError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The `data` member of a request body as plain JSON (objects, arrays, strings, numbers,
// booleans, null; undefined members are left out). Throws SerovalError.
nlohmann::json decode_request_data(const std::string& body);

// The reply body of a result (plain JSON values) and of an Error with `message`.
std::string encode_result(const nlohmann::json& result);
std::string encode_error(const std::string& message);

// seroval's escaping of string contents, and its inverse.
std::string escape_string(const std::string& text);
std::string unescape_string(const std::string& text);

}  // namespace talvo::server_ops
