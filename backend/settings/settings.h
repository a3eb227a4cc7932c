#pragma once
// The backend's settings: command-line flags over `settings.json` in the data folder, plus the
// token-signing secret, created at first start in `secrets.json` (readable by the owner only).
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace talvo::settings {

struct Settings {
    std::filesystem::path dataDir;
    std::string host = "127.0.0.1";
    int port = 54321;                       // 0 = any free port
    bool emailConfirmation = false;
    std::string siteUrl;                    // where e-mail links land by default; empty = this backend
    // Origins allowed by CORS and as redirect targets; the desktop shell's private origin by default.
    std::vector<std::string> clientOrigins = {"talvo://localhost"};
    long long accessTokenTtl = 3600;
    std::size_t maxBodyBytes = 16 * 1024 * 1024;
    std::size_t maxUploadBytes = 10 * 1024 * 1024;  // largest storage object
    // Connections: idle ones close after idleTimeoutSeconds; a request's line and headers must
    // arrive within requestTimeoutSeconds, its body within bodyTimeoutSeconds.
    std::size_t maxConnections = 10000;
    int idleTimeoutSeconds = 15;
    int requestTimeoutSeconds = 10;
    int bodyTimeoutSeconds = 60;
    // Attempts per minute from one client address, by kind (see limits/rate_limiter.h); 0 = no limit.
    std::map<std::string, int> rateLimits = {
        {"sign_in", 30}, {"sign_up", 10}, {"recovery", 5},
        {"invite_preview", 30}, {"verification", 30}, {"anonymous_write", 30},
    };
    std::string demoPassword;               // settings.json only: the demonstration accounts' password
    std::filesystem::path webRoot;          // the client build served as the web deployment; empty = none
    std::string jwtSecret;
    long long anonKeyIssuedAt = 0;

    std::string publicUrl(int boundPort) const;
    std::string databasePath() const { return (dataDir / "talvo.db").string(); }
    std::string mailOutboxPath() const { return (dataDir / "mail.jsonl").string(); }
};

// A command line that names an unknown command or flag, or leaves a flag without its value:
// answered with the usage text.
struct UsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// The data folder when no --data is given: $XDG_DATA_HOME/talvo-lumenfold/backend, else
// ~/.local/share/talvo-lumenfold/backend (never the current folder).
std::filesystem::path defaultDataDir();

// Reads flags (--data, --listen, --email-confirmation on|off, --site-url, --client-origin,
// --rate-limits off, --rate-limit KIND=PER_MINUTE …)
// and the files in the data folder, creating the folder and the secret when missing.
// Throws UsageError for an unknown flag or a missing value, std::invalid_argument for a bad value.
Settings load(const std::vector<std::string>& args);

// The public client key: a long-lived token with role `anon`, derived from the secret.
std::string anonKey(const Settings& settings);

}  // namespace talvo::settings
