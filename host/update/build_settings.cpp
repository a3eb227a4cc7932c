/*
 * Turns build-time macros and the installer kind into a fresh updater configuration on each call.
 */
#include "build_settings.hpp"

namespace talvo::update {

UpdaterConfig build_updater_config() {
    // Fields not assigned below, the install mode among them, keep what UpdaterConfig's own
    // initialisation gives.
    UpdaterConfig config;
    config.endpoints = {TALVO_UPDATE_ENDPOINT};
    config.pubkey = TALVO_UPDATE_PUBKEY;
    config.current_version = TALVO_VERSION;
    config.installer_kind = this_installer_kind();
    return config;
}

}  // namespace talvo::update
