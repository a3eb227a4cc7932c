#pragma once
// Downloads go to the user's download folder; new-window requests for web addresses go to the
// system's default browser (no second web view is ever made).
#include <webkit2/webkit2.h>

namespace talvo::platform {

// Every download of the context is saved in the XDG download folder under a name that never
// overwrites an existing file.
void save_downloads_to_user_folder(WebKitWebContext* context);

// Pages' window.open and target=_blank hand http(s) addresses to the default browser; others are refused.
void open_new_windows_in_browser(WebKitWebView* view);

}  // namespace talvo::platform
