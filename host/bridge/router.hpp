#pragma once

#include "bridge/command.hpp"
#include "bridge/worker_pool.hpp"
#include "config/grants/access_grants.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace talvo::bridge {

// The bridge's own command through which a page collects its channel messages.
inline constexpr std::string_view kChannelFetchCommand = "plugin:__TALVO_CHANNEL__|fetch";

// Dispatches page requests to the started modules' handlers, after asking the access grants.
// Handlers run on the worker pool and reply from there.
class Router {
public:
    Router(const grants::AccessGrants& grants, WorkerPool& workers);

    // A module is started once it is named here; its commands without a handler answer that
    // this shell does not support them.
    void start_module(std::string_view module);
    void add(std::string_view module, std::string_view command, Handler handler);

    void dispatch(Request request, std::shared_ptr<Session> session, Reply reply);

private:
    void fetch_channel(const Request& request, Session& session, Reply reply);

    const grants::AccessGrants& grants_;
    WorkerPool& workers_;
    std::map<std::string, std::map<std::string, Handler, std::less<>>, std::less<>> modules_;
};

// "plugin:sql|load" → {"sql", "load"}; anything else → empty names.
std::pair<std::string_view, std::string_view> split_command_key(std::string_view key);

}  // namespace talvo::bridge
