#include "platform/gtk_shell.hpp"

#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app_folders.hpp"
#include "bridge/modules/builtin_modules.hpp"
#include "config/grants/access_grants.hpp"
#include "missing_runtime.hpp"
#include "page_cookies.hpp"
#include "platform/bridge_connection.hpp"
#include "platform/gobject_ptr.hpp"
#include "platform/main_window.hpp"
#include "platform/page_scripts.hpp"
#include "platform/web_context.hpp"
#include "private_origin.hpp"
#include "rendering_policy.hpp"
#include "services/update/installer_kind.hpp"

namespace talvo::platform {
namespace {

// Shows the missing-runtime dialog once; its link opens in the default browser.
void show_missing_runtime_dialog() {
    const MissingRuntimeDialog dialog = missing_runtime_dialog("WebKitGTK runtime", "https://webkitgtk.org/");
    gchar* escaped = g_markup_escape_text(dialog.text.c_str(), -1);
    std::string markup = escaped;
    g_free(escaped);
    gchar* link = g_markup_printf_escaped("<a href=\"%s\">%s</a>", dialog.link_url.c_str(), dialog.link_text.c_str());
    gchar* plain_link = g_markup_escape_text(dialog.link_text.c_str(), -1);
    markup.replace(markup.find(plain_link), std::string(plain_link).size(), link);
    g_free(plain_link);
    g_free(link);

    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, nullptr);
    gtk_window_set_title(GTK_WINDOW(box), dialog.title.c_str());
    gtk_message_dialog_set_markup(GTK_MESSAGE_DIALOG(box), markup.c_str());
    gtk_dialog_run(GTK_DIALOG(box));  // Escape and OK both close it
    gtk_widget_destroy(box);
}

// The installer kind this executable's packaging marked it with, when known.
std::optional<std::string> bundle_type() {
    const auto kind = update::this_installer_kind();
    if (!kind) return std::nullopt;
    return std::string(update::to_string(*kind));
}

std::optional<std::string> environment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// The web view's settings. Without a GPU the page is drawn without compositing, which spares the
// software shader compiling of every fresh start; the view is made with them, so its first page
// never starts the composited path.
GObjectPtr<WebKitSettings> view_settings(bool software) {
    auto settings = adopt(webkit_settings_new());
    if (software) {
        webkit_settings_set_hardware_acceleration_policy(settings.get(), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    return settings;
}

}  // namespace

void GtkShell::run(AppContext context, ServiceRegistry& services, const SetupHook& setup) {
    // Drawn without compositing, the window itself never uses OpenGL: without this GTK loads and
    // starts the software OpenGL driver while opening the display, which held back the start of the
    // web processes by a third of a second and more. Set before the display opens; a value the user
    // set is kept.
    //
    // Nor does the web view hand its frames over as DMA-BUF buffers: without a GPU that renderer
    // brings nothing, and setting it up started a software OpenGL display in this process while the
    // web context was made, which held back the first page by about a tenth of a second.
    const bool software = software_rendering(environment);
    if (software) {
        g_setenv("GDK_GL", "disable", FALSE);
        g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
    }
    if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("cannot open the display");
    const AppFolders folders = app_folders(context.settings.identifier);
    // With a GPU, compiled shaders stay in the application's cache folder so later starts reuse
    // them. Set before the web processes start, which inherit it; a value the user set is kept.
    std::error_code no_cache;  // without the folder, shaders are simply not kept
    std::filesystem::create_directories(folders.cache / "shaders", no_cache);
    g_setenv("MESA_SHADER_CACHE_DIR", (folders.cache / "shaders").c_str(), FALSE);
    bridge::Bridge bridge(grants::access_grants(), std::string(kPrivateOrigin));
    bridge::start_builtin_modules(bridge.router(),
                                  {context.settings.product_name, context.settings.version, context.settings.identifier,
                                   bundle_type(), context.settings.version},
                                  folders);
    services.setup_all(context);
    services.add_commands_all(bridge.router());

    WebContext web(context, folders);
    PageCookies cookies(folders.data / "page-cookies.json", g_get_real_time() / 1000);
    PageScripts scripts(cookies, software);
    const auto settings = view_settings(software);
    BridgeConnection bridge_connection(
        bridge, scripts.content_manager(),
        context.settings.windows.empty() ? "main" : context.settings.windows.front().label);

    std::unique_ptr<MainWindow> window;
    std::optional<std::string> setup_failure;
    // Opens the windows once the loop is ready, or earlier if automation asks for
    // its web view first.
    const auto open_windows = [&] {
        if (window || setup_failure) return;
        try {
            if (const auto part = missing_runtime_part(TALVO_WEBKIT_RUNTIME_DIR)) {
                show_missing_runtime_dialog();
                throw std::runtime_error("the web-view runtime is missing " + *part);
            }
            if (context.settings.windows.empty()) throw std::runtime_error("no window is configured");
            window = std::make_unique<MainWindow>(context.settings.windows.front(), context.default_icon, web.get(),
                                                  settings.get(), scripts.content_manager(), web.automation_allowed(),
                                                  [] { gtk_main_quit(); });
            bridge_connection.attach(window->widget(), window->web_view(),
                                     [&window](const std::string& uri) { return window->open_in_new_web_view(uri); });
            setup();
        } catch (const std::exception& e) {
            setup_failure = e.what();
            gtk_main_quit();
        }
    };
    web.set_automation_view([&] {
        open_windows();
        return window ? window->web_view() : nullptr;
    });
    std::function<void()> on_ready = open_windows;
    g_idle_add_once([](gpointer data) { (*static_cast<std::function<void()>*>(data))(); }, &on_ready);

    gtk_main();
    window.reset();
    if (setup_failure) throw SetupError(*setup_failure);
}

}  // namespace talvo::platform
