#pragma once
// Cookies the pages set on the private origin. The web view keeps no cookies for
// its private scheme, so the shell holds them: the page's cookie script keeps the
// jar and sends every change here; persistent cookies are kept in a file in the
// user's data folder, session cookies for the life of the process.
//
// The jar travels as JSON: [{"name", "value", "path", "expires"}], where
// "expires" is milliseconds since the epoch, or null for a session cookie.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace talvo {

class PageCookies {
public:
    // Loads the persistent cookies; a missing or damaged file counts as empty.
    PageCookies(std::filesystem::path file, std::int64_t now_ms);

    // Takes the page's whole jar and writes its persistent, unexpired cookies to the
    // file. Throws std::invalid_argument for a jar that is not in the form above
    // (nothing changes then) and std::runtime_error when the file cannot be written.
    void replace(std::string_view jar_json, std::int64_t now_ms);

    // The unexpired cookies, as JSON for the page's cookie script.
    std::string jar_json(std::int64_t now_ms) const;

private:
    static nlohmann::json validated(const nlohmann::json& jar);
    void save(std::int64_t now_ms) const;

    std::filesystem::path file_;
    nlohmann::json jar_ = nlohmann::json::array();
};

}  // namespace talvo
