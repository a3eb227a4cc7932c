#include "http/server.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace talvo::http {

namespace {

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// http://localhost:<any port> and http://127.0.0.1:<any port>: local development servers.
bool isLoopbackOrigin(const std::string& origin) {
    for (const char* prefix : {"http://localhost", "http://127.0.0.1", "http://[::1]"}) {
        std::string p = prefix;
        if (origin == p) return true;
        if (origin.rfind(p + ":", 0) == 0 && origin.find_first_not_of("0123456789", p.size() + 1) == std::string::npos)
            return true;
    }
    return false;
}

const char* kExposed = "Content-Range, Content-Location, Content-Profile, Location, Preference-Applied, X-Supabase-Api-Version";

}  // namespace

std::string headerValues(const httplib::Request& req, const std::string& name) {
    std::string out;
    auto range = req.headers.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) out += (out.empty() ? "" : ", ") + it->second;
    return out;
}

Server::Server(const settings::Settings& settings) : settings_(settings) {
    for (const auto& o : settings.clientOrigins) origins_.push_back(lower(o));
    if (!settings.siteUrl.empty()) {
        std::string site = lower(settings.siteUrl);
        auto end = site.find('/', site.find("://") == std::string::npos ? 0 : site.find("://") + 3);
        origins_.push_back(site.substr(0, end));
    }
    server_.set_payload_max_length(settings.maxBodyBytes);
    // Headers and body go out in separate writes; without this each reply waits for a delayed ACK.
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_max_count(1000);
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        std::string origin = req.get_header_value("Origin");
        if (!origin.empty() && originAllowed(origin)) {
            res.set_header("Access-Control-Allow-Origin", origin);
            res.set_header("Vary", "Origin");
            res.set_header("Access-Control-Expose-Headers", kExposed);
            if (req.method == "OPTIONS") {
                res.set_header("Access-Control-Allow-Methods", "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS");
                std::string requested = req.get_header_value("Access-Control-Request-Headers");
                res.set_header("Access-Control-Allow-Headers",
                               requested.empty() ? "apikey, authorization, content-type, prefer, accept-profile, "
                                                   "content-profile, x-client-info, x-upsert, x-supabase-api-version, range"
                                                 : requested);
                res.set_header("Access-Control-Max-Age", "86400");
            }
        }
        if (req.method == "OPTIONS") {
            res.status = 204;
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        nlohmann::json body;
        if (res.status == 413)
            body = {{"code", "PGRST413"}, {"message", "Request body too large"}, {"details", nullptr}, {"hint", nullptr}};
        else if (res.status == 404)
            body = {{"code", "PGRST125"}, {"message", "Invalid path specified in request URL"}, {"details", nullptr}, {"hint", nullptr}};
        else
            body = {{"code", std::to_string(res.status)}, {"message", "Request refused"},
                    {"details", nullptr}, {"hint", nullptr}};
        res.set_content(body.dump(), "application/json");
    });
    server_.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        std::cerr << "error serving " << req.method << " " << req.path << ": " << what << std::endl;
        res.status = 500;
        res.set_content(nlohmann::json{{"code", "PGRST500"}, {"message", "Internal server error"}, {"details", nullptr},
                                       {"hint", nullptr}}
                            .dump(),
                        "application/json");
    });
}

bool Server::originAllowed(const std::string& origin) const {
    std::string o = lower(origin);
    if (isLoopbackOrigin(o)) return true;
    for (const auto& allowed : origins_)
        if (allowed == o || allowed == "*") return true;
    return false;
}

void Server::route(const std::string& method, const std::string& pattern, Handler handler) {
    if (method == "GET") server_.Get(pattern, std::move(handler));
    else if (method == "POST") server_.Post(pattern, std::move(handler));
    else if (method == "PUT") server_.Put(pattern, std::move(handler));
    else if (method == "PATCH") server_.Patch(pattern, std::move(handler));
    else if (method == "DELETE") server_.Delete(pattern, std::move(handler));
    else throw std::invalid_argument("unsupported method " + method);
}

int Server::bind() {
    int port = settings_.port == 0 ? server_.bind_to_any_port(settings_.host) : (server_.bind_to_port(settings_.host, settings_.port) ? settings_.port : -1);
    if (port < 0) throw std::runtime_error("cannot listen on " + settings_.host + ":" + std::to_string(settings_.port));
    return port;
}

void Server::run() { server_.listen_after_bind(); }

void Server::stop() { server_.stop(); }

}  // namespace talvo::http
