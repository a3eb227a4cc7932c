#pragma once
// The scripts and message handlers the shell installs into its pages. The shell's
// own handlers live in an isolated script world, reached from the page through
// scripts limited to the private origin's top frame.
#include <webkit2/webkit2.h>

#include <string>

#include "page_cookies.hpp"
#include "platform/gobject_ptr.hpp"

namespace talvo::platform {

inline constexpr const char* kShellWorld = "talvo-shell";

class PageScripts {
public:
    // `software_painting`: the web view draws without a GPU (see rendering_policy.hpp).
    PageScripts(PageCookies& cookies, bool software_painting);
    ~PageScripts();
    PageScripts(const PageScripts&) = delete;
    PageScripts& operator=(const PageScripts&) = delete;

    WebKitUserContentManager* content_manager() const { return manager_.get(); }

private:
    static void on_cookie_jar(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self);
    // Replaces the cookie script so that the next page start sees the current jar.
    void seed_cookie_script();

    PageCookies& cookies_;
    GObjectPtr<WebKitUserContentManager> manager_;
    WebKitUserScript* cookie_script_ = nullptr;  // owned by manager_ while installed
    gulong cookie_handler_ = 0;
};

}  // namespace talvo::platform
