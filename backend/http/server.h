#pragma once
// The HTTP front: one cpp-httplib server on the configured address, with CORS for the client's
// origins, a body-size limit and JSON error bodies. Surfaces register their routes on it.
#include <httplib.h>

#include <functional>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace talvo::http {

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

class Server {
public:
    explicit Server(const settings::Settings& settings);

    // `method` is GET (HEAD follows it), POST, PUT, PATCH or DELETE; `pattern` is a regular
    // expression the whole path must match.
    void route(const std::string& method, const std::string& pattern, Handler handler);
    // Binds the listening socket and returns the port (useful when the setting is port 0).
    int bind();
    void run();
    void stop();

    bool originAllowed(const std::string& origin) const;

private:
    const settings::Settings& settings_;
    httplib::Server server_;
    std::vector<std::string> origins_;
};

// Every value of a header, joined by ", " (several Prefer headers become one list).
std::string headerValues(const httplib::Request& req, const std::string& name);

}  // namespace talvo::http
