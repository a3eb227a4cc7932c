#pragma once
// Carries the request bridge into the window's pages: the bridge's scripts, its message
// handler (with reply) in the bridge's isolated script world, and the replies back from
// whichever worker finished a command.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

#include "bridge/bridge.hpp"

namespace talvo::platform {

class BridgeConnection {
public:
    // Installs the bridge into `content` for the pages of the window labelled `label`.
    BridgeConnection(bridge::Bridge& bridge, WebKitUserContentManager* content, std::string label);
    ~BridgeConnection();
    BridgeConnection(const BridgeConnection&) = delete;
    BridgeConnection& operator=(const BridgeConnection&) = delete;

    // Replaces the window's web view with a new one loading the address it is given, and answers it.
    using ViewRenewal = std::function<WebKitWebView*(const std::string& uri)>;

    // The window and web view whose pages the bridge serves; a page asking for a new web process
    // gets it through `renew`.
    void attach(GtkWidget* window, WebKitWebView* web_view, ViewRenewal renew);

    struct Widgets;  // shared with window reads that workers ask for

private:
    static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                               gpointer self);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    void connect_view(WebKitWebView* web_view);
    void disconnect_view();
    void load_in_new_view(const std::string& path);

    bridge::Bridge& bridge_;
    WebKitUserContentManager* content_;
    std::shared_ptr<Widgets> widgets_;
    ViewRenewal renew_;  // used on the main thread only
    std::shared_ptr<bridge::Session> session_;
    gulong message_handler_ = 0;
};

}  // namespace talvo::platform
