#pragma once
// The HTTP/1.1 front on Boost.Beast: asynchronous connections (thousands of idle ones cost
// little), Beast's own header, body and chunk limits, a bounded time for each request to
// arrive, and a pool of threads so one slow handler never stalls the other connections.
// Adds CORS for the client's origins and JSON error bodies. Surfaces register their routes on it.
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "http/message.h"
#include "settings/settings.h"

namespace talvo::http {

using Handler = std::function<void(const Request&, Response&)>;

// Limits of one request, from the settings.
struct RequestLimits {
    std::size_t max_header_bytes = 64 * 1024;
    // Routes match paths with std::regex, whose matcher recurses once per character.
    std::size_t max_target_bytes = 8 * 1024;
    std::size_t max_body_bytes = 16 * 1024 * 1024;
};

// A request read from raw bytes, or the status and message of why it cannot be served.
struct ParsedRequest {
    std::optional<Request> request;
    int status = 0;
    std::string message;
};

// Reads one complete request from `raw` with the server's parser and limits (used by tests and
// fuzzing; the server reads from sockets with the same parser and the same decoding).
ParsedRequest parse_request(std::string_view raw, const RequestLimits& limits);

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
    // Safe to call from any thread.
    void stop();

    bool origin_allowed(const std::string& origin) const;
    // Answers one parsed request (routing, CORS, errors); exposed for tests.
    Response answer(Request& request) const;

    struct Impl;

private:
    struct Route {
        std::string method;
        std::regex pattern;
        Handler handler;
    };

    const settings::Settings& settings_;
    std::vector<Route> routes_;
    std::vector<std::string> origins_;
    std::unique_ptr<Impl> impl_;
};

// An error body in the table interface's form.
Response error_response(int status, const std::string& code, const std::string& message);

}  // namespace talvo::http
