/*
 * Counts open brackets in the raw text without recursion and parses it only when the depth is
 * within the limit, reporting failure by value instead of by exception.
 */
#include "http/json_body.h"

namespace talvo::http {

bool nested_deeper_than(std::string_view text, int max_depth) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            // Steps over the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth) return true;
        } else if (c == ']' || c == '}') {
            // Stray closers can take the depth below zero; the parser rejects such text anyway.
            --depth;
        }
    }
    return false;
}

nlohmann::json parse_json_body(std::string_view text) {
    if (nested_deeper_than(text, kMaxJsonDepth)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace talvo::http
