#pragma once

#include "bridge/channel.hpp"
#include "bridge/resource_table.hpp"

#include <functional>
#include <memory>
#include <string>

namespace talvo::bridge {

// What the window and web-view getters report, read by the platform layer on its own thread.
struct WindowSnapshot {
    std::string title;
    double scale_factor = 1.0;
    int inner_x = 0, inner_y = 0, outer_x = 0, outer_y = 0;
    int inner_width = 0, inner_height = 0, outer_width = 0, outer_height = 0;
    int webview_x = 0, webview_y = 0, webview_width = 0, webview_height = 0;
    bool fullscreen = false, minimized = false, maximized = false, focused = false;
    bool decorated = true, resizable = true, visible = true, always_on_top = false;
    std::string theme = "light";
};

using WindowSnapshotSource = std::function<WindowSnapshot()>;

// Loads a path of the page's own origin in a new web process, which the platform layer does on
// its own thread; the page asking for it ends with its process.
using NewProcessLoader = std::function<void(const std::string& path)>;

// The bridge's state for one window's web view: the page's resources and channels.
// Commands running on workers keep the session alive through a shared pointer.
class Session {
public:
    Session(std::string window_label, WindowSnapshotSource window_snapshot,
            NewProcessLoader load_in_new_process = nullptr);

    const std::string& window_label() const { return window_label_; }
    ResourceTable& resources() { return resources_; }
    const std::shared_ptr<ChannelHub>& channels() const { return channels_; }
    WindowSnapshot window_snapshot() const;
    // `path` is a path of the private origin ("/auth"); anything else is refused.
    void load_in_new_process(const std::string& path) const;

    // A new page replaced the old one: its resources and channel messages go with it.
    void page_changed();

private:
    std::string window_label_;
    WindowSnapshotSource window_snapshot_;
    NewProcessLoader load_in_new_process_;
    ResourceTable resources_;
    std::shared_ptr<ChannelHub> channels_ = std::make_shared<ChannelHub>();
};

}  // namespace talvo::bridge
