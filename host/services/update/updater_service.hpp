#pragma once

#include "bridge/resource_table.hpp"
#include "bridge/router.hpp"
#include "services/process/shutdown.hpp"
#include "services/update/updater.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace talvo::updater {

// A found update, kept for the page under the handle its check returned.
struct FoundUpdate final : bridge::Resource {
    explicit FoundUpdate(update::UpdateInfo info) : info(std::move(info)) {}
    update::UpdateInfo info;
};

// Downloaded installer bytes whose signature has been verified.
struct VerifiedBytes final : bridge::Resource {
    explicit VerifiedBytes(std::vector<std::uint8_t> bytes) : bytes(std::move(bytes)) {}
    std::vector<std::uint8_t> bytes;
};

struct UpdaterServiceSettings {
    update::UpdaterConfig config;
    // Starts the written installer; the platform's default handler in the program.
    update::InstallerLauncher launch;
    // Once the installer has been handed off, the program cleans up and ends with status 0.
    process::ShutdownHooks shutdown;
    // This program's arguments without the executable path, passed on to a restarting installer.
    std::vector<std::string> current_arguments;
};

// The update service's commands: check, download, install, download_and_install. Found updates
// and downloaded bytes live in the calling page's resource table.
void start_updater_service(bridge::Router& router, const UpdaterServiceSettings& settings);

}  // namespace talvo::updater
