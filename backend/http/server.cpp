#include "http/server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

namespace talvo::http {

namespace {

constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
// Routes match paths with std::regex, whose matcher recurses once per character: a very long
// path would exhaust the worker's stack and end the process.
constexpr std::size_t kMaxTargetBytes = 8 * 1024;
constexpr std::size_t kMaxConnections = 512;
constexpr int kIdleSeconds = 5;

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    auto e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// http://localhost:<any port> and http://127.0.0.1:<any port>: local development servers.
bool isLoopbackOrigin(const std::string& origin) {
    for (const char* prefix : {"http://localhost", "http://127.0.0.1", "http://[::1]"}) {
        std::string p = prefix;
        if (origin == p) return true;
        if (origin.rfind(p + ":", 0) == 0 && origin.size() > p.size() + 1 &&
            origin.find_first_not_of("0123456789", p.size() + 1) == std::string::npos)
            return true;
    }
    return false;
}

const char* kExposed = "Content-Range, Content-Location, Content-Profile, Location, Preference-Applied, X-Supabase-Api-Version";

Response errorResponse(int status, const std::string& code, const std::string& message) {
    Response r;
    r.status = status;
    r.setContent(nlohmann::json{{"code", code}, {"message", message}, {"details", nullptr}, {"hint", nullptr}}.dump(),
                 "application/json");
    return r;
}

// Reads what the peer sent so far; false when the connection is over (closed, idle, stopped).
bool readMore(int fd, std::string& buffer) {
    char chunk[65536];
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
    return true;
}

bool sendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Why a request could not be read; the connection closes after the reply.
struct ReadFailure {
    int status;
    std::string message;
};

// Reads one request from the connection. Returns false when the peer is gone.
bool readRequest(int fd, std::string& buffer, Request& req, std::size_t maxBody, ReadFailure& failure) {
    std::size_t headerEnd;
    while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (buffer.size() > kMaxHeaderBytes) {
            failure = {431, "Request headers are too large"};
            return true;
        }
        if (!readMore(fd, buffer)) return false;
    }
    std::string head = buffer.substr(0, headerEnd);
    buffer.erase(0, headerEnd + 4);

    auto lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    auto sp1 = requestLine.find(' ');
    auto sp2 = requestLine.rfind(' ');
    if (sp1 == std::string::npos || sp2 == sp1 || requestLine.compare(sp2 + 1, 5, "HTTP/") != 0) {
        failure = {400, "Malformed request line"};
        return true;
    }
    req.method = requestLine.substr(0, sp1);
    std::string target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    if (target.size() > kMaxTargetBytes) {
        failure = {414, "Request URI is too long"};
        return true;
    }
    std::string version = requestLine.substr(sp2 + 1);
    auto q = target.find('?');
    req.path = percentDecode(target.substr(0, q), false);
    if (q != std::string::npos) req.params = parseQueryString(target.substr(q + 1));

    std::size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        auto end = head.find("\r\n", pos);
        std::string line = head.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? head.size() : end + 2;
        auto colon = line.find(':');
        if (colon == std::string::npos || colon == 0) {
            failure = {400, "Malformed header line"};
            return true;
        }
        req.headers.emplace(line.substr(0, colon), trim(line.substr(colon + 1)));
    }
    if (version == "HTTP/1.0" && lower(req.header("Connection")) != "keep-alive") req.headers.emplace("Connection", "close");

    bool chunked = lower(req.header("Transfer-Encoding")).find("chunked") != std::string::npos;
    std::size_t length = 0;
    if (!chunked && req.hasHeader("Content-Length")) {
        const std::string value = req.header("Content-Length");
        if (value.empty() || value.size() > 15 || value.find_first_not_of("0123456789") != std::string::npos) {
            failure = {400, "Malformed Content-Length"};
            return true;
        }
        length = std::stoull(value);
    }
    if (length > maxBody) {
        failure = {413, "Request body too large"};
        return true;
    }
    if ((length > 0 || chunked) && lower(req.header("Expect")) == "100-continue" && buffer.empty())
        sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");

    if (!chunked) {
        while (buffer.size() < length)
            if (!readMore(fd, buffer)) return false;
        req.body = buffer.substr(0, length);
        buffer.erase(0, length);
        return true;
    }
    while (true) {
        std::size_t sizeEnd;
        while ((sizeEnd = buffer.find("\r\n")) == std::string::npos)
            if (!readMore(fd, buffer)) return false;
        std::size_t size = 0;
        try {
            size = std::stoull(buffer.substr(0, sizeEnd), nullptr, 16);
        } catch (const std::logic_error&) {
            failure = {400, "Malformed chunk"};
            return true;
        }
        if (req.body.size() + size > maxBody) {
            failure = {413, "Request body too large"};
            return true;
        }
        while (buffer.size() < sizeEnd + 2 + size + 2)
            if (!readMore(fd, buffer)) return false;
        req.body.append(buffer, sizeEnd + 2, size);
        buffer.erase(0, sizeEnd + 2 + size + 2);
        if (size == 0) return true;  // trailers are not used by any client here
    }
}

std::string serialize(const Request& req, const Response& res, bool keepAlive) {
    std::string out = "HTTP/1.1 " + std::to_string(res.status) + " " + statusText(res.status) + "\r\n";
    for (const auto& [k, v] : res.headers) out += k + ": " + v + "\r\n";
    bool bodyless = res.status == 204 || res.status == 304 || res.status < 200;
    if (!bodyless) out += "Content-Length: " + std::to_string(res.body.size()) + "\r\n";
    if (!keepAlive) out += "Connection: close\r\n";
    out += "\r\n";
    if (!bodyless && req.method != "HEAD") out += res.body;
    return out;
}

}  // namespace

Server::Server(const settings::Settings& settings) : settings_(settings) {
    for (const auto& o : settings.clientOrigins) origins_.push_back(lower(o));
    if (!settings.siteUrl.empty()) {
        std::string site = lower(settings.siteUrl);
        auto scheme = site.find("://");
        origins_.push_back(site.substr(0, site.find('/', scheme == std::string::npos ? 0 : scheme + 3)));
    }
}

Server::~Server() {
    if (listenFd_ >= 0) ::close(listenFd_);
}

bool Server::originAllowed(const std::string& origin) const {
    std::string o = lower(origin);
    if (isLoopbackOrigin(o)) return true;
    for (const auto& allowed : origins_)
        if (allowed == o) return true;
    return false;
}

void Server::route(const std::string& method, const std::string& pattern, Handler handler) {
    routes_.push_back({method, std::regex(pattern), std::move(handler)});
}

Response Server::answer(Request& req) const {
    Response res;
    std::string origin = req.header("Origin");
    bool cors = !origin.empty() && originAllowed(origin);
    if (req.method == "OPTIONS") {
        res.status = 204;
        if (cors) {
            res.setHeader("Access-Control-Allow-Methods", "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS");
            std::string requested = req.header("Access-Control-Request-Headers");
            res.setHeader("Access-Control-Allow-Headers",
                          requested.empty() ? "apikey, authorization, content-type, prefer, accept-profile, content-profile, "
                                              "x-client-info, x-upsert, x-supabase-api-version, range"
                                            : requested);
            res.setHeader("Access-Control-Max-Age", "86400");
        }
    } else {
        const std::string method = req.method == "HEAD" ? "GET" : req.method;
        bool pathKnown = false;
        const Route* match = nullptr;
        std::smatch groups;
        for (const auto& r : routes_) {
            if (!std::regex_match(req.path, groups, r.pattern)) continue;
            pathKnown = true;
            if (r.method == method) {
                match = &r;
                break;
            }
        }
        if (!match) {
            res = pathKnown ? errorResponse(405, "PGRST117", "Unsupported HTTP method: " + req.method)
                            : errorResponse(404, "PGRST125", "Invalid path specified in request URL");
        } else {
            for (const auto& g : groups) req.matches.push_back(g.str());
            try {
                match->handler(req, res);
            } catch (const std::exception& e) {
                std::cerr << "error serving " << req.method << " " << req.path << ": " << e.what() << std::endl;
                res = errorResponse(500, "PGRST500", "Internal server error");
            }
        }
    }
    if (cors) {
        res.setHeader("Access-Control-Allow-Origin", origin);
        res.setHeader("Vary", "Origin");
        res.setHeader("Access-Control-Expose-Headers", kExposed);
    }
    return res;
}

int Server::bind() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string port = std::to_string(settings_.port);
    if (::getaddrinfo(settings_.host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
        throw std::runtime_error("cannot resolve listening address " + settings_.host);
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guard(found, ::freeaddrinfo);
    int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (fd < 0 || ::bind(fd, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd, 128) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("cannot listen on " + settings_.host + ":" + port);
    }
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    listenFd_ = fd;
    return bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                       : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

void Server::run() {
    while (!stopping_) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (stopping_) break;
            continue;
        }
        std::lock_guard<std::mutex> lock(connectionsMutex_);
        if (connections_.size() >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        connections_.insert(fd);
        std::thread([this, fd] { serveConnection(fd); }).detach();
    }
    std::unique_lock<std::mutex> lock(connectionsMutex_);
    connectionsDone_.wait(lock, [&] { return connections_.empty(); });
}

void Server::stop() {
    stopping_ = true;
    if (listenFd_ >= 0) ::shutdown(listenFd_, SHUT_RDWR);
    std::lock_guard<std::mutex> lock(connectionsMutex_);
    for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
}

void Server::serveConnection(int fd) {
    int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    timeval idle{kIdleSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
    std::string buffer;
    while (!stopping_) {
        Request req;
        ReadFailure failure{0, {}};
        if (!readRequest(fd, buffer, req, settings_.maxBodyBytes, failure)) break;
        if (failure.status) {
            Response res = errorResponse(failure.status, failure.status == 413 ? "PGRST413" : "PGRST000", failure.message);
            sendAll(fd, serialize(req, res, false));
            // Read what the peer is still sending before closing, so it receives the reply
            // instead of a reset connection.
            ::shutdown(fd, SHUT_WR);
            std::size_t drained = 0;
            while (drained < 4 * settings_.maxBodyBytes && readMore(fd, buffer)) {
                drained += buffer.size();
                buffer.clear();
            }
            break;
        }
        bool keepAlive = lower(req.header("Connection")) != "close";
        Response res = answer(req);
        if (!sendAll(fd, serialize(req, res, keepAlive)) || !keepAlive) break;
    }
    {
        // Leave the set before closing, so stop() never shuts down a reused descriptor.
        std::lock_guard<std::mutex> lock(connectionsMutex_);
        connections_.erase(fd);
        if (connections_.empty()) connectionsDone_.notify_all();
    }
    ::close(fd);
}

}  // namespace talvo::http
