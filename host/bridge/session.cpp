/*
 * Holds what the bridge knows of one window: two callbacks into the platform layer, and the page's
 * resources and channels, which are emptied when the page changes.
 */
#include "bridge/session.hpp"

#include <stdexcept>

namespace talvo::bridge {

Session::Session(std::string window_label, WindowSnapshotSource window_snapshot, NewProcessLoader load_in_new_process)
    : window_label_(std::move(window_label)),
      window_snapshot_(std::move(window_snapshot)),
      load_in_new_process_(std::move(load_in_new_process)) {}

WindowSnapshot Session::window_snapshot() const {
    // The callbacks may be empty; checking first gives the page a message that names the window.
    if (!window_snapshot_) throw std::runtime_error("the window " + window_label_ + " cannot be read");
    return window_snapshot_();
}

void Session::load_in_new_process(const std::string& path) const {
    // A path, never an address: the page is loaded from the private origin only.
    if (!path.starts_with('/')) throw std::runtime_error("not a path of this application: " + path);
    if (!load_in_new_process_) throw std::runtime_error("the window " + window_label_ + " cannot load a page");
    load_in_new_process_(path);
}

void Session::page_changed() {
    resources_.clear();
    // The hub is reset in place, not replaced, because senders were created on this same object.
    channels_->reset();
}

}  // namespace talvo::bridge
