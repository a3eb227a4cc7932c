/*
 * Builds the toplevel window around a single web view and keeps both pointers in step with GTK's
 * lifetime for them. The constructor connects the destroy signal, then add_web_view creates,
 * connects and loads the view; open_in_new_web_view reuses that step to swap views. When the
 * window is destroyed while this object lives, on_destroy clears both pointers before telling the
 * owner, so the callback already sees the window as gone.
 */
#include "platform/main_window.hpp"

#include <string>

#include "platform/gobject_ptr.hpp"
#include "platform/handoff_signals.hpp"
#include "private_origin.hpp"

namespace talvo::platform {

MainWindow::MainWindow(const WindowSettings& settings, const Icon& icon, WebKitWebContext* context,
                       WebKitSettings* view_settings, WebKitUserContentManager* content, bool automated,
                       std::function<void()> on_closed)
    : context_(context),
      view_settings_(view_settings),
      content_(content),
      automated_(automated),
      on_closed_(std::move(on_closed)) {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), settings.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window_), settings.width, settings.height);
    GdkGeometry limits{};
    limits.min_width = settings.min_width;
    limits.min_height = settings.min_height;
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &limits, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(GTK_WINDOW(window_), settings.resizable);
    gtk_window_set_decorated(GTK_WINDOW(window_), settings.decorations);
    gtk_window_set_keep_above(GTK_WINDOW(window_), settings.always_on_top);

    // The pixbuf borrows icon.rgba without copying it, so those bytes must outlive every use of
    // the icon. Rows are packed at four bytes a pixel: a width of 32 gives a stride of 128.
    const auto pixels =
        adopt(gdk_pixbuf_new_from_data(reinterpret_cast<const guchar*>(icon.rgba.data()), GDK_COLORSPACE_RGB, TRUE, 8,
                                       icon.width, icon.height, icon.width * 4, nullptr, nullptr));
    gtk_window_set_icon(GTK_WINDOW(window_), pixels.get());

    g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
    // The configured page is what the origin's root serves.
    web_view_ = add_web_view(std::string(kPrivateOrigin) + "/");
    if (settings.maximized) gtk_window_maximize(GTK_WINDOW(window_));
    if (settings.fullscreen) gtk_window_fullscreen(GTK_WINDOW(window_));
    if (settings.visible) gtk_widget_show_all(window_);
}

MainWindow::~MainWindow() {
    if (window_ != nullptr) {
        // Disconnecting first keeps on_destroy, and with it on_closed_, from running while this
        // object is being destroyed. If the window was already closed, window_ is null and nothing
        // is left to do.
        g_signal_handlers_disconnect_by_data(window_, this);
        gtk_widget_destroy(window_);
    }
}

WebKitWebView* MainWindow::add_web_view(const std::string& uri) {
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "settings", view_settings_,
                                              "user-content-manager", content_, "is-controlled-by-automation",
                                              automated_, nullptr));
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view));
    // Asked by automation ending its session; pages cannot close a window they did not open.
    g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window_);
    // Connected before the load starts, so the first page already meets the handlers.
    open_new_windows_in_browser(view);
    webkit_web_view_load_uri(view, uri.c_str());
    return view;
}

WebKitWebView* MainWindow::open_in_new_web_view(const std::string& uri) {
    // Automation follows its pages from one view to the next only while one is open: the new view
    // exists before the old one goes.
    const auto old = adopt(GTK_WIDGET(g_object_ref(web_view_)));
    // A GTK window holds one child, so the old view must leave before add_web_view can add its
    // successor. Removal drops the window's reference; the one in old keeps the view alive until
    // it is destroyed below.
    gtk_container_remove(GTK_CONTAINER(window_), old.get());
    web_view_ = add_web_view(uri);
    // The constructor's show_all reached only the first view.
    gtk_widget_show(GTK_WIDGET(web_view_));
    gtk_widget_grab_focus(GTK_WIDGET(web_view_));  // typing goes on into the new page
    gtk_widget_destroy(old.get());
    return web_view_;
}

void MainWindow::on_destroy(GtkWidget*, gpointer data) {
    auto& self = *static_cast<MainWindow*>(data);
    self.window_ = nullptr;
    self.web_view_ = nullptr;
    if (self.on_closed_) self.on_closed_();
}

}  // namespace talvo::platform
