/*
 * Copies the application's settings into the configuration that check, download and install take.
 */
#include "services/update/settings.hpp"

namespace talvo::update {

UpdaterConfig updater_config(const AppSettings& settings) {
    const UpdaterSettings& updater = settings.updater;
    UpdaterConfig config;
    config.endpoints = updater.endpoints;
    config.pubkey = updater.pubkey;
    // Without a `windows` section, the mode stays passive and the installer gets no extra
    // arguments.
    if (updater.windows) {
        config.install_mode = parse_install_mode(updater.windows->install_mode);
        config.installer_args = updater.windows->installer_args;
    }
    config.dangerous_insecure_transport_protocol = updater.dangerous_insecure_transport_protocol;
    config.tls.accept_invalid_certs = updater.dangerous_accept_invalid_certs;
    config.tls.accept_invalid_hostnames = updater.dangerous_accept_invalid_hostnames;
    config.current_version = settings.version;
    // When the marker names no kind, this stays empty and check uses the target key without a kind
    // suffix.
    config.installer_kind = this_installer_kind();
    return config;
}

}  // namespace talvo::update
