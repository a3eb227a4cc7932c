#include "bridge/session.hpp"

#include <stdexcept>

namespace talvo::bridge {

Session::Session(std::string window_label, WindowSnapshotSource window_snapshot)
    : window_label_(std::move(window_label)), window_snapshot_(std::move(window_snapshot)) {}

WindowSnapshot Session::window_snapshot() const {
    if (!window_snapshot_) throw std::runtime_error("the window " + window_label_ + " cannot be read");
    return window_snapshot_();
}

void Session::page_changed() {
    resources_.clear();
    channels_->reset();
}

}  // namespace talvo::bridge
