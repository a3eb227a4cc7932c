#pragma once
// The one window: a GTK window whose whole content is the web view.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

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

    // Replaces the web view with a new one, in a web process of its own, that loads `uri`; the old
    // view's process ends with it. Answers the new view.
    WebKitWebView* open_in_new_web_view(const std::string& uri);

private:
    static void on_destroy(GtkWidget*, gpointer self);
    WebKitWebView* add_web_view(const std::string& uri);

    WebKitWebContext* context_;
    WebKitSettings* view_settings_;
    WebKitUserContentManager* content_;
    bool automated_;
    GtkWidget* window_ = nullptr;        // owned by GTK's toplevel list until destroyed
    WebKitWebView* web_view_ = nullptr;  // owned by window_
    std::function<void()> on_closed_;
};

}  // namespace talvo::platform
