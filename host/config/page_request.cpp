/*
 * Maps a request URL to an embedded file and wraps it as a response. The URL is cut down to its
 * path, percent-decoded, repaired to valid UTF-8 and normalised into a table key, and then a short
 * list of candidate keys is tried in turn. Cutting comes before decoding, so an escaped "?" or "#"
 * remains part of the file name.
 */
#include "config/page_request.hpp"

#include <array>

#include "config/content_type.hpp"

namespace talvo {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Length of the valid UTF-8 sequence at the start of `s`, or 0 with `bad` set to
// the number of bytes that make up its maximal invalid prefix (at least 1).
std::size_t utf8_sequence(std::string_view s, std::size_t& bad) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    bad = 1;
    if (lead < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xbf;  // allowed range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;  // no surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= s.size()) return 0;
        const unsigned char c = b(i);
        const bool ok = i == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xbf);
        if (!ok) return 0;
        // Remembers how far the sequence was good: E2 82 followed by "A" leaves bad at 2, so both
        // bytes become one replacement and "A" survives.
        bad = i + 1;
    }
    return length;
}

std::string replace_invalid_utf8(std::string_view bytes) {
    static constexpr std::string_view kReplacement = "\xef\xbf\xbd";
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        std::size_t bad = 1;
        const std::size_t n = utf8_sequence(bytes, bad);
        if (n > 0) {
            out.append(bytes.substr(0, n));
            bytes.remove_prefix(n);
        } else {
            out.append(kReplacement);
            // bad is at least 1, so the loop always advances.
            bytes.remove_prefix(bad);
        }
    }
    return out;
}

}  // namespace

std::string request_path(std::string_view url) {
    // Done first so that a "://" inside a query is not taken for the end of the scheme.
    url = url.substr(0, url.find_first_of("?#"));
    if (const std::size_t scheme_end = url.find("://"); scheme_end != std::string_view::npos) {
        const std::size_t path_start = url.find('/', scheme_end + 3);
        url = path_start == std::string_view::npos ? std::string_view{} : url.substr(path_start);
    }
    // The root "/" becomes an empty string, which answer_request turns into the start document.
    if (url.ends_with('/')) url.remove_suffix(1);
    return std::string(url);
}

std::string origin_of(std::string_view url) {
    const std::size_t scheme_end = url.find("://");
    if (scheme_end == std::string_view::npos || scheme_end == 0) return {};
    const std::size_t authority_end = url.find_first_of("/?#", scheme_end + 3);
    return std::string(url.substr(0, authority_end));
}

std::string percent_decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Single pass: "%2541" becomes "%41" and is not decoded again. A cut-off "%4" at the end
        // fails the length test and is copied.
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            bytes.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
            i += 2;
        } else {
            bytes.push_back(text[i]);
        }
    }
    // Checked only after all escapes are decoded, since one character may span several: "%C3%A9"
    // is a single two-byte sequence.
    return replace_invalid_utf8(bytes);
}

std::string table_key(std::string_view decoded_path) {
    std::string key;
    std::size_t start = 0;
    // "a//b\c" gives "/a/b/c". At the end of the text start moves to size + 1, which ends the
    // loop.
    while (start <= decoded_path.size()) {
        std::size_t end = decoded_path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = decoded_path.size();
        if (end > start) {
            key += '/';
            key.append(decoded_path.substr(start, end - start));
        }
        start = end + 1;
    }
    return key.empty() ? "/" : key;
}

std::optional<PageResponse> answer_request(const EmbeddedPages& pages, std::string_view url,
                                           std::string_view window_origin) {
    std::string path = percent_decode(request_path(url));
    // Drops the leading "/"; table_key puts one back.
    path = path.empty() ? "index.html" : path.substr(1);
    const std::string key = table_key(path);

    const std::array candidates{key, key + ".html", key + "/index.html", std::string("/index.html")};
    for (const std::string& candidate : candidates) {
        std::optional<std::string> body = pages.get(candidate);
        // A stream that fails to decompress counts as absent too, and the next candidate is tried.
        if (!body) continue;
        PageResponse response;
        // Uses the requested key, not the candidate that matched: "/docs" served from
        // "/docs/index.html" has no extension, so an unrecognised body falls to "text/html".
        response.content_type = std::string(content_type_for(key, *body));
        response.body = std::move(*body);
        response.allow_origin = std::string(window_origin);
        return response;
    }
    return std::nullopt;
}

}  // namespace talvo
