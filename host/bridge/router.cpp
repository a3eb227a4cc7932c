/*
 * Takes a page's request from its command key to its reply. Dispatch opens the call's channels,
 * asks the grants, finds the handler by module and command, and posts a job to the worker pool
 * that runs it and replies. Refusals are answered at once on the calling thread, and channel
 * fetches go straight to the session's hub. The module map has no lock, so modules and handlers
 * must be added before requests are dispatched.
 */
#include "bridge/router.hpp"

#include <cstdint>
#include <exception>

namespace talvo::bridge {

ChannelSenders open_channels(const Json& args, const Session& session) {
    ChannelSenders senders;
    // Only an object has named arguments, so other JSON opens no channels.
    if (!args.is_object()) return senders;
    for (const auto& [name, value] : args.items()) {
        if (auto id = parse_channel_argument(value)) {
            senders.emplace(name, std::make_shared<ChannelSender>(session.channels(), *id));
        }
    }
    return senders;
}

// The reference points into the call's arguments and is valid only as long as they are.
const Json& CommandContext::arg(std::string_view name) const {
    if (!args_.is_object() || !args_.contains(name)) {
        throw std::runtime_error("missing required argument `" + std::string(name) + "`");
    }
    return args_.at(std::string(name));
}

std::shared_ptr<ChannelSender> CommandContext::channel(std::string_view name) const {
    auto sender = channels_.find(name);
    if (sender == channels_.end()) {
        throw std::runtime_error("argument `" + std::string(name) + "` is not a channel");
    }
    return sender->second;
}

// The first bar splits the key, so "plugin:sql|load|x" gives "sql" and "load|x". Both views point
// into the caller's text, which must outlive them.
std::pair<std::string_view, std::string_view> split_command_key(std::string_view key) {
    constexpr std::string_view prefix = "plugin:";
    if (!key.starts_with(prefix)) return {};
    key.remove_prefix(prefix.size());
    auto bar = key.find('|');
    if (bar == std::string_view::npos) return {};
    return {key.substr(0, bar), key.substr(bar + 1)};
}

Router::Router(const grants::AccessGrants& grants, WorkerPool& workers) : grants_(grants), workers_(workers) {}

// Starting a module again keeps the handlers it already has.
void Router::start_module(std::string_view module) { modules_.try_emplace(std::string(module)); }

void Router::add(std::string_view module, std::string_view command, Handler handler) {
    start_module(module);
    // Adding the same command twice replaces the earlier handler.
    modules_.find(module)->second.insert_or_assign(std::string(command), std::move(handler));
}

void Router::dispatch(Request request, std::shared_ptr<Session> session, Reply reply) {
    // Handled ahead of the grant lookup, so collecting messages needs no grant of its own.
    if (request.command == kChannelFetchCommand) return fetch_channel(request, *session, std::move(reply));

    // Made before any refusal so that refused calls end their channels too.
    auto senders = open_channels(request.args, *session);
    if (!grants::find_grant(grants_, request.command, session->window_label(), request.origin)) {
        return reply(Outcome::failure("Command " + request.command + " not allowed by ACL"));
    }
    // These views point into request.command, so the request must keep that string until the
    // lookups are done.
    auto [module_name, command_name] = split_command_key(request.command);
    auto module = modules_.find(module_name);
    // A key that does not split has an empty module name and normally ends here.
    if (module == modules_.end()) {
        return reply(Outcome::failure("plugin " + std::string(module_name) + " not found"));
    }
    auto handler = module->second.find(command_name);
    if (handler == module->second.end()) {
        return reply(Outcome::failure("Command " + request.command + " is not supported by this shell"));
    }

    // The job owns all it uses, since dispatch returns before it runs: the handler is copied, the
    // rest is moved in.
    workers_.post([run = handler->second, args = std::move(request.args), session = std::move(session),
                   senders = std::move(senders), reply = std::move(reply)]() mutable {
        // Declared outside the inner block so that it outlives the context and can be sent after
        // the call's channels are released.
        Outcome outcome;
        {
            CommandContext context(args, std::move(session), std::move(senders));
            try {
                outcome = Outcome::success(run(context));
            } catch (const std::exception& error) {
                outcome = Outcome::failure(error.what());
            }
        }  // the call's channels end here unless the handler kept them
        reply(std::move(outcome));
    });
}

void Router::fetch_channel(const Request& request, Session& session, Reply reply) {
    std::optional<std::uint32_t> id;
    if (request.args.is_object() && request.args.contains("id") && request.args["id"].is_number_integer()) {
        auto number = request.args["id"].get<std::int64_t>();
        // Checked in 64 bits before narrowing, so 4294967296 is refused rather than becoming 0.
        if (number >= 0 && number <= UINT32_MAX) id = static_cast<std::uint32_t>(number);
    }
    if (!id) return reply(Outcome::failure("invalid channel id"));
    session.channels()->fetch(*id,
                              [reply = std::move(reply)](Json batch) { reply(Outcome::success(std::move(batch))); });
}

}  // namespace talvo::bridge
