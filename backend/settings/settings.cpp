/*
 * Builds the settings in layers: the defaults of Settings, then settings.json from the data
 * directory, then the flags, so a flag wins over the file. The file's place depends on --data, so
 * the flags are first split into pairs and that one is picked out ahead of the others. The range
 * checks run on the merged values, whichever layer they came from. The secret comes last, read
 * from secrets.json or created there. A refused value ends in an exception, so no partly filled
 * Settings is returned.
 */
#include "settings/settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "crypto/random.h"

namespace talvo::settings {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

json read_json(const fs::path& path) {
    std::ifstream in(path);
    // A file that cannot be opened reads as an empty object, so both JSON files are optional. An
    // existing but empty file is not valid JSON and is refused.
    if (!in) return json::object();
    try {
        json j = json::parse(in);
        if (!j.is_object()) throw std::invalid_argument(path.string() + " must hold a JSON object");
        return j;
    } catch (const json::exception& e) {
        throw std::invalid_argument(path.string() + " is not valid JSON: " + e.what());
    }
}

void parse_listen(Settings& s, const std::string& value) {
    // Splitting at the last colon keeps colons inside the host: "[::1]:8080" gives the host
    // "[::1]" and the port 8080. An empty host is accepted.
    auto colon = value.rfind(':');
    if (colon == std::string::npos) throw std::invalid_argument("--listen expects host:port, got \"" + value + "\"");
    s.host = value.substr(0, colon);
    try {
        std::size_t used = 0;
        s.port = std::stoi(value.substr(colon + 1), &used);
        // stoi stops at the first character that is no digit, so `used` must cover everything
        // after the colon: "8080x" uses 4 of 5 characters and is refused. The throw here and
        // stoi's own errors are all logic_errors, so they end in the one message below.
        if (used != value.size() - colon - 1 || s.port < 0 || s.port > 65535) throw std::invalid_argument("port");
    } catch (const std::logic_error&) {
        throw std::invalid_argument("--listen has a bad port: \"" + value + "\"");
    }
}

// "--rate-limit sign_in=60": one kind's attempts per minute.
void parse_rate_limit(Settings& s, const std::string& value) {
    auto eq = value.find('=');
    std::string kind = value.substr(0, eq);
    // The map already holds the known kinds, so a misspelt one is refused instead of being added
    // as a new entry.
    if (eq == std::string::npos || !s.rate_limits.count(kind))
        throw std::invalid_argument("--rate-limit expects KIND=PER_MINUTE with a known kind, got \"" + value + "\"");
    std::string number = value.substr(eq + 1);
    // Nine digits are at most 999999999, which fits an int, so stoi below cannot overflow. Zero is
    // accepted.
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument("--rate-limit has a bad number: \"" + value + "\"");
    s.rate_limits[kind] = std::stoi(number);
}

// A positive whole number of a flag, refused with the flag's name otherwise.
std::size_t parse_count(const std::string& flag, const std::string& value) {
    // Eighteen digits stay below 2^64, so stoull cannot overflow. A zero passes here and is
    // refused by the range checks at the end of load.
    if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument(flag + " expects a positive whole number, got \"" + value + "\"");
    return std::stoull(value);
}

bool parse_switch(const std::string& flag, const std::string& value) {
    if (value == "on" || value == "true") return true;
    if (value == "off" || value == "false") return false;
    throw std::invalid_argument(flag + " expects on or off, got \"" + value + "\"");
}

// Creates the secret once; later starts read it back.
void load_secret(Settings& s) {
    fs::path path = s.data_dir / "secrets.json";
    json secrets = read_json(path);
    // Without a jwt_secret the whole object is replaced, including an anon_key_issued_at it may
    // have held.
    if (!secrets.contains("jwt_secret")) {
        secrets = {{"jwt_secret", crypto::random_hex(32)},
                   {"anon_key_issued_at", static_cast<long long>(std::time(nullptr))}};
        // The new content is written under a temporary name in the same directory and then
        // renamed, so secrets.json itself is never open for writing.
        fs::path tmp = path;
        tmp += ".tmp";
        {
            // This first opening just creates an empty file, so that its mode can be narrowed
            // before the secret is in it.
            std::ofstream out(tmp, std::ios::trunc);
            if (!out) throw std::runtime_error("cannot write " + tmp.string());
        }
        ::chmod(tmp.c_str(), 0600);
        {
            // Truncating an existing file keeps its mode, so the secret is written under 0600. The
            // scope closes the stream, and with it writes out the buffer, before the rename.
            std::ofstream out(tmp, std::ios::trunc);
            out << secrets.dump(2) << "\n";
        }
        fs::rename(tmp, path);
    }
    s.jwt_secret = secrets.at("jwt_secret").get<std::string>();
    s.anon_key_issued_at = secrets.value("anon_key_issued_at", 0LL);
    // Applies to a secret read back from the file as well, so one edited by hand must meet the
    // same length.
    if (s.jwt_secret.size() < 32)
        throw std::invalid_argument(path.string() + ": jwt_secret must be at least 32 characters");
}

}  // namespace

std::string Settings::public_url(int bound_port) const {
    std::string h = host == "0.0.0.0" || host.empty() ? "127.0.0.1" : host;
    return "http://" + h + ":" + std::to_string(bound_port);
}

fs::path default_data_dir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rule: a relative value is invalid and is ignored.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "talvo-lumenfold" / "backend";
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw std::invalid_argument("no --data given and HOME is not set");
    return fs::path(home) / ".local" / "share" / "talvo-lumenfold" / "backend";
}

Settings load(const std::vector<std::string>& args) {
    Settings s;
    std::vector<std::pair<std::string, std::string>> flags;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) throw UsageError("unexpected argument \"" + a + "\"");
        // Both "--flag=value" and "--flag value" are accepted. The split is at the first '=', so
        // "--rate-limit=sign_in=60" gives the flag --rate-limit and the value "sign_in=60". In the
        // second form the next argument is taken as the value even if it starts with "--".
        auto eq = a.find('=');
        if (eq != std::string::npos) flags.emplace_back(a.substr(0, eq), a.substr(eq + 1));
        else if (i + 1 < args.size()) flags.emplace_back(a, args[++i]);
        else throw UsageError(a + " needs a value");
    }
    // The last --data wins, and an empty one falls back to the default directory.
    for (const auto& [flag, value] : flags)
        if (flag == "--data") s.data_dir = value;
    if (s.data_dir.empty()) s.data_dir = default_data_dir();
    fs::create_directories(s.data_dir);
    ::chmod(s.data_dir.c_str(), 0700);

    json file = read_json(s.data_dir / "settings.json");
    try {
        if (file.contains("listen")) parse_listen(s, file["listen"].get<std::string>());
        // value() returns the current setting when the key is absent, so the default stays. A
        // value of the wrong type throws a json exception, reported below as a settings.json
        // error.
        s.email_confirmation = file.value("email_confirmation", s.email_confirmation);
        s.site_url = file.value("site_url", s.site_url);
        // The file's list replaces the default one, while each --client-origin flag adds to
        // whatever is there.
        if (file.contains("client_origins")) s.client_origins = file["client_origins"].get<std::vector<std::string>>();
        s.access_token_ttl = file.value("access_token_ttl", s.access_token_ttl);
        s.max_body_bytes = file.value("max_body_bytes", s.max_body_bytes);
        s.max_upload_bytes = file.value("max_upload_bytes", s.max_upload_bytes);
        s.demo_password = file.value("demo_password", s.demo_password);
        s.max_reply_bytes = file.value("max_reply_bytes", s.max_reply_bytes);
        s.max_embedded_rows = file.value("max_embedded_rows", s.max_embedded_rows);
        s.max_write_records = file.value("max_write_records", s.max_write_records);
        s.request_log = file.value("request_log", s.request_log);
        s.max_connections = file.value("max_connections", s.max_connections);
        s.idle_timeout_seconds = file.value("idle_timeout_seconds", s.idle_timeout_seconds);
        s.request_timeout_seconds = file.value("request_timeout_seconds", s.request_timeout_seconds);
        s.body_timeout_seconds = file.value("body_timeout_seconds", s.body_timeout_seconds);
        s.max_concurrent_hashes = file.value("max_concurrent_hashes", s.max_concurrent_hashes);
        s.max_user_metadata_bytes = file.value("max_user_metadata_bytes", s.max_user_metadata_bytes);
        if (file.contains("rate_limits"))
            for (const auto& [kind, perMinute] : file["rate_limits"].items()) {
                if (!s.rate_limits.count(kind))
                    throw std::invalid_argument("settings.json: unknown rate limit " + kind);
                s.rate_limits[kind] = perMinute.get<int>();
            }
        if (file.contains("web_root")) s.web_root = file["web_root"].get<std::string>();
    } catch (const json::exception& e) {
        throw std::invalid_argument("settings.json: " + std::string(e.what()));
    }
    // Flags apply in the order given, which matters for the limits: "--rate-limits off" and then
    // "--rate-limit sign_in=60" leaves just sign_in limited, while the reverse order sets it to 0
    // too. "--rate-limits on" changes nothing.
    for (const auto& [flag, value] : flags) {
        if (flag == "--data") continue;
        else if (flag == "--listen") parse_listen(s, value);
        else if (flag == "--email-confirmation") s.email_confirmation = parse_switch(flag, value);
        else if (flag == "--site-url") s.site_url = value;
        else if (flag == "--client-origin") s.client_origins.push_back(value);
        else if (flag == "--access-token-ttl") s.access_token_ttl = std::stoll(value);
        else if (flag == "--max-upload-bytes") s.max_upload_bytes = std::stoull(value);
        else if (flag == "--web-root") s.web_root = value;
        else if (flag == "--rate-limit") parse_rate_limit(s, value);
        else if (flag == "--max-connections") s.max_connections = std::stoull(value);
        else if (flag == "--request-timeout") s.request_timeout_seconds = std::stoi(value);
        else if (flag == "--idle-timeout") s.idle_timeout_seconds = std::stoi(value);
        else if (flag == "--max-reply-bytes") s.max_reply_bytes = parse_count(flag, value);
        else if (flag == "--max-embedded-rows") s.max_embedded_rows = parse_count(flag, value);
        else if (flag == "--max-write-records") s.max_write_records = parse_count(flag, value);
        else if (flag == "--request-log") s.request_log = value;
        else if (flag == "--max-password-hashes") s.max_concurrent_hashes = std::stoull(value);
        else if (flag == "--max-user-metadata-bytes") s.max_user_metadata_bytes = std::stoull(value);
        else if (flag == "--rate-limits") {
            // Test suites sign in many times from one address; they turn the limits off.
            if (!parse_switch(flag, value))
                for (auto& [_, perMinute] : s.rate_limits) perMinute = 0;
        } else throw UsageError("unknown flag " + flag);
    }
    // An upload travels in one request body, with room for the multipart framing.
    s.max_body_bytes = std::max(s.max_body_bytes, s.max_upload_bytes + 64 * 1024);
    // A negative limit can come from settings.json, since the flag takes digits alone. Zero is
    // allowed and is what "--rate-limits off" sets.
    for (const auto& [kind, perMinute] : s.rate_limits)
        if (perMinute < 0) throw std::invalid_argument("rate limit " + kind + " must not be negative");
    if (s.max_connections < 1 || s.idle_timeout_seconds < 1 || s.request_timeout_seconds < 1 ||
        s.body_timeout_seconds < 1)
        throw std::invalid_argument("connection limits and timeouts must be positive");
    if (s.max_reply_bytes < 1 || s.max_embedded_rows < 1 || s.max_write_records < 1)
        throw std::invalid_argument("reply and write limits must be positive");
    if (s.request_log.empty()) throw std::invalid_argument("request_log must be stderr, off or a file name");
    if (s.max_concurrent_hashes < 1) throw std::invalid_argument("at least one password hash must be allowed at once");
    if (s.access_token_ttl < 30) throw std::invalid_argument("access token lifetime must be at least 30 seconds");
    // Comes after all the checks, so a start refused for a bad setting does not create a secrets
    // file.
    load_secret(s);
    return s;
}

}  // namespace talvo::settings
