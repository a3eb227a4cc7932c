#pragma once
// A small HTTP/1.1 server on POSIX sockets: keep-alive, Content-Length and chunked request
// bodies, a body-size limit, CORS for the client's origins and JSON error bodies. One thread
// per connection, which suits a local stand-in. Surfaces register their routes on it.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "http/message.h"
#include "settings/settings.h"

namespace talvo::http {

using Handler = std::function<void(const Request&, Response&)>;

class Server {
public:
    explicit Server(const settings::Settings& settings);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // `method` is GET (HEAD follows it), POST, PUT, PATCH or DELETE; `pattern` is a regular
    // expression the whole decoded path must match; its groups reach the handler in `matches`.
    void route(const std::string& method, const std::string& pattern, Handler handler);
    // Binds the listening socket and returns the port (useful when the setting is port 0).
    int bind();
    // Serves until stop(); returns once every connection is closed.
    void run();
    void stop();

    bool originAllowed(const std::string& origin) const;
    // Answers one parsed request (routing, CORS, errors); exposed for tests.
    Response answer(Request& request) const;

private:
    struct Route {
        std::string method;
        std::regex pattern;
        Handler handler;
    };
    void serveConnection(int fd);

    const settings::Settings& settings_;
    std::vector<Route> routes_;
    std::vector<std::string> origins_;
    int listenFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::mutex connectionsMutex_;
    std::condition_variable connectionsDone_;
    std::set<int> connections_;
};

}  // namespace talvo::http
