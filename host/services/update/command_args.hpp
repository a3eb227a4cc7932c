#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "services/update/updater.hpp"

namespace talvo::update {

// The options of the page's update commands, read from their JSON arguments:
// `headers` (a list of [name, value] pairs), `timeout` (milliseconds), `proxy`,
// `target`, `allowDowngrades` and `restartAfterInstall`. Absent or null members keep
// their defaults; a member of the wrong type throws UpdateError naming it.
CheckOptions check_options_from_json(const nlohmann::json& args);
DownloadOptions download_options_from_json(const nlohmann::json& args);
std::optional<bool> restart_after_install_from_json(const nlohmann::json& args);

}  // namespace talvo::update
