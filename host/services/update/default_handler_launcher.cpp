/*
 * Hands the installer file to the desktop through GIO, as a URI built from its path, and turns a
 * refused launch into an UpdateError.
 */
#include "services/update/default_handler_launcher.hpp"

#include <gio/gio.h>

#include <memory>

#include "services/update/update_error.hpp"

namespace talvo::update {

void open_installer_with_default_handler(const InstallerHandOff& hand_off) {
    std::unique_ptr<GFile, decltype(&g_object_unref)> file(g_file_new_for_path(hand_off.installer_file.c_str()),
                                                           &g_object_unref);
    std::unique_ptr<char, decltype(&g_free)> uri(g_file_get_uri(file.get()), &g_free);
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.get(), nullptr, &error)) {
        // The message is copied before g_clear_error frees it, and the error is freed before the
        // throw leaves the function.
        std::string message = error ? error->message : "no application can open it";
        g_clear_error(&error);
        throw UpdateError("failed to start the installer: " + message);
    }
}

}  // namespace talvo::update
