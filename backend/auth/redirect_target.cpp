/*
 * Takes URLs apart by hand, at the first "://" and then at the first '/', '?' or '#', either to
 * give the origin or to write the target again from checked pieces.
 */
#include "auth/redirect_target.h"

#include <cctype>
#include <cstring>

namespace talvo::auth {

std::string origin_of(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    auto end = url.find_first_of("/?#", scheme + 3);
    std::string origin = url.substr(0, end);
    for (auto& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return origin;
}

std::optional<std::string> clean_redirect(const std::string& url) {
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return std::nullopt;
    auto scheme = url.find("://");
    if (scheme == std::string::npos || scheme == 0) return std::nullopt;
    for (std::size_t i = 0; i < scheme; ++i)
        if (!std::isalnum(static_cast<unsigned char>(url[i])) && url[i] != '+' && url[i] != '-' && url[i] != '.')
            return std::nullopt;
    auto end = url.find_first_of("/?#", scheme + 3);
    std::string authority = url.substr(scheme + 3, end == std::string::npos ? std::string::npos : end - scheme - 3);
    if (authority.empty()) return std::nullopt;
    for (unsigned char c : authority)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']') return std::nullopt;
    std::string out = url.substr(0, scheme + 3) + authority;
    static const char* hex = "0123456789ABCDEF";
    for (std::size_t i = end == std::string::npos ? url.size() : end; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        // '%' is left alone, so escapes already present are not encoded twice; a space (0x20)
        // becomes "%20".
        if (c >= 0x80 || c == ' ' || std::strchr("\"<>\\^`{|}", c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace talvo::auth
