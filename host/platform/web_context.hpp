#pragma once
// The web view's process context: the private origin, the per-user storage, and
// automation when the program was started by WebKitWebDriver.
#include <webkit2/webkit2.h>

#include <functional>

#include "app_folders.hpp"
#include "config/app_context.hpp"
#include "platform/gobject_ptr.hpp"

namespace talvo::platform {

// WebKitWebDriver starts the program with the address of its inspector server in
// this variable; automation is allowed only then.
bool started_by_webdriver();

class WebContext {
public:
    // `context` must outlive this object.
    WebContext(const AppContext& context, const AppFolders& folders);
    ~WebContext();
    WebContext(const WebContext&) = delete;
    WebContext& operator=(const WebContext&) = delete;

    WebKitWebContext* get() const { return context_.get(); }
    bool automation_allowed() const { return automation_allowed_; }

    // Answers the automation session's request for a web view.
    void set_automation_view(std::function<WebKitWebView*()> view) { automation_view_ = std::move(view); }

private:
    static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
    static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer self);

    const AppContext& app_;
    GObjectPtr<WebKitWebContext> context_;
    bool automation_allowed_ = false;
    std::function<WebKitWebView*()> automation_view_;
};

}  // namespace talvo::platform
