#pragma once

#include "updater.hpp"

namespace talvo::update {

// The settings this executable was built with: the update endpoint and public key
// (CMake cache variables TALVO_UPDATE_ENDPOINT and TALVO_UPDATE_PUBKEY), the
// program's version, the passive install mode and the installer kind of its marker.
UpdaterConfig build_updater_config();

}  // namespace talvo::update
