/*
 * Keeps the pages' cookie jar in memory as JSON and mirrors its lasting part to a file. Input from
 * the file or from a page passes count and shape checks, then expiry filtering, before it becomes
 * jar_. Later reads and saves filter again with the caller's clock, since cookies can expire while
 * held.
 */
#include "page_cookies.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace talvo {
namespace {

// Far above what the pages need; keeps a runaway script from filling the disk.
constexpr std::size_t kMaxJarBytes = 64 * 1024;
constexpr std::size_t kMaxCookies = 200;

// Expects a validated cookie: operator[] on a const object requires the key to exist, and
// validated() writes expires even when it was absent. With now_ms 1000, an expiry of 1000 is
// dropped and 1001 kept.
bool unexpired(const nlohmann::json& cookie, std::int64_t now_ms) {
    return cookie["expires"].is_null() || cookie["expires"].get<std::int64_t>() > now_ms;
}

nlohmann::json filtered(const nlohmann::json& jar, std::int64_t now_ms, bool persistent_only) {
    auto out = nlohmann::json::array();
    for (const auto& cookie : jar)
        if (unexpired(cookie, now_ms) && !(persistent_only && cookie["expires"].is_null())) out.push_back(cookie);
    return out;
}

}  // namespace

PageCookies::PageCookies(std::filesystem::path file, std::int64_t now_ms) : file_(std::move(file)) {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    try {
        jar_ = filtered(validated(nlohmann::json::parse(text.str())), now_ms, false);
    } catch (const std::exception&) {
        jar_ = nlohmann::json::array();  // damaged: start without cookies rather than fail
    }
}

// Rebuilds each cookie from the four known keys, so extra keys are dropped and an absent expires
// becomes null, a session cookie. One bad cookie rejects the entire jar.
nlohmann::json PageCookies::validated(const nlohmann::json& jar) {
    if (!jar.is_array() || jar.size() > kMaxCookies)
        throw std::invalid_argument("the cookie jar must be a list of at most 200 cookies");
    auto out = nlohmann::json::array();
    for (const auto& cookie : jar) {
        // value() throws on a non-object, so is_object() must come first; an absent key yields
        // null, which fails is_string().
        if (!cookie.is_object() || !cookie.value("name", nlohmann::json()).is_string() ||
            !cookie.value("value", nlohmann::json()).is_string() || !cookie.value("path", nlohmann::json()).is_string())
            throw std::invalid_argument("a cookie needs a name, a value and a path");
        const auto expires = cookie.value("expires", nlohmann::json());
        if (!expires.is_null() && !expires.is_number_integer())
            throw std::invalid_argument("a cookie's expiry is a whole number of milliseconds or null");
        out.push_back(
            {{"name", cookie["name"]}, {"value", cookie["value"]}, {"path", cookie["path"]}, {"expires", expires}});
    }
    return out;
}

void PageCookies::replace(std::string_view jar_json, std::int64_t now_ms) {
    if (jar_json.size() > kMaxJarBytes) throw std::invalid_argument("the cookie jar is too large");
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(jar_json);
    } catch (const nlohmann::json::parse_error&) {
        throw std::invalid_argument("the cookie jar is not JSON");
    }
    // Assigned only after validation has succeeded, so a rejected jar leaves the old one in place;
    // if save() then throws, memory already holds the new jar.
    jar_ = filtered(validated(parsed), now_ms, false);
    save(now_ms);
}

std::string PageCookies::jar_json(std::int64_t now_ms) const { return filtered(jar_, now_ms, false).dump(); }

void PageCookies::save(std::int64_t now_ms) const {
    // Write beside the file and rename over it, so a crash never leaves half a jar.
    std::filesystem::create_directories(file_.parent_path());
    const std::string text = filtered(jar_, now_ms, true).dump();
    const std::filesystem::path temporary = file_.string() + ".tmp";
    // Mode 0600 limits a newly created file to its owner.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + temporary.string());
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = ::close(fd) == 0;
    // close() is checked too, as some file systems report write errors only there; the rename is
    // tried only when both succeeded.
    if (!written || !closed || std::rename(temporary.c_str(), file_.c_str()) != 0)
        throw std::runtime_error("cannot write " + file_.string());
}

}  // namespace talvo
