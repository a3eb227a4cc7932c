#pragma once
// JSON from outside: nesting is checked by a linear scan before the parser builds anything, so a
// deeply nested body cannot exhaust the stack of the code that later walks the value.
#include <nlohmann/json.hpp>
#include <string_view>

namespace talvo::http {

// Arrays and objects may nest this deep in a request body.
inline constexpr int kMaxJsonDepth = 64;

// Whether arrays and objects in `text` nest deeper than `maxDepth` (strings are skipped).
bool nested_deeper_than(std::string_view text, int max_depth);

// The parsed body, or a discarded value when it is not JSON or nests too deeply.
nlohmann::json parse_json_body(std::string_view text);

}  // namespace talvo::http
