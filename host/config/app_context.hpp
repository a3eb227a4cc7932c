#pragma once
// The application configuration compiled into the executable. build_app_context is
// generated at build time from the project's configuration file (talvo-lumenfold.json).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/embedded_pages.hpp"

namespace talvo {

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre_release;  // after "-", empty when none
    std::string build;        // after "+", empty when none

    std::string to_string() const;
};

struct WindowSettings {
    std::string label;
    std::string title;
    std::string page;  // embedded page, opened at the private origin's root
    int width = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;
    bool resizable = true;
    bool decorations = true;
    bool visible = true;
    bool focus = true;
    bool fullscreen = false;
    bool maximized = false;
    bool always_on_top = false;
};

// How the web-view runtime reaches the machine. Only the fixed-runtime mode carries
// a folder, and only it makes the start routine point the web view at that folder.
struct WebViewInstallMode {
    enum class Kind { DownloadBootstrapper, EmbedBootstrapper, OfflineInstaller, FixedRuntime, Skip };
    Kind kind = Kind::DownloadBootstrapper;
    bool silent = true;
    std::string fixed_runtime_path;  // relative to the resource folder
};

struct WindowsUpdaterSettings {
    std::string install_mode = "passive";
    std::vector<std::string> installer_args;
};

struct UpdaterSettings {
    std::vector<std::string> endpoints;
    std::string pubkey;  // base64 of a minisign public-key file
    std::optional<WindowsUpdaterSettings> windows{};
    bool dangerous_insecure_transport_protocol = false;
    bool dangerous_accept_invalid_certs = false;
    bool dangerous_accept_invalid_hostnames = false;
};

struct AppSettings {
    std::string product_name;
    std::string version;
    std::string identifier;  // names the per-user application folders
    std::vector<WindowSettings> windows;
    std::optional<std::string> content_security_policy;
    WebViewInstallMode webview_install_mode;
    UpdaterSettings updater;
};

struct PackageInfo {
    std::string name;
    SemanticVersion version;
    std::string authors;
    std::string description;
    std::string crate_name;  // the package name, "app"
};

struct Icon {
    int width = 0;
    int height = 0;
    std::string rgba;  // row by row, four bytes a pixel
};

struct AppContext {
    AppSettings settings;
    PackageInfo package;
    Icon default_icon;
    EmbeddedPages pages;
};

// Generated; builds every value in place, hence the large stack of its thread.
AppContext build_app_context(EmbeddedPages pages);

// The web client's files; generated from the client build folder.
EmbeddedPages client_pages();

}  // namespace talvo
