/*
 * Lets a test call a router command as if it were a plain function, and makes a session for the
 * main window.
 */
#pragma once

#include "bridge/router.hpp"

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>

namespace talvo::bridge::testing {

// Dispatches one request from the main window's private-origin page and waits for its outcome.
inline Outcome call(Router& router, std::shared_ptr<Session> session, std::string command, Json args = Json::object(),
                    grants::OriginKind origin = grants::OriginKind::Local) {
    // Shared with the reply callback, so a reply that comes after the timeout still finds a live
    // promise.
    auto done = std::make_shared<std::promise<Outcome>>();
    auto outcome = done->get_future();
    router.dispatch(Request{std::move(command), std::move(args), origin}, std::move(session),
                    [done](Outcome result) { done->set_value(std::move(result)); });
    // Turns a lost reply into a test failure instead of a hang.
    if (outcome.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        throw std::runtime_error("the command never replied");
    }
    return outcome.get();
}

inline std::shared_ptr<Session> main_session(WindowSnapshotSource snapshot = {}) {
    return std::make_shared<Session>("main", std::move(snapshot));
}

}  // namespace talvo::bridge::testing
