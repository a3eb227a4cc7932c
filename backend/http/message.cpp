/*
 * Holds the lookup rules for headers and parameters and turns query text into decoded pairs. Both
 * maps may hold a name more than once: header and param return a single value, while header_values
 * joins them all. Decoding does not check the encoding of its result; valid_utf8 is a separate
 * step for the caller.
 */
#include "http/message.h"

#include <algorithm>
#include <cctype>

namespace talvo::http {

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
    // The bytes are taken as unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) < std::tolower(y);
    });
}

// An absent header and an empty one both give an empty string; has_header tells them apart.
std::string Request::header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

std::string Request::header_values(const std::string& name) const {
    std::string out;
    auto range = headers.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) out += (out.empty() ? "" : ", ") + it->second;
    return out;
}

std::string Request::param(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

void Response::set_header(const std::string& name, const std::string& value) {
    // The map allows repeated names, so without the erase a second value would be sent beside the
    // first.
    headers.erase(name);
    headers.emplace(name, value);
}

void Response::set_content(std::string content, const std::string& type) {
    body = std::move(content);
    set_header("Content-Type", type);
}

std::string percent_decode(const std::string& text, bool plus_is_space) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both hex digits must be present, so "%41" becomes "A" while "100%" and "%zz" are copied
        // as they stand.
        if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (c == '+' && plus_is_space) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::multimap<std::string, std::string> parse_query_string(const std::string& query) {
    std::multimap<std::string, std::string> params;
    std::size_t start = 0;
    while (start <= query.size()) {
        auto amp = query.find('&', start);
        std::string pair = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        if (!pair.empty()) {
            // The split comes before decoding, so an encoded separator stays part of the value:
            // "a=x%26y" gives "x&y". Only the first '=' divides, so "a=b=c" gives "b=c".
            auto eq = pair.find('=');
            params.emplace(percent_decode(pair.substr(0, eq), true),
                           eq == std::string::npos ? std::string() : percent_decode(pair.substr(eq + 1), true));
        }
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return params;
}

bool valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is
        // refused as overlong; E2 82 AC gives 0x20AC, above 0x800, and passes.
        unsigned min;
        unsigned cp;
        if ((c & 0xE0) == 0xC0) extra = 1, min = 0x80, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) extra = 2, min = 0x800, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) extra = 3, min = 0x10000, cp = c & 0x07;
        else return false;
        // The last continuation byte sits at i + extra, so a sequence cut off by the end of the
        // text fails here before it is read.
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (n & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace talvo::http
