#pragma once
// One HTTP request and its reply, as handlers see them.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::http {

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

using Headers = std::multimap<std::string, std::string, CaseInsensitiveLess>;

struct Request {
    std::string method;
    std::string path;                                // percent-decoded
    std::multimap<std::string, std::string> params;  // query parameters, decoded
    Headers headers;
    std::string body;
    std::vector<std::string> matches;  // groups of the route's pattern; [0] = whole path
    std::string remote_address;        // the peer's IP address, for per-client limits

    std::string header(const std::string& name) const;
    bool has_header(const std::string& name) const { return headers.count(name) > 0; }
    // Every value of a header, joined by ", " (several Prefer headers become one list).
    std::string header_values(const std::string& name) const;
    std::string param(const std::string& name) const;
    bool has_param(const std::string& name) const { return params.count(name) > 0; }
};

struct Response {
    int status = 200;
    Headers headers;
    std::string body;

    void set_header(const std::string& name, const std::string& value);
    void set_content(std::string content, const std::string& type);
};

// Splits "a=1&b=x+y%21" into decoded pairs.
std::multimap<std::string, std::string> parse_query_string(const std::string& query);
std::string percent_decode(const std::string& text, bool plus_is_space);
// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool valid_utf8(std::string_view text);

}  // namespace talvo::http
