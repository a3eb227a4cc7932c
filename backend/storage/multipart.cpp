/*
 * Splits a multipart/form-data body held in memory into its parts. The boundary is read from the
 * Content-Type header first, and the body is then walked from one delimiter to the next, copying
 * the content of each part together with the headers an upload needs. Nothing is kept between
 * calls, and a malformed body is refused as a whole by an exception.
 */
#include "storage/multipart.h"
#include "text/text.h"

#include <algorithm>
#include <stdexcept>

namespace talvo::storage {

namespace {

using text::lower;
using text::trim;

// The value of `key` among "; key=value" parameters, unquoted.
std::string parameter(const std::string& header, const std::string& key) {
    std::size_t pos = 0;
    // Each pass starts just after a semicolon, so the text before the first one is never taken for
    // a parameter. In form-data; name=""; filename="a.png" the second pass finds filename.
    while ((pos = header.find(';', pos)) != std::string::npos) {
        ++pos;
        auto eq = header.find('=', pos);
        if (eq == std::string::npos) break;
        if (lower(trim(header.substr(pos, eq - pos))) != key) continue;
        std::size_t start = eq + 1;
        if (start < header.size() && header[start] == '"') {
            std::string value;
            for (std::size_t i = start + 1; i < header.size() && header[i] != '"'; ++i) {
                // A backslash makes the next character literal, so an escaped quote does not end
                // the value.
                if (header[i] == '\\' && i + 1 < header.size()) ++i;
                value += header[i];
            }
            return value;
        }
        return trim(header.substr(start, header.find(';', start) - start));
    }
    return {};
}

}  // namespace

std::optional<std::string> multipart_boundary(const std::string& content_type) {
    if (lower(trim(content_type.substr(0, content_type.find(';')))) != "multipart/form-data") return std::nullopt;
    std::string boundary = parameter(content_type, "boundary");
    // An empty boundary would leave "--" as the delimiter, which ordinary content may well
    // contain.
    if (boundary.empty() || boundary.size() > 200) throw std::invalid_argument("The multipart body has no boundary");
    return boundary;
}

std::vector<Part> parse_multipart(const std::string& body, const std::string& boundary) {
    const std::string delimiter = "--" + boundary;
    std::vector<Part> parts;
    auto pos = body.find(delimiter);
    if (pos == std::string::npos) throw std::invalid_argument("The multipart body is malformed");
    pos += delimiter.size();
    while (true) {
        // Here pos is just past a delimiter: two dashes end the body, a line break opens another
        // part. A body cut off at this point matches neither and is refused.
        if (body.compare(pos, 2, "--") == 0) return parts;  // the closing delimiter
        if (body.compare(pos, 2, "\r\n") != 0) throw std::invalid_argument("The multipart body is malformed");
        pos += 2;
        auto headers_end = body.find("\r\n\r\n", pos);
        if (headers_end == std::string::npos) throw std::invalid_argument("The multipart body is malformed");
        Part part;
        std::size_t line = pos;
        while (line < headers_end) {
            auto eol = std::min(body.find("\r\n", line), headers_end);
            std::string header = body.substr(line, eol - line);
            auto colon = header.find(':');
            if (colon != std::string::npos) {
                std::string name = lower(trim(header.substr(0, colon)));
                std::string value = trim(header.substr(colon + 1));
                if (name == "content-disposition") {
                    part.name = parameter(value, "name");
                    part.filename = parameter(value, "filename");
                } else if (name == "content-type") {
                    part.content_type = value;
                }
            }
            line = eol + 2;
        }
        auto content_start = headers_end + 4;
        // The line break before a delimiter belongs to the delimiter, so a file's own final line
        // break stays in its content.
        auto next = body.find("\r\n" + delimiter, content_start);
        if (next == std::string::npos) throw std::invalid_argument("The multipart body is malformed");
        part.content = body.substr(content_start, next - content_start);
        parts.push_back(std::move(part));
        pos = next + 2 + delimiter.size();
    }
}

}  // namespace talvo::storage
