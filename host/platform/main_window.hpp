#pragma once
// The one window: a GTK window whose whole content is the web view.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

#include "config/app_context.hpp"

namespace talvo::platform {

class MainWindow {
public:
    // Opens the window at the private origin's root; `on_closed` runs once it is closed.
    MainWindow(const WindowSettings& settings, const Icon& icon, WebKitWebContext* context,
               WebKitSettings* view_settings, WebKitUserContentManager* content, bool automated,
               std::function<void()> on_closed);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    WebKitWebView* web_view() const { return web_view_; }
    GtkWidget* widget() const { return window_; }

private:
    static void on_destroy(GtkWidget*, gpointer self);

    GtkWidget* window_ = nullptr;        // owned by GTK's toplevel list until destroyed
    WebKitWebView* web_view_ = nullptr;  // owned by window_
    std::function<void()> on_closed_;
};

}  // namespace talvo::platform
