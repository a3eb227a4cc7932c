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
    std::filesystem::path data_dir;
    std::string host = "127.0.0.1";
    int port = 54321;  // 0 = any free port
    bool email_confirmation = false;
    std::string site_url;  // where e-mail links land by default; empty = this backend
    // Origins allowed by CORS and as redirect targets; the desktop shell's private origin by default.
    std::vector<std::string> client_origins = {"talvo://localhost"};
    long long access_token_ttl = 3600;
    std::size_t max_body_bytes = 16 * 1024 * 1024;
    std::size_t max_upload_bytes = 10 * 1024 * 1024;  // largest storage object
    // Connections: idle ones close after idleTimeoutSeconds; a request's line and headers must
    // arrive within requestTimeoutSeconds, its body within bodyTimeoutSeconds.
    std::size_t max_connections = 10000;
    int idle_timeout_seconds = 15;
    int request_timeout_seconds = 10;
    int body_timeout_seconds = 60;
    // Bounds of one table request: the reply's bytes, the rows its embeds may build, and the
    // records one write may carry or touch.
    std::size_t max_reply_bytes = 64 * 1024 * 1024;
    std::size_t max_embedded_rows = 100000;
    std::size_t max_write_records = 1000;
    // One line per request: "stderr", "off", or a file (relative paths are in the data folder).
    std::string request_log = "stderr";
    // Attempts per minute from one client address, by kind (see limits/rate_limiter.h); 0 = no limit.
    std::map<std::string, int> rate_limits = {
        {"sign_in", 30},      {"sign_up", 10},         {"recovery", 5},         {"invite_preview", 30},
        {"verification", 30}, {"anonymous_write", 30}, {"password_change", 10},
    };
    // Password hashes (and checks) running at once; each takes 64 MiB for tens of milliseconds.
    std::size_t max_concurrent_hashes = 4;
    // An account's user metadata (sign-up `data` and later updates), as stored JSON; it also
    // travels in every access token, so it must stay small.
    std::size_t max_user_metadata_bytes = 4096;
    std::string demo_password;       // settings.json only: the demonstration accounts' password
    std::filesystem::path web_root;  // the client build served as the web deployment; empty = none
    std::string jwt_secret;
    long long anon_key_issued_at = 0;

    std::string public_url(int bound_port) const;
    std::string database_path() const { return (data_dir / "talvo.db").string(); }
    std::string mail_outbox_path() const { return (data_dir / "mail.jsonl").string(); }
};

// A command line that names an unknown command or flag, or leaves a flag without its value:
// answered with the usage text.
struct UsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// The data folder when no --data is given: $XDG_DATA_HOME/talvo-lumenfold/backend, else
// ~/.local/share/talvo-lumenfold/backend (never the current folder).
std::filesystem::path default_data_dir();

// Reads flags (--data, --listen, --email-confirmation on|off, --site-url, --client-origin,
// --rate-limits off, --rate-limit KIND=PER_MINUTE …)
// and the files in the data folder, creating the folder and the secret when missing.
// Throws UsageError for an unknown flag or a missing value, std::invalid_argument for a bad value.
Settings load(const std::vector<std::string>& args);

}  // namespace talvo::settings
