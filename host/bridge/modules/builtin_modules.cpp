/*
 * Fills the router with the built-in modules' handlers, among them fixed answers about the
 * application and a command that closes a resource held by the calling page's session.
 */
#include "bridge/modules/builtin_modules.hpp"

namespace talvo::bridge {

void start_builtin_modules(Router& router, const AppInfo& app, const AppFolders& folders) {
    start_path_module(router, folders);
    start_event_module(router);
    start_window_modules(router);
    start_app_module(router, app);
    start_resources_module(router);
    // Started so that their granted commands reach them; none is supported by this shell.
    router.start_module("image");
    router.start_module("menu");
}

void start_app_module(Router& router, const AppInfo& app) {
    // The JSON value is copied into the handler, so `app` need not outlive this call.
    auto constant = [](const Json& value) { return [value](CommandContext&) { return value; }; };
    router.add("app", "name", constant(app.name));
    router.add("app", "version", constant(app.version));
    router.add("app", "identifier", constant(app.identifier));
    router.add("app", "bundle_type", constant(app.bundle_type ? Json(*app.bundle_type) : Json(nullptr)));
    router.add("app", "shell_version", constant(app.shell_version));
    router.add("app", "supports_multiple_windows", constant(true));
}

void start_resources_module(Router& router) {
    router.add("resources", "close", [](CommandContext& call) {
        // An id that is unknown or already closed makes close() throw, and the router turns that
        // into the page's error message.
        call.session().resources().close(call.get<std::uint32_t>("rid"));
        return Json(nullptr);
    });
}

}  // namespace talvo::bridge
