#include "bridge/modules/builtin_modules.hpp"

namespace talvo::bridge {

namespace {

Json position(int x, int y) { return {{"x", x}, {"y", y}}; }
Json size(int width, int height) { return {{"width", width}, {"height", height}}; }

template <typename Read>
Handler getter(Read read) {
    return [read](CommandContext& call) { return Json(read(call.session().window_snapshot())); };
}

}  // namespace

// The read-only getters of the window and its web view; nothing here moves or changes a window.
// The one action: the web view loads a page of its own in a new web process.
void start_window_modules(Router& router) {
    using S = const WindowSnapshot&;
    router.add("window", "get_all_windows",
               [](CommandContext& call) { return Json::array({call.session().window_label()}); });
    router.add("window", "title", getter([](S w) { return w.title; }));
    router.add("window", "scale_factor", getter([](S w) { return w.scale_factor; }));
    router.add("window", "inner_position", getter([](S w) { return position(w.inner_x, w.inner_y); }));
    router.add("window", "outer_position", getter([](S w) { return position(w.outer_x, w.outer_y); }));
    router.add("window", "inner_size", getter([](S w) { return size(w.inner_width, w.inner_height); }));
    router.add("window", "outer_size", getter([](S w) { return size(w.outer_width, w.outer_height); }));
    router.add("window", "is_fullscreen", getter([](S w) { return w.fullscreen; }));
    router.add("window", "is_minimized", getter([](S w) { return w.minimized; }));
    router.add("window", "is_maximized", getter([](S w) { return w.maximized; }));
    router.add("window", "is_focused", getter([](S w) { return w.focused; }));
    router.add("window", "is_decorated", getter([](S w) { return w.decorated; }));
    router.add("window", "is_resizable", getter([](S w) { return w.resizable; }));
    router.add("window", "is_maximizable", getter([](S w) { return w.resizable; }));
    router.add("window", "is_minimizable", getter([](S) { return true; }));
    router.add("window", "is_closable", getter([](S) { return true; }));
    router.add("window", "is_visible", getter([](S w) { return w.visible; }));
    router.add("window", "is_enabled", getter([](S) { return true; }));
    router.add("window", "is_always_on_top", getter([](S w) { return w.always_on_top; }));
    router.add("window", "theme", getter([](S w) { return w.theme; }));

    router.add("webview", "get_all_webviews", [](CommandContext& call) {
        const auto& label = call.session().window_label();
        return Json::array({{{"label", label}, {"windowLabel", label}}});
    });
    router.add("webview", "webview_position", getter([](S w) { return position(w.webview_x, w.webview_y); }));
    router.add("webview", "webview_size", getter([](S w) { return size(w.webview_width, w.webview_height); }));
    // Whatever the last page kept in its process (every record it read, the engine's caches) goes
    // with that process; the call never answers, since the page asking ends with it.
    router.add("webview", "load_in_new_process", [](CommandContext& call) {
        call.session().load_in_new_process(call.get<std::string>("path"));
        return Json(nullptr);
    });
}

}  // namespace talvo::bridge
