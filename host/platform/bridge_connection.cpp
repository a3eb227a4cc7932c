/*
 * Links the pages of a WebKitGTK view to the bridge. A page's message arrives as a signal on the
 * main thread and goes to the bridge with the page's address and the session; the answer, from
 * whichever thread, hops back to the main thread to be sent. The session in turn asks for the
 * window's state or a fresh view through jobs run on the main thread. Those jobs share the Widgets
 * record, whose null pointers tell a late job that the window or view is gone.
 */
#include "platform/bridge_connection.hpp"

#include <malloc.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>

#include "bridge/page_scripts.hpp"
#include "bridge/wire.hpp"
#include "private_origin.hpp"

namespace talvo::platform {

// Touched on the main thread. Held by shared_ptr so that a queued job can still test the pointers
// after the connection is destroyed; both are borrowed, and null means gone.
struct BridgeConnection::Widgets {
    GtkWidget* window = nullptr;
    WebKitWebView* web_view = nullptr;
};

namespace {

// Runs `job` on the main thread (at once when already there): GTK and WebKit are used only there.
void run_on_main(std::function<void()> job) {
    // The job may run after this function returns, so the callable is moved to the heap; the last
    // argument deletes it after the run, and G_SOURCE_REMOVE keeps it from repeating.
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        std::make_unique<std::function<void()>>(std::move(job)).release(),
        [](gpointer data) { std::unique_ptr<std::function<void()>>(static_cast<std::function<void()>*>(data)); });
}

// A reply of table rows runs to many megabytes, built on a worker thread's own heap; returned to
// the system once sent, so what a page read once is not held by the host for good.
constexpr std::size_t kLargeReply = std::size_t{1} << 20;

// A reply WebKit waits for; whoever holds the last reference lets it go on the main thread.
class PendingReply {
public:
    PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
        : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
    ~PendingReply() {
        // Captures the raw pointers rather than this, as the job may run after the object is gone.
        run_on_main([reply = reply_, context = context_] {
            webkit_script_message_reply_unref(reply);
            g_object_unref(context);
        });
    }
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;

    // Call on the main thread: it uses WebKit and JavaScriptCore directly.
    void send(const std::string& text) const {
        JSCValue* value = jsc_value_new_string(context_, text.c_str());
        webkit_script_message_reply_return_value(reply_, value);
        g_object_unref(value);
    }

private:
    WebKitScriptMessageReply* reply_;
    JSCContext* context_;
};

// GTK reports sizes in logical pixels and the snapshot carries them multiplied by the scale, so an
// 800 by 600 window at scale 2 gives 1600 by 1200.
bridge::WindowSnapshot read_window(GtkWidget* widget, WebKitWebView* web_view) {
    bridge::WindowSnapshot s;
    GtkWindow* window = GTK_WINDOW(widget);
    const char* title = gtk_window_get_title(window);
    s.title = title ? title : "";
    s.scale_factor = gtk_widget_get_scale_factor(widget);
    const int scale = gtk_widget_get_scale_factor(widget);
    GdkWindow* gdk = gtk_widget_get_window(widget);
    // No GdkWindow exists until the widget is realized; the outer frame, inner position and state
    // flags then keep the snapshot's defaults.
    if (gdk != nullptr) {
        gdk_window_get_origin(gdk, &s.inner_x, &s.inner_y);
        GdkRectangle frame{};
        gdk_window_get_frame_extents(gdk, &frame);
        s.outer_x = frame.x * scale;
        s.outer_y = frame.y * scale;
        s.outer_width = frame.width * scale;
        s.outer_height = frame.height * scale;
        s.inner_x *= scale;
        s.inner_y *= scale;
        const GdkWindowState state = gdk_window_get_state(gdk);
        s.fullscreen = state & GDK_WINDOW_STATE_FULLSCREEN;
        s.minimized = state & GDK_WINDOW_STATE_ICONIFIED;
        s.maximized = state & GDK_WINDOW_STATE_MAXIMIZED;
        s.always_on_top = state & GDK_WINDOW_STATE_ABOVE;
    }
    int width = 0, height = 0;
    gtk_window_get_size(window, &width, &height);
    s.inner_width = width * scale;
    s.inner_height = height * scale;
    s.focused = gtk_window_is_active(window);
    s.decorated = gtk_window_get_decorated(window);
    s.resizable = gtk_window_get_resizable(window);
    s.visible = gtk_widget_get_visible(widget);
    GtkAllocation area{};
    gtk_widget_get_allocation(GTK_WIDGET(web_view), &area);
    s.webview_x = area.x * scale;
    s.webview_y = area.y * scale;
    s.webview_width = area.width * scale;
    s.webview_height = area.height * scale;
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    s.theme = dark ? "dark" : "light";
    return s;
}

}  // namespace

BridgeConnection::BridgeConnection(bridge::Bridge& bridge, WebKitUserContentManager* content, std::string label)
    : bridge_(bridge), content_(content), widgets_(std::make_shared<Widgets>()) {
    // Workers ask the main thread for the window's state and wait a bounded time, so a
    // closing program never leaves them stuck.
    session_ = std::make_shared<bridge::Session>(
        std::move(label),
        [widgets = widgets_] {
            // Shared between the worker and the job, so a job that runs after the worker has given
            // up still has a promise to fulfil.
            auto answer = std::make_shared<std::promise<std::optional<bridge::WindowSnapshot>>>();
            auto result = answer->get_future();
            run_on_main([widgets, answer] {
                if (widgets->window == nullptr) return answer->set_value(std::nullopt);
                answer->set_value(read_window(widgets->window, widgets->web_view));
            });
            // When the caller is the main thread itself, the job has already run and this returns
            // at once instead of blocking the loop that would answer.
            if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
                throw std::runtime_error("the window did not answer");
            }
            auto snapshot = result.get();
            if (!snapshot) throw std::runtime_error("the window is closed");
            return *snapshot;
        },
        [this, widgets = widgets_](const std::string& path) {
            // The connection is alive as long as it serves a view (its destructor lets go of it, on
            // the same thread as this job).
            run_on_main([this, widgets, path] {
                if (widgets->web_view != nullptr) load_in_new_view(path);
            });
        });

    // Both scripts run only in the top frame of pages on the private origin; the relay lives in
    // the bridge's own script world, the page script in the page's.
    const std::string allowed = std::string(kPrivateOrigin) + "/*";
    const char* allow[] = {allowed.c_str(), nullptr};
    const std::string world(bridge::kScriptWorld);
    const std::string relay = bridge_.relay_script();
    const std::string page(bridge_.page_script());
    // The relay goes first so that it listens before the page can ask anything.
    WebKitUserScript* scripts[] = {
        webkit_user_script_new_for_world(relay.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world.c_str(), allow, nullptr),
        webkit_user_script_new(page.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr),
    };
    for (WebKitUserScript* script : scripts) {
        webkit_user_content_manager_add_script(content_, script);
        webkit_user_script_unref(script);
    }
    const std::string handler(bridge::kMessageHandler);
    // Connected before the handler is registered, so no message can arrive without a listener. The
    // raw this is why the destructor disconnects this id.
    message_handler_ = g_signal_connect(content_, ("script-message-with-reply-received::" + handler).c_str(),
                                        G_CALLBACK(on_message), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(content_, handler.c_str(), world.c_str());
}

// The content manager must outlive the connection, which takes no reference to it. Clearing window
// makes late snapshot jobs answer that the window is closed.
BridgeConnection::~BridgeConnection() {
    g_signal_handler_disconnect(content_, message_handler_);
    disconnect_view();
    widgets_->window = nullptr;
}

void BridgeConnection::attach(GtkWidget* window, WebKitWebView* web_view, ViewRenewal renew) {
    widgets_->window = window;
    renew_ = std::move(renew);
    connect_view(web_view);
}

void BridgeConnection::connect_view(WebKitWebView* web_view) {
    widgets_->web_view = web_view;
    g_signal_connect(web_view, "load-changed", G_CALLBACK(on_load_changed), this);
    // The raw Widgets pointer stays valid for this handler because disconnect_view() removes it
    // before the connection lets go of the record.
    g_signal_connect_swapped(web_view, "destroy", G_CALLBACK(+[](Widgets* widgets) {
                                 widgets->window = nullptr;
                                 widgets->web_view = nullptr;
                             }),
                             widgets_.get());
}

void BridgeConnection::disconnect_view() {
    if (widgets_->web_view == nullptr) return;
    // Two calls are needed because the handlers were connected with different data: load-changed
    // with this, destroy with the Widgets record.
    g_signal_handlers_disconnect_by_data(widgets_->web_view, this);
    g_signal_handlers_disconnect_by_data(widgets_->web_view, widgets_.get());
    widgets_->web_view = nullptr;
}

void BridgeConnection::load_in_new_view(const std::string& path) {
    // Detach before renewing: if the old view's destroy handler ran during the swap, it would
    // clear window as well, and later snapshots would report the window closed.
    disconnect_view();
    connect_view(renew_(std::string(kPrivateOrigin) + path));
    session_->page_changed();
}

gboolean BridgeConnection::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                      gpointer data) {
    auto& self = *static_cast<BridgeConnection*>(data);
    // Takes a reference so the reply outlives this handler; returning TRUE tells WebKit that it is
    // handled, even if the answer comes later.
    auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
    if (!jsc_value_is_string(value)) {
        pending->send(bridge::format_reply(bridge::Outcome::failure("malformed bridge message")));
        return TRUE;
    }
    char* text = jsc_value_to_string(value);
    const std::string message = text;
    g_free(text);
    // The origin is that of the page now shown; the relay runs on no other.
    const char* uri = self.widgets_->web_view ? webkit_web_view_get_uri(self.widgets_->web_view) : nullptr;
    self.bridge_.handle_message(message, uri ? uri : "", self.session_, [pending](std::string reply_text) {
        run_on_main([pending, reply_text = std::move(reply_text)]() mutable {
            pending->send(reply_text);
            if (reply_text.size() < kLargeReply) return;
            // Frees the text before trimming, since malloc_trim can give back only freed memory;
            // replies under 1048576 bytes have already returned.
            std::string().swap(reply_text);
            malloc_trim(0);
        });
    });
    return TRUE;
}

void BridgeConnection::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    // Commit is the point where the new page replaces the old one; at earlier load events the old
    // page is still current.
    if (event == WEBKIT_LOAD_COMMITTED) static_cast<BridgeConnection*>(data)->session_->page_changed();
}

}  // namespace talvo::platform
