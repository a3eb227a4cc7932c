#include "handoff.hpp"

#include <cctype>

namespace talvo {

namespace {

bool starts_with_scheme(std::string_view uri, std::string_view scheme) {
    if (uri.size() <= scheme.size() || uri[scheme.size()] != ':') return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(uri[i])) != scheme[i]) return false;
    return true;
}

}  // namespace

bool opens_in_browser(std::string_view uri) {
    for (std::string_view scheme : {"https", "http"}) {
        // A browser address needs a host after the scheme: "http:" alone or "http:/x" is refused.
        if (starts_with_scheme(uri, scheme))
            return uri.substr(scheme.size() + 1).starts_with("//") && uri.size() > scheme.size() + 3;
    }
    return false;
}

std::string safe_download_name(std::string_view suggested) {
    // Only the last path segment, whichever separator the page used.
    std::size_t cut = suggested.find_last_of("/\\");
    if (cut != std::string_view::npos) suggested.remove_prefix(cut + 1);
    std::string name;
    for (char ch : suggested) {
        auto c = static_cast<unsigned char>(ch);
        name += (c < 0x20 || c == 0x7f) ? '_' : ch;
    }
    std::size_t start = name.find_first_not_of(". ");
    name = start == std::string::npos ? "" : name.substr(start);
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    return name.empty() ? "download" : name;
}

std::filesystem::path unique_download_path(const std::filesystem::path& dir, std::string_view suggested,
                                           const std::function<bool(const std::filesystem::path&)>& taken) {
    const std::string name = safe_download_name(suggested);
    std::filesystem::path candidate = dir / name;
    if (!taken(candidate)) return candidate;
    std::size_t dot = name.find_last_of('.');
    // "archive.tar.gz" keeps ".gz" as its extension; a name without one gets the number at its end.
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    for (unsigned n = 1;; ++n) {
        candidate = dir / (stem + " (" + std::to_string(n) + ")" + extension);
        if (!taken(candidate)) return candidate;
    }
}

}  // namespace talvo
