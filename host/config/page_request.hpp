#pragma once
// How the private origin answers a request of the web view from the embedded files.
#include <optional>
#include <string>
#include <string_view>

#include "config/embedded_pages.hpp"

namespace talvo {

struct PageResponse {
    int status = 200;
    std::string content_type;
    std::string body;
    std::string allow_origin;  // Access-Control-Allow-Origin
};

// The request URL's path with the query, fragment and origin removed, and one
// trailing "/" dropped.
std::string request_path(std::string_view url);

// Percent-decodes; escapes that do not form valid UTF-8 become U+FFFD, and a "%"
// not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view text);

// The table key for a decoded path: its components joined with "/", split on "/"
// and "\", empty components dropped. "." and ".." stay as they are: they match no
// entry, so no path reaches outside the table.
std::string table_key(std::string_view decoded_path);

// "scheme://authority" of a URL, or empty when it has none.
std::string origin_of(std::string_view url);

// Answers any request (the method is not looked at: a POST gets what a GET gets).
// The key itself, then key + ".html", then key + "/index.html", then the document;
// nothing when even the document is missing.
std::optional<PageResponse> answer_request(const EmbeddedPages& pages, std::string_view url,
                                           std::string_view window_origin);

}  // namespace talvo
