#pragma once
// Carries the request bridge into the window's pages: the bridge's scripts, its message
// handler (with reply) in the bridge's isolated script world, and the replies back from
// whichever worker finished a command.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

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

    // The window and web view whose pages the bridge serves.
    void attach(GtkWidget* window, WebKitWebView* web_view);

    struct Widgets;  // shared with window reads that workers ask for

private:
    static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                               gpointer self);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);

    bridge::Bridge& bridge_;
    WebKitUserContentManager* content_;
    std::shared_ptr<Widgets> widgets_;
    std::shared_ptr<bridge::Session> session_;
    gulong message_handler_ = 0;
};

}  // namespace talvo::platform
