#pragma once

#include "config/app_context.hpp"
#include "services/update/updater.hpp"

namespace talvo::update {

// The update service's settings from the compiled-in application configuration:
// its `updater` section, the program's version and the installer kind of this
// executable's marker.
UpdaterConfig updater_config(const AppSettings& settings);

}  // namespace talvo::update
