#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "services/update/http_client.hpp"
#include "services/update/installer.hpp"
#include "services/update/installer_kind.hpp"

namespace talvo::update {

// The service's settings, fixed at build time (see settings.hpp).
struct UpdaterConfig {
    std::vector<std::string> endpoints{};
    std::string pubkey{};  // base64 of the minisign public key file
    InstallMode install_mode = InstallMode::passive;
    std::vector<std::string> installer_args{};
    bool dangerous_insecure_transport_protocol = false;
    TlsSettings tls{};
    std::string current_version{};
    std::string target_os = "windows";
    std::string target_arch = "x86_64";
    std::optional<InstallerKind> installer_kind{};
    // Whether the installer restarts the program when the install call does not say.
    bool restart_after_install = true;
};

struct CheckOptions {
    HttpHeaders headers{};
    std::optional<std::chrono::milliseconds> timeout{};
    std::optional<std::string> proxy{};
    std::optional<std::string> target{};  // replaces the target keys
    bool allow_downgrades = false;
};

// A found update. The page sees the fields that to_json writes; the rest is kept
// for the download.
struct UpdateInfo {
    std::string current_version{};
    std::string version{};
    std::optional<std::string> date{};
    std::optional<std::string> body{};
    nlohmann::ordered_json raw_json{};
    std::string download_url{};
    std::string signature{};
    HttpHeaders headers{};  // the check's, sent again with the download
    std::optional<std::string> proxy{};
};

// {rid, currentVersion, version, date, body, rawJson}
nlohmann::ordered_json to_json(const UpdateInfo& info, std::uint64_t rid);

// Looks for an update at the configured endpoints; nothing when there is none.
std::optional<UpdateInfo> check(const UpdaterConfig& config, const CheckOptions& options);

struct DownloadStarted {
    std::optional<std::uint64_t> content_length{};
};
struct DownloadProgress {
    std::uint64_t chunk_length{};
};
struct DownloadFinished {};
using DownloadEvent = std::variant<DownloadStarted, DownloadProgress, DownloadFinished>;
using DownloadEventHandler = std::function<void(const DownloadEvent&)>;

// {event: "Started", data: {contentLength}} | {event: "Progress", data: {chunkLength}} | {event: "Finished"}
nlohmann::ordered_json to_json(const DownloadEvent& event);

struct DownloadOptions {
    HttpHeaders headers{};  // added to the check's, replacing those of the same name
    std::optional<std::chrono::milliseconds> timeout{};
};

// Fetches the update's installer and returns its bytes once their signature has been
// verified against the configured public key; nothing unverified is returned.
std::vector<std::uint8_t> download(const UpdaterConfig& config, const UpdateInfo& info, const DownloadOptions& options,
                                   const DownloadEventHandler& on_event);

// The installer written to disk and the command that would start it.
struct InstallerHandOff {
    std::filesystem::path installer_file{};
    InstallerType type{};
    InstallerCommand command{};
};
using InstallerLauncher = std::function<void(const InstallerHandOff&)>;

struct InstallOptions {
    std::optional<bool> restart_after_install{};   // the config's default when not given
    std::vector<std::string> current_arguments{};  // this program's, without the executable path
    std::optional<std::string> windows_folder{};
};

// Writes the installer found in verified bytes into a new temporary folder and hands
// it to `launch`, which runs the shell's clean-up before it starts the installer (the
// installer replaces the program's files). The caller then ends the process with
// status 0.
InstallerHandOff install(const UpdaterConfig& config, const UpdateInfo& info,
                         std::span<const std::uint8_t> verified_bytes, const InstallOptions& options,
                         const InstallerLauncher& launch);

// download, then install: what the page's download-and-install asks for.
InstallerHandOff download_and_install(const UpdaterConfig& config, const UpdateInfo& info,
                                      const DownloadOptions& download_options, const InstallOptions& install_options,
                                      const DownloadEventHandler& on_event, const InstallerLauncher& launch);

}  // namespace talvo::update
