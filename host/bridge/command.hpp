#pragma once

#include "bridge/channel.hpp"
#include "bridge/session.hpp"
#include "config/grants/access_grants.hpp"

#include "bridge/json.hpp"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace talvo::bridge {

// One request of a page, as the bridge received it.
struct Request {
    std::string command;  // "plugin:<module>|<command>"
    Json args = Json::object();
    grants::OriginKind origin = grants::OriginKind::Remote;
};

// A command's answer: its JSON value, or the plain message the page's promise rejects with.
struct Outcome {
    bool ok = true;
    Json value;
    std::string error;

    static Outcome success(Json value) { return {true, std::move(value), {}}; }
    static Outcome failure(std::string message) { return {false, nullptr, std::move(message)}; }
};

using Reply = std::function<void(Outcome)>;

using ChannelSenders = std::map<std::string, std::shared_ptr<ChannelSender>, std::less<>>;

// What a handler sees of its call. The context holds a sender for every channel argument, so a
// page's channel ends with the call unless the handler keeps its sender.
class CommandContext {
public:
    CommandContext(const Json& args, std::shared_ptr<Session> session, ChannelSenders channels = {})
        : args_(args), session_(std::move(session)), channels_(std::move(channels)) {}

    const Json& args() const { return args_; }
    Session& session() const { return *session_; }

    // A required argument; a missing one fails with a message that names it.
    const Json& arg(std::string_view name) const;
    // A required argument read as T; a value of the wrong kind fails with a message naming it.
    template <typename T>
    T get(std::string_view name) const {
        const auto& value = arg(name);
        try {
            return value.get<T>();
        } catch (const nlohmann::json::exception&) {
            throw std::runtime_error("invalid type for argument `" + std::string(name) + "`");
        }
    }
    // The sender of a channel argument ("__CHANNEL__:<id>").
    std::shared_ptr<ChannelSender> channel(std::string_view name) const;

private:
    const Json& args_;
    std::shared_ptr<Session> session_;
    ChannelSenders channels_;
};

// A sender for every argument of the form "__CHANNEL__:<id>".
ChannelSenders open_channels(const Json& args, const Session& session);

// A command handler returns the result or throws; the exception's message is what the page sees.
using Handler = std::function<Json(CommandContext&)>;

}  // namespace talvo::bridge
