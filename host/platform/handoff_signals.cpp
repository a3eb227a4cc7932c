#include "platform/handoff_signals.hpp"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <cerrno>

#include <filesystem>
#include <string>
#include <system_error>

#include "handoff.hpp"

namespace talvo::platform {

namespace {

std::filesystem::path download_folder() {
    // The XDG user folder for downloads; without one configured, the home folder, as xdg-user-dirs does.
    const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::path(g_get_home_dir());
}

// Creates the file only if no file of that name exists, so two downloads deciding at the same
// moment (or another program) can never be given the same name. False only when the name is
// taken; any other failure is left for the download itself to report.
bool claim(const std::filesystem::path& path) {
    const int fd = g_open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return errno != EEXIST;
    g_close(fd, nullptr);
    return true;
}

void on_failed(WebKitDownload* download, GError*, gpointer) {
    // The claimed, still empty file goes again when nothing was written to it.
    const gchar* destination = webkit_download_get_destination(download);
    std::error_code error;
    if (destination != nullptr && std::filesystem::file_size(destination, error) == 0 && !error)
        std::filesystem::remove(destination, error);
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
    const std::filesystem::path folder = download_folder();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const auto target = unique_download_path(folder, suggested != nullptr ? suggested : "",
                                             [](const std::filesystem::path& p) { return !claim(p); });
    // The file is ours now (empty): the download fills it.
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, target.c_str());
    g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
    return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const gchar* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
    if (uri != nullptr && opens_in_browser(uri)) {
        GError* error = nullptr;
        if (!g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
            // The address is left out: a signed link is a credential until it expires.
            g_warning("Could not open a link in the default browser: %s",
                      error != nullptr ? error->message : "unknown error");
            g_clear_error(&error);
        }
    }
    return nullptr;  // no new web view, whatever the address
}

}  // namespace

void save_downloads_to_user_folder(WebKitWebContext* context) {
    g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

void open_new_windows_in_browser(WebKitWebView* view) {
    // Pages open a link they first ask the backend for (a library file's signed link), which takes
    // the request past the click's gesture; no second web view can result, so the popup blocker
    // has nothing to guard here.
    webkit_settings_set_javascript_can_open_windows_automatically(webkit_web_view_get_settings(view), TRUE);
    g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
}

}  // namespace talvo::platform
