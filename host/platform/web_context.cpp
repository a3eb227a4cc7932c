#include "platform/web_context.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/handoff_signals.hpp"
#include "platform/scheme_handler.hpp"

namespace talvo::platform {

namespace {
// What the web process aims to stay under, whatever the size of the school.
constexpr guint kWebProcessMemoryLimitMiB = 400;
}  // namespace

bool started_by_webdriver() {
    const char* server = std::getenv("WEBKIT_INSPECTOR_SERVER");
    return server != nullptr && server[0] != '\0';
}

WebContext::WebContext(const AppContext& app, const AppFolders& folders) : app_(app) {
    std::filesystem::create_directories(folders.data);
    // Local storage, IndexedDB and HTTP cookies persist per user across restarts.
    const auto data = adopt(webkit_website_data_manager_new("base-data-directory", folders.data.c_str(),
                                                            "base-cache-directory", folders.cache.c_str(), nullptr));
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(data.get()),
                                                 (folders.data / "cookies.sqlite").c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    // Without a limit the web process keeps every page's memory it ever used (gigabytes after a tour
    // of a large school); past the thresholds of this one it collects garbage and drops its caches.
    std::unique_ptr<WebKitMemoryPressureSettings, decltype(&webkit_memory_pressure_settings_free)> pressure(
        webkit_memory_pressure_settings_new(), &webkit_memory_pressure_settings_free);
    webkit_memory_pressure_settings_set_memory_limit(pressure.get(), kWebProcessMemoryLimitMiB);
    webkit_memory_pressure_settings_set_conservative_threshold(pressure.get(), 0.4);
    webkit_memory_pressure_settings_set_strict_threshold(pressure.get(), 0.7);
    context_ = adopt(WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data.get(),
                                                     "memory-pressure-settings", pressure.get(), nullptr)));

    register_private_scheme(context_.get(), app_.pages);
    save_downloads_to_user_folder(context_.get());

    automation_allowed_ = started_by_webdriver();
    if (automation_allowed_) {
        webkit_web_context_set_automation_allowed(context_.get(), TRUE);
        g_signal_connect(context_.get(), "automation-started", G_CALLBACK(on_automation_started), this);
    }
}

WebContext::~WebContext() { g_signal_handlers_disconnect_by_data(context_.get(), this); }

void WebContext::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    auto& self = *static_cast<WebContext*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, self.app_.settings.product_name.c_str());
    const SemanticVersion& v = self.app_.package.version;
    webkit_application_info_set_version(info, v.major, v.minor, v.patch);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

WebKitWebView* WebContext::on_create_web_view(WebKitAutomationSession*, gpointer data) {
    auto& self = *static_cast<WebContext*>(data);
    return self.automation_view_ ? self.automation_view_() : nullptr;
}

}  // namespace talvo::platform
