#include "platform/page_scripts.hpp"

#include <chrono>
#include <iostream>
#include <string>

#include "platform/page_scripts/page_script_sources.hpp"
#include "private_origin.hpp"

namespace talvo::platform {
namespace {

std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

const std::string& private_origin_pattern() {
    static const std::string pattern = std::string(kPrivateOrigin) + "/*";
    return pattern;
}

WebKitUserScript* top_frame_script(const std::string& source, const char* world) {
    const char* allow[] = {private_origin_pattern().c_str(), nullptr};
    return world == nullptr
               ? webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr)
               : webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, allow, nullptr);
}

// Drawn without a GPU, every blurred shadow is a blur of a layer of its own, painted on the page's
// thread: a page of cards, fields and buttons took 200 ms and more a frame. The page's root says how
// it is drawn so that its style sheet can draw such shadows crisp instead.
constexpr const char* kSoftwarePaintingScript = "document.documentElement.dataset.paint = 'software';";

void add_script(WebKitUserContentManager* manager, const std::string& source, const char* world) {
    WebKitUserScript* script = top_frame_script(source, world);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

}  // namespace

PageScripts::PageScripts(PageCookies& cookies, bool software_painting)
    : cookies_(cookies), manager_(adopt(webkit_user_content_manager_new())) {
    add_script(manager_.get(), kShellRelayScript, kShellWorld);
    if (software_painting) add_script(manager_.get(), kSoftwarePaintingScript, nullptr);

    cookie_handler_ =
        g_signal_connect(manager_.get(), "script-message-received::talvoCookies", G_CALLBACK(on_cookie_jar), this);
    webkit_user_content_manager_register_script_message_handler_in_world(manager_.get(), "talvoCookies", kShellWorld);
    seed_cookie_script();
    // The request bridge's page scripts and message handlers are installed here too.
}

PageScripts::~PageScripts() {
    g_signal_handler_disconnect(manager_.get(), cookie_handler_);
    if (cookie_script_ != nullptr) webkit_user_script_unref(cookie_script_);
}

void PageScripts::seed_cookie_script() {
    std::string source = kCookieJarScript;
    static constexpr std::string_view kPlaceholder = "__TALVO_COOKIE_JAR__";
    source.replace(source.find(kPlaceholder), kPlaceholder.size(), cookies_.jar_json(now_ms()));
    if (cookie_script_ != nullptr) {
        webkit_user_content_manager_remove_script(manager_.get(), cookie_script_);
        webkit_user_script_unref(cookie_script_);
    }
    cookie_script_ = top_frame_script(source, nullptr);
    webkit_user_content_manager_add_script(manager_.get(), cookie_script_);
}

void PageScripts::on_cookie_jar(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer data) {
    auto& self = *static_cast<PageScripts*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(message);
    if (!jsc_value_is_string(value)) return;
    char* text = jsc_value_to_string(value);
    const std::string jar = text;
    g_free(text);
    try {
        self.cookies_.replace(jar, now_ms());
        self.seed_cookie_script();
    } catch (const std::exception& e) {
        // The page keeps its own copy; only persistence failed.
        std::cerr << "talvo-lumenfold: cookies not kept: " << e.what() << '\n';
    }
}

}  // namespace talvo::platform
