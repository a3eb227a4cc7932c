#include "settings/settings.h"

#include <sodium.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "auth/jwt.h"
#include "crypto/random.h"

namespace talvo::settings {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

json readJson(const fs::path& path) {
    std::ifstream in(path);
    if (!in) return json::object();
    try {
        json j = json::parse(in);
        if (!j.is_object()) throw std::invalid_argument(path.string() + " must hold a JSON object");
        return j;
    } catch (const json::exception& e) {
        throw std::invalid_argument(path.string() + " is not valid JSON: " + e.what());
    }
}

void parseListen(Settings& s, const std::string& value) {
    auto colon = value.rfind(':');
    if (colon == std::string::npos) throw std::invalid_argument("--listen expects host:port, got \"" + value + "\"");
    s.host = value.substr(0, colon);
    try {
        std::size_t used = 0;
        s.port = std::stoi(value.substr(colon + 1), &used);
        if (used != value.size() - colon - 1 || s.port < 0 || s.port > 65535) throw std::invalid_argument("port");
    } catch (const std::logic_error&) {
        throw std::invalid_argument("--listen has a bad port: \"" + value + "\"");
    }
}

// "--rate-limit sign_in=60": one kind's attempts per minute.
void parseRateLimit(Settings& s, const std::string& value) {
    auto eq = value.find('=');
    std::string kind = value.substr(0, eq);
    if (eq == std::string::npos || !s.rateLimits.count(kind))
        throw std::invalid_argument("--rate-limit expects KIND=PER_MINUTE with a known kind, got \"" + value + "\"");
    std::string number = value.substr(eq + 1);
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument("--rate-limit has a bad number: \"" + value + "\"");
    s.rateLimits[kind] = std::stoi(number);
}

bool parseSwitch(const std::string& flag, const std::string& value) {
    if (value == "on" || value == "true") return true;
    if (value == "off" || value == "false") return false;
    throw std::invalid_argument(flag + " expects on or off, got \"" + value + "\"");
}

// Creates the secret once; later starts read it back.
void loadSecret(Settings& s) {
    fs::path path = s.dataDir / "secrets.json";
    json secrets = readJson(path);
    if (!secrets.contains("jwt_secret")) {
        secrets = {{"jwt_secret", crypto::randomHex(32)}, {"anon_key_issued_at", static_cast<long long>(std::time(nullptr))}};
        fs::path tmp = path;
        tmp += ".tmp";
        {
            std::ofstream out(tmp, std::ios::trunc);
            if (!out) throw std::runtime_error("cannot write " + tmp.string());
        }
        ::chmod(tmp.c_str(), 0600);
        {
            std::ofstream out(tmp, std::ios::trunc);
            out << secrets.dump(2) << "\n";
        }
        fs::rename(tmp, path);
    }
    s.jwtSecret = secrets.at("jwt_secret").get<std::string>();
    s.anonKeyIssuedAt = secrets.value("anon_key_issued_at", 0LL);
    if (s.jwtSecret.size() < 32) throw std::invalid_argument(path.string() + ": jwt_secret must be at least 32 characters");
}

}  // namespace

std::string Settings::publicUrl(int boundPort) const {
    std::string h = host == "0.0.0.0" || host.empty() ? "127.0.0.1" : host;
    return "http://" + h + ":" + std::to_string(boundPort);
}

fs::path defaultDataDir() {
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
        auto eq = a.find('=');
        if (eq != std::string::npos) flags.emplace_back(a.substr(0, eq), a.substr(eq + 1));
        else if (i + 1 < args.size()) flags.emplace_back(a, args[++i]);
        else throw UsageError(a + " needs a value");
    }
    for (const auto& [flag, value] : flags)
        if (flag == "--data") s.dataDir = value;
    if (s.dataDir.empty()) s.dataDir = defaultDataDir();
    fs::create_directories(s.dataDir);
    ::chmod(s.dataDir.c_str(), 0700);

    json file = readJson(s.dataDir / "settings.json");
    try {
        if (file.contains("listen")) parseListen(s, file["listen"].get<std::string>());
        s.emailConfirmation = file.value("email_confirmation", s.emailConfirmation);
        s.siteUrl = file.value("site_url", s.siteUrl);
        if (file.contains("client_origins")) s.clientOrigins = file["client_origins"].get<std::vector<std::string>>();
        s.accessTokenTtl = file.value("access_token_ttl", s.accessTokenTtl);
        s.maxBodyBytes = file.value("max_body_bytes", s.maxBodyBytes);
        s.maxUploadBytes = file.value("max_upload_bytes", s.maxUploadBytes);
        s.demoPassword = file.value("demo_password", s.demoPassword);
        s.maxConnections = file.value("max_connections", s.maxConnections);
        s.idleTimeoutSeconds = file.value("idle_timeout_seconds", s.idleTimeoutSeconds);
        s.requestTimeoutSeconds = file.value("request_timeout_seconds", s.requestTimeoutSeconds);
        s.bodyTimeoutSeconds = file.value("body_timeout_seconds", s.bodyTimeoutSeconds);
        if (file.contains("rate_limits"))
            for (const auto& [kind, perMinute] : file["rate_limits"].items()) {
                if (!s.rateLimits.count(kind)) throw std::invalid_argument("settings.json: unknown rate limit " + kind);
                s.rateLimits[kind] = perMinute.get<int>();
            }
        if (file.contains("web_root")) s.webRoot = file["web_root"].get<std::string>();
    } catch (const json::exception& e) {
        throw std::invalid_argument("settings.json: " + std::string(e.what()));
    }
    for (const auto& [flag, value] : flags) {
        if (flag == "--data") continue;
        else if (flag == "--listen") parseListen(s, value);
        else if (flag == "--email-confirmation") s.emailConfirmation = parseSwitch(flag, value);
        else if (flag == "--site-url") s.siteUrl = value;
        else if (flag == "--client-origin") s.clientOrigins.push_back(value);
        else if (flag == "--access-token-ttl") s.accessTokenTtl = std::stoll(value);
        else if (flag == "--max-upload-bytes") s.maxUploadBytes = std::stoull(value);
        else if (flag == "--web-root") s.webRoot = value;
        else if (flag == "--rate-limit") parseRateLimit(s, value);
        else if (flag == "--max-connections") s.maxConnections = std::stoull(value);
        else if (flag == "--request-timeout") s.requestTimeoutSeconds = std::stoi(value);
        else if (flag == "--idle-timeout") s.idleTimeoutSeconds = std::stoi(value);
        else if (flag == "--rate-limits") {
            // Test suites sign in many times from one address; they turn the limits off.
            if (!parseSwitch(flag, value))
                for (auto& [_, perMinute] : s.rateLimits) perMinute = 0;
        }
        else throw UsageError("unknown flag " + flag);
    }
    // An upload travels in one request body, with room for the multipart framing.
    s.maxBodyBytes = std::max(s.maxBodyBytes, s.maxUploadBytes + 64 * 1024);
    for (const auto& [kind, perMinute] : s.rateLimits)
        if (perMinute < 0) throw std::invalid_argument("rate limit " + kind + " must not be negative");
    if (s.maxConnections < 1 || s.idleTimeoutSeconds < 1 || s.requestTimeoutSeconds < 1 || s.bodyTimeoutSeconds < 1)
        throw std::invalid_argument("connection limits and timeouts must be positive");
    if (s.accessTokenTtl < 30) throw std::invalid_argument("access token lifetime must be at least 30 seconds");
    loadSecret(s);
    return s;
}

std::string anonKey(const Settings& s) {
    // The reference pads the claims so the key has the usual length of 208 characters.
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(s.jwtSecret.data()),
                       s.jwtSecret.size(), nullptr, 0);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    json claims = {{"iss", "talvo-lumenfold"},
                   {"ref", std::string(hex).substr(0, 13)},
                   {"role", "anon"},
                   {"iat", s.anonKeyIssuedAt},
                   {"exp", s.anonKeyIssuedAt + 10LL * 365 * 24 * 3600}};
    return auth::signJwt(claims, s.jwtSecret);
}

}  // namespace talvo::settings
