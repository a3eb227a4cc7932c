/*
 * Serves HTTP connections with Boost.Beast and passes each decoded request to the first route that
 * fits its path and method. bind must come before run, which serves on a pool of threads until
 * stop closes the acceptor and the open connections. Each Session goes round on its own strand:
 * wait, header, body, handler, reply, then wait again or close. Impl's mutex guards the tables of
 * sessions and idle connections, which decide when accepting pauses and which connection gives
 * way.
 */
#include "http/server.h"
#include "http/request_log.h"
#include "text/text.h"

#include <sys/resource.h>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

namespace talvo::http {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = net::ip::tcp;
using BeastRequest = bhttp::request<bhttp::string_body>;
using BeastResponse = bhttp::response<bhttp::string_body>;

namespace {

using text::lower;

// http://localhost:<any port> and http://127.0.0.1:<any port>: local development servers.
bool is_loopback_origin(const std::string& origin) {
    // After the prefix an origin must either end or go on with a colon and at least one digit, so
    // a longer host name that merely begins with "localhost" does not match.
    for (const char* prefix : {"http://localhost", "http://127.0.0.1", "http://[::1]"}) {
        std::string p = prefix;
        if (origin == p) return true;
        if (origin.rfind(p + ":", 0) == 0 && origin.size() > p.size() + 1 &&
            origin.find_first_not_of("0123456789", p.size() + 1) == std::string::npos)
            return true;
    }
    return false;
}

// A browser shows a page from another origin only a few basic reply headers unless the others are
// named in this list.
constexpr const char* kExposed =
    "Content-Range, Content-Location, Content-Profile, Location, Preference-Applied, X-Supabase-Api-Version";

// The reply to a request that could not be read, from the parser's error; 0 = close silently
// (the peer left, or sent nothing within the time allowed).
int status_for_read_error(const beast::error_code& ec) {
    if (ec == bhttp::error::body_limit) return 413;
    if (ec == bhttp::error::header_limit) return 431;
    if (ec == bhttp::error::end_of_stream || ec == beast::error::timeout || ec == net::error::operation_aborted ||
        ec == net::error::eof || ec == net::error::connection_reset || ec == bhttp::error::partial_message)
        return 0;
    // Beast's parser errors share one category, and bad_target is just a sample used to obtain it.
    // The limits and end_of_stream belong to that category too, so they have to be tested before
    // this line.
    if (&ec.category() == &bhttp::make_error_code(bhttp::error::bad_target).category()) return 400;
    return 0;
}

std::string message_for_status(int status) {
    switch (status) {
        case 413:
            return "Request body too large";
        case 414:
            return "Request URI is too long";
        case 431:
            return "Request headers are too large";
        default:
            return "Malformed request";
    }
}

// The handlers' view of a request Beast has read, or why it is refused.
ParsedRequest decode_request(BeastRequest& in, const RequestLimits& limits) {
    ParsedRequest out;
    std::string_view target(in.target().data(), in.target().size());
    // Checked on the raw target, before any work is spent on decoding it.
    if (target.size() > limits.max_target_bytes) {
        out.status = 414;
        out.message = message_for_status(414);
        return out;
    }
    Request req;
    req.method = std::string(in.method_string());
    auto q = target.find('?');
    // A '+' stays a plus sign in the path, while parse_query_string turns it into a space.
    req.path = percent_decode(std::string(target.substr(0, q)), false);
    if (q != std::string_view::npos) req.params = parse_query_string(std::string(target.substr(q + 1)));
    // Tested after decoding, because an escape such as %FF becomes a bad byte only then.
    bool utf8 = valid_utf8(req.path);
    for (const auto& [k, v] : req.params) utf8 = utf8 && valid_utf8(k) && valid_utf8(v);
    if (!utf8) {
        out.status = 400;
        out.message = "The request address is not valid UTF-8";
        return out;
    }
    // emplace keeps repeated headers as separate entries, which header_values can join later.
    for (const auto& field : in) req.headers.emplace(std::string(field.name_string()), std::string(field.value()));
    req.body = std::move(in.body());
    out.request = std::move(req);
    return out;
}

// The address per-client limits count by: an IPv6 client by its /64 network, since one machine
// commonly holds a whole /64.
std::string client_key(net::ip::address address) {
    // An IPv4 client on an IPv6 socket shows up as a mapped address. All mapped addresses share
    // their first 64 bits, so without this step every IPv4 client would be counted as one.
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
    if (!address.is_v6()) return address.to_string();
    auto bytes = address.to_v6().to_bytes();
    // Clears the last 8 of the 16 bytes, leaving the 64-bit network part.
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return net::ip::address_v6(bytes).to_string() + "/64";
}

// The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
bool header_safe(const std::string& text) { return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos; }

// The reply on the wire. A header that would split the reply is a fault of ours: the reply
// becomes a 500 instead.
std::shared_ptr<BeastResponse> to_beast(Response res, bool head, bool keep_alive) {
    for (const auto& [k, v] : res.headers) {
        if (!header_safe(k) || !header_safe(v)) {
            std::cerr << "refusing to send header " << k << " with a line break" << std::endl;
            res = error_response(500, "PGRST500", "Internal server error");
            // The loop walks the headers of the reply that was just replaced, so it must not take
            // another step.
            break;
        }
    }
    auto out = std::make_shared<BeastResponse>();
    out->version(11);
    // Beast writes the standard reason phrase for the status.
    out->result(static_cast<unsigned>(res.status));
    // insert adds a field where set would replace it, so a header given several times is sent
    // several times.
    for (const auto& [k, v] : res.headers) out->insert(k, v);
    out->keep_alive(keep_alive);
    // These statuses carry no body, so neither a body nor a length is set.
    bool bodyless = res.status == 204 || res.status == 304 || res.status < 200;
    if (bodyless) return out;
    if (head) {
        // A HEAD reply states the length the GET reply would have, but leaves the body out.
        out->content_length(res.body.size());
        return out;
    }
    out->body() = std::move(res.body);
    // Works out Content-Length from the body, so the body must be in place first.
    out->prepare_payload();
    return out;
}

}  // namespace

Response error_response(int status, const std::string& code, const std::string& message) {
    Response r;
    r.status = status;
    // The replace handler substitutes invalid UTF-8 in the message; the default handler would
    // throw while the error reply is being built.
    r.set_content(nlohmann::json{{"code", code}, {"message", message}, {"details", nullptr}, {"hint", nullptr}}.dump(
                      -1, ' ', false, nlohmann::json::error_handler_t::replace),
                  "application/json");
    return r;
}

// Runs a request held in memory through the same limits and the same decoding as one read from a
// connection.
ParsedRequest parse_request(std::string_view raw, const RequestLimits& limits) {
    bhttp::request_parser<bhttp::string_body> parser;
    parser.header_limit(static_cast<std::uint32_t>(limits.max_header_bytes));
    parser.body_limit(limits.max_body_bytes);
    // Lets a single put run on from the header into the body when both are in the buffer.
    parser.eager(true);
    beast::error_code ec;
    while (!raw.empty() && !parser.is_done()) {
        std::size_t used = parser.put(net::buffer(raw.data(), raw.size()), ec);
        if (ec == bhttp::error::need_more) {
            ec = {};
            // need_more with nothing consumed means another pass would make no progress, so the
            // loop ends instead of spinning.
            if (used == 0) break;
        }
        if (ec) break;
        raw.remove_prefix(used);
    }
    ParsedRequest out;
    if (ec || !parser.is_done()) {
        out.status = ec ? status_for_read_error(ec) : 0;
        // With no connection to close silently, a parse error that maps to 0 is reported as 400.
        // Status 0 is left for input that simply ended too early.
        if (ec && out.status == 0) out.status = 400;
        out.message = out.status ? message_for_status(out.status) : "The request is incomplete";
        return out;
    }
    BeastRequest message = parser.release();
    return decode_request(message, limits);
}

// The running server: the listening socket, the connections and the threads.
struct Server::Impl {
    class Session;

    // Headers may take 64 KiB and the target 8 KiB; the body limit comes from the settings. The
    // acceptor has its own strand, so accepting, resuming and closing it never overlap.
    Impl(Server& owner, const settings::Settings& s)
        : server(owner),
          settings(s),
          limits{64 * 1024, 8 * 1024, s.max_body_bytes},
          log(s.request_log, s.data_dir),
          acceptor(net::make_strand(io)) {}

    void accept();
    void session_started(const std::shared_ptr<Session>& session);
    void session_ended(Session* session);
    void mark_idle(Session* session, bool idle);
    void resume_accept();
    // Makes room for a new connection by closing the longest-idle one; false when none is idle.
    bool evict_idle();

    Server& server;
    const settings::Settings& settings;
    RequestLimits limits;
    RequestLog log;
    // Set by bind before the first accept and only read afterwards.
    std::size_t max_connections = 0;

    // Declared before the sockets: connections still queued when the server is destroyed
    // unregister themselves here.
    std::mutex mutex;  // guards the members up to `io`
    bool stopping = false;
    // True while no accept is pending because the server is full. The first caller of
    // resume_accept clears it.
    bool accept_paused = false;
    // The weak pointers let a session end on its own. The raw key lets the destructor find its
    // entry when the weak pointer has already expired.
    std::map<Session*, std::weak_ptr<Session>> sessions;
    struct Idle {
        Session* session;
        std::chrono::steady_clock::time_point since;
    };
    std::map<unsigned long long, Idle> idle_since;  // idle connections, oldest first
    // Leads from a session to its key in idle_since. The two maps must change together.
    std::map<Session*, unsigned long long> idle_key;
    unsigned long long idle_counter = 0;

    net::io_context io;
    tcp::acceptor acceptor;
    net::steady_timer accept_retry{acceptor.get_executor()};
};

// One connection. Each pending operation holds a shared pointer to the session, so it lives until
// a callback ends without starting another operation. The callbacks run on the socket's strand, so
// its fields need no lock.
class Server::Impl::Session : public std::enable_shared_from_this<Server::Impl::Session> {
public:
    Session(Impl& server, tcp::socket socket) : server_(server), stream_(std::move(socket)) {}
    ~Session() { server_.session_ended(this); }

    // Kept apart from the constructor because shared_from_this works only once a shared_ptr owns
    // the session.
    void start() {
        beast::error_code ec;
        stream_.socket().set_option(tcp::no_delay(true), ec);
        auto endpoint = stream_.socket().remote_endpoint(ec);
        // If the peer has already gone, the address cannot be read and remote_ stays empty.
        if (!ec) remote_ = client_key(endpoint.address());
        wait_for_request();
    }

    // Runs on the connection's strand.
    void close() {
        // Closing the socket makes pending operations finish with an error, and their callbacks
        // then let go of the session. Errors are ignored, so closing twice does no harm.
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
        stream_.socket().close(ec);
    }

    net::any_io_executor executor() { return stream_.get_executor(); }

private:
    // Between requests the connection is idle: it may wait a while, and is the first to go
    // when the server is full.
    void wait_for_request() {
        // A client may send its next request without waiting for the reply. Those bytes are
        // already in the buffer, and a read from the socket could wait for data that never comes.
        if (buffer_.size() > 0) return read_header();
        server_.mark_idle(this, true);
        stream_.expires_after(std::chrono::seconds(server_.settings.idle_timeout_seconds));
        // Reads the first bytes without a parser, so the idle time covers the wait and the request
        // time starts only when something arrives.
        stream_.async_read_some(buffer_.prepare(4096),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->server_.mark_idle(self.get(), false);
                                    if (ec) return self->close();
                                    self->buffer_.commit(n);
                                    self->read_header();
                                });
    }

    // The request line and headers must arrive within the request time, however they trickle.
    void read_header() {
        arrived();
        // A Beast parser reads a single message, so each request gets a new one with its limits
        // set again.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.limits.max_header_bytes));
        parser_->body_limit(server_.limits.max_body_bytes);
        stream_.expires_after(std::chrono::seconds(server_.settings.request_timeout_seconds));
        bhttp::async_read_header(stream_, buffer_, *parser_,
                                 [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                     if (ec) return self->refuse(status_for_read_error(ec));
                                     const auto& header = self->parser_->get();
                                     // Copied now for the log line, because dispatch takes the
                                     // message out of the parser before the reply is written.
                                     self->method_ = std::string(header.method_string());
                                     self->target_ = std::string(header.target());
                                     if (self->parser_->get().target().size() > self->server_.limits.max_target_bytes)
                                         return self->refuse(414);
                                     // Such a client holds its body back until it is told to go
                                     // on. If the message is already complete, there is nothing to
                                     // ask for.
                                     if (beast::iequals(self->parser_->get()[bhttp::field::expect], "100-continue") &&
                                         !self->parser_->is_done())
                                         return self->send_continue();
                                     self->read_body();
                                 });
    }

    void send_continue() {
        // The callback holds the reply as well, since the message has to outlive the asynchronous
        // write.
        auto reply = std::make_shared<bhttp::response<bhttp::empty_body>>(bhttp::status::continue_, 11);
        bhttp::async_write(stream_, *reply, [self = shared_from_this(), reply](beast::error_code ec, std::size_t) {
            if (ec) return self->close();
            self->read_body();
        });
    }

    void read_body() {
        // Requests without a body, or with one that is already complete, go straight to the
        // handler.
        if (parser_->is_done()) return dispatch();
        stream_.expires_after(std::chrono::seconds(server_.settings.body_timeout_seconds));
        bhttp::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->refuse(status_for_read_error(ec));
            self->dispatch();
        });
    }

    // The handler runs here, on one of the server's threads: it may block on the database while
    // the other threads keep serving the other connections.
    void dispatch() {
        // The handler may run longer than any socket deadline, so the timer is off until send sets
        // a new one.
        stream_.expires_never();
        BeastRequest message = parser_->release();
        bool keep_alive = message.keep_alive();
        // Kept for to_beast: answer treats HEAD as GET, and the body is dropped only when the
        // reply is built.
        head_ = message.method() == bhttp::verb::head;
        ParsedRequest parsed = decode_request(message, server_.limits);
        if (!parsed.request) return refuse(parsed.status, parsed.message);
        parsed.request->remote_address = remote_;
        send(server_.server.answer(*parsed.request), keep_alive);
    }

    void send(Response res, bool keep_alive) {
        {
            std::lock_guard<std::mutex> lock(server_.mutex);
            // During shutdown a finished reply is still written, but the connection takes no
            // further request.
            if (server_.stopping) keep_alive = false;
        }
        auto reply = to_beast(std::move(res), head_, keep_alive);
        stream_.expires_after(std::chrono::seconds(server_.settings.body_timeout_seconds));
        bhttp::async_write(stream_, *reply,
                           [self = shared_from_this(), reply, keep_alive](beast::error_code ec, std::size_t) {
                               // Logged before the error check, so a request whose reply could not
                               // be delivered still gets its line.
                               self->log(*reply);
                               if (ec || !keep_alive) return self->finish(ec);
                               self->wait_for_request();
                           });
    }

    // A request that cannot be served gets its error reply, then the connection closes.
    void refuse(int status, const std::string& message = {}) {
        if (status == 0) return close();
        // After a failed header read this still holds the previous request's value, which could
        // suppress the error body.
        head_ = false;
        send(error_response(status, status == 413 ? "PGRST413" : "PGRST000",
                            message.empty() ? message_for_status(status) : message),
             false);
    }

    // After the last reply, read what the peer is still sending for a short while before
    // closing, so it receives the reply instead of a reset connection.
    void finish(beast::error_code ec) {
        if (ec) return close();
        // Closes the sending side only: the peer sees the end of the reply while its remaining
        // bytes can still be read.
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        drain(0);
    }

    void drain(std::size_t drained) {
        // The two seconds start afresh with each read, so this total is what ends a peer that
        // keeps sending.
        if (drained > server_.limits.max_body_bytes) return close();
        stream_.expires_after(std::chrono::seconds(2));
        buffer_.clear();
        stream_.async_read_some(buffer_.prepare(65536),
                                [self = shared_from_this(), drained](beast::error_code ec, std::size_t n) {
                                    if (ec) return self->close();
                                    self->drain(drained + n);
                                });
    }

    // A request starts when its first bytes are read; its method and target follow with its header.
    void arrived() {
        // Wall time gives the log its timestamp and the steady clock measures the duration, which
        // a clock adjustment must not distort. The method and target are reset so that a request
        // with an unreadable header is not logged under the previous one's name.
        arrived_ = std::chrono::system_clock::now();
        started_ = std::chrono::steady_clock::now();
        method_ = "-";
        target_ = "-";
    }

    // The reply has been written (or the peer has gone): one line for the request log.
    void log(const BeastResponse& reply) {
        auto elapsed = std::chrono::steady_clock::now() - started_;
        // The size is that of the body actually sent, so a HEAD reply counts 0 bytes.
        server_.log.write({arrived_, method_, target_, static_cast<int>(reply.result_int()),
                           std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(),
                           reply.body().size()});
    }

    Impl& server_;
    beast::tcp_stream stream_;
    // Outlives a single request: bytes read past the end of one message are the start of the next.
    beast::flat_buffer buffer_;
    std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
    std::string remote_;
    bool head_ = false;
    std::chrono::system_clock::time_point arrived_;
    std::chrono::steady_clock::time_point started_;
    std::string method_ = "-";
    std::string target_ = "-";
};

// Keeps at most one accept pending. Each completion starts the next one or pauses until
// resume_accept.
void Server::Impl::accept() {
    acceptor.async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || !acceptor.is_open()) return;
        if (!ec) {
            auto session = std::make_shared<Session>(*this, std::move(socket));
            session_started(session);
            // start takes the mutex through mark_idle, so it has to run before the lock below;
            // std::mutex cannot be locked twice by one thread.
            session->start();
        }
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping) return;
        // When full, new connections wait in the listening queue until a connection ends or
        // one has been idle long enough to be closed.
        if (sessions.size() >= max_connections && !evict_idle()) {
            accept_paused = true;
            // A second way out of the pause besides session_ended, because a connection that
            // merely grows old enough to be evicted raises no event.
            accept_retry.expires_after(std::chrono::milliseconds(250));
            accept_retry.async_wait([this](beast::error_code ec) {
                if (!ec) resume_accept();
            });
            return;
        }
        // This may run accept at once with the mutex still held. That works because accept takes
        // no lock and Asio never calls the completion callback from inside async_accept.
        net::dispatch(acceptor.get_executor(), [this] { accept(); });
    });
}

void Server::Impl::session_started(const std::shared_ptr<Session>& session) {
    std::lock_guard<std::mutex> lock(mutex);
    sessions.emplace(session.get(), session);
}

void Server::Impl::session_ended(Session* session) {
    std::lock_guard<std::mutex> lock(mutex);
    sessions.erase(session);
    if (auto it = idle_key.find(session); it != idle_key.end()) {
        idle_since.erase(it->second);
        idle_key.erase(it);
    }
    // Posted instead of called: resume_accept locks the mutex held here and belongs on the
    // acceptor's strand.
    if (accept_paused && !stopping) net::post(acceptor.get_executor(), [this] { resume_accept(); });
}

void Server::Impl::resume_accept() {
    // Runs on the acceptor's strand.
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The retry timer and several ending sessions may all arrive here. The first clears the
        // flag and the rest return, so a second accept is never started.
        if (!accept_paused || stopping) return;
        accept_paused = false;
    }
    accept_retry.cancel();
    accept();
}

// Records when a session becomes idle, or removes it when its wait ends. A session that evict_idle
// has already taken out is not found, and nothing happens.
void Server::Impl::mark_idle(Session* session, bool idle) {
    std::lock_guard<std::mutex> lock(mutex);
    if (idle) {
        // The counter only grows, so key order is the order of becoming idle. If A waits as 1 and
        // B as 2, and A comes back after a request as 3, B is now the oldest.
        idle_key[session] = ++idle_counter;
        idle_since[idle_counter] = {session, std::chrono::steady_clock::now()};
    } else if (auto it = idle_key.find(session); it != idle_key.end()) {
        idle_since.erase(it->second);
        idle_key.erase(it);
    }
}

bool Server::Impl::evict_idle() {
    // Called with the mutex held.
    // A connection counts as idle after a second without a request: one accepted a moment ago
    // may have its request waiting to be read.
    const auto settled = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    // The first entry has waited longest, so if it has not settled, none of the others has.
    while (!idle_since.empty() && idle_since.begin()->second.since <= settled) {
        Session* oldest = idle_since.begin()->second.session;
        idle_since.erase(idle_since.begin());
        idle_key.erase(oldest);
        // A session may be at the end of its life, with its destructor waiting for this mutex. Its
        // weak pointer no longer locks, and the next oldest is tried.
        auto found = sessions.find(oldest);
        if (found == sessions.end()) continue;
        if (auto session = found->second.lock()) {
            // A session's socket may be touched only on its own strand. The session still counts
            // in the table until it is destroyed, so room appears slightly after this returns
            // true.
            net::post(session->executor(), [session] { session->close(); });
            return true;
        }
    }
    return false;
}

Server::Server(const settings::Settings& settings) : settings_(settings) {
    for (const auto& o : settings.client_origins) origins_.push_back(lower(o));
    if (!settings.site_url.empty()) {
        std::string site = lower(settings.site_url);
        auto scheme = site.find("://");
        // Keeps the scheme and host and cuts the path. The search starts after "://", or its own
        // slashes would end the match: with "https" the mark is at 5 and the search begins at 8.
        origins_.push_back(site.substr(0, site.find('/', scheme == std::string::npos ? 0 : scheme + 3)));
    }
}

// Defined here because destroying impl_ needs the complete Impl type.
Server::~Server() = default;

// Compares whole origins in lower case, so scheme, host and port must all agree with a configured
// one. Loopback origins pass without being configured.
bool Server::origin_allowed(const std::string& origin) const {
    std::string o = lower(origin);
    if (is_loopback_origin(o)) return true;
    for (const auto& allowed : origins_)
        if (allowed == o) return true;
    return false;
}

// Routes are tried in the order they were added. Add them all before run, since the serving
// threads read the list without a lock. A malformed pattern throws here, at registration.
void Server::route(const std::string& method, const std::string& pattern, Handler handler) {
    routes_.push_back({method, std::regex(pattern), std::move(handler)});
}

Response Server::answer(Request& req) const {
    Response res;
    std::string origin = req.header("Origin");
    // A request from another origin is still served, but without these headers the browser keeps
    // the reply from the page.
    bool cors = !origin.empty() && origin_allowed(origin);
    // Preflight requests are answered here and never reach a route.
    if (req.method == "OPTIONS") {
        res.status = 204;
        if (cors) {
            res.set_header("Access-Control-Allow-Methods", "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS");
            std::string requested = req.header("Access-Control-Request-Headers");
            res.set_header("Access-Control-Allow-Headers",
                           requested.empty()
                               ? "apikey, authorization, content-type, prefer, accept-profile, content-profile, "
                                 "x-client-info, x-upsert, x-supabase-api-version, range"
                               : requested);
            res.set_header("Access-Control-Max-Age", "86400");
        }
    } else {
        const std::string method = req.method == "HEAD" ? "GET" : req.method;
        // Separates a known path with the wrong method, answered 405, from an unknown path,
        // answered 404.
        bool path_known = false;
        const Route* match = nullptr;
        std::smatch groups;
        for (const auto& r : routes_) {
            if (!std::regex_match(req.path, groups, r.pattern)) continue;
            path_known = true;
            if (r.method == method) {
                match = &r;
                // Stopping here also keeps groups intact, which the next regex_match would
                // overwrite.
                break;
            }
        }
        if (!match) {
            res = path_known ? error_response(405, "PGRST117", "Unsupported HTTP method: " + req.method)
                             : error_response(404, "PGRST125", "Invalid path specified in request URL");
        } else {
            // The groups point into req.path, so they are copied as strings for the handler.
            for (const auto& g : groups) req.matches.push_back(g.str());
            try {
                match->handler(req, res);
            } catch (const std::exception& e) {
                std::cerr << "error serving " << req.method << " " << req.path << ": " << e.what() << std::endl;
                // Replaces whatever the handler had filled in. The exception's text goes to stderr
                // only, not to the client.
                res = error_response(500, "PGRST500", "Internal server error");
            }
        }
    }
    // Added after routing, so error replies carry the headers too and a page can read why its
    // request failed.
    if (cors) {
        res.set_header("Access-Control-Allow-Origin", origin);
        // The reply names one origin, so a cache must not hand it to a page from another.
        res.set_header("Vary", "Origin");
        res.set_header("Access-Control-Expose-Headers", kExposed);
    }
    return res;
}

// Opens the listening socket and returns the real port, which matters when the configured port is
// 0 and the system picks one.
int Server::bind() {
    impl_ = std::make_unique<Impl>(*this, settings_);
    // Each connection is a descriptor: allow as many as the system lets this process have.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        // A process may raise its soft limit up to the hard one. The limit is read back afterwards
        // because the change can be refused.
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::getrlimit(RLIMIT_NOFILE, &files);
    }
    // Leaves 128 descriptors for everything that is not a connection: a limit of 1024 allows 896
    // connections. A limit of 256 or less, or one that could not be read, gives 128.
    std::size_t descriptors = files.rlim_cur > 256 ? static_cast<std::size_t>(files.rlim_cur) - 128 : 128;
    impl_->max_connections = std::min(settings_.max_connections, descriptors);

    tcp::resolver resolver(impl_->io);
    beast::error_code ec;
    auto found = resolver.resolve(settings_.host, std::to_string(settings_.port),
                                  tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec || found.empty()) throw std::runtime_error("cannot resolve listening address " + settings_.host);
    tcp::endpoint endpoint = found.begin()->endpoint();
    auto& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // Lets a restarted server bind while old connections on the port are still winding down. In
    // this chain the first failure skips the remaining steps and is reported at the end.
    if (!ec) acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) throw std::runtime_error("cannot listen on " + settings_.host + ":" + std::to_string(settings_.port));
    return acceptor.local_endpoint().port();
}

void Server::run() {
    if (!impl_) throw std::logic_error("Server::run before bind");
    // Queued before the threads start, because io_context::run returns at once when it has no
    // work.
    net::dispatch(impl_->acceptor.get_executor(), [this] { impl_->accept(); });
    // Handlers block on the database, so several threads serve the connections.
    const unsigned count = std::max(8u, 2 * std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread is one of the pool. It comes back from its own run
    // once the server has stopped and no work is left.
    for (unsigned i = 1; i < count; ++i) threads.emplace_back([this] { impl_->io.run(); });
    impl_->io.run();
    for (auto& t : threads) t.join();
}

void Server::stop() {
    if (!impl_) return;
    // Declared outside the locked block on purpose. If the last reference to a session were
    // dropped under the lock, its destructor would call session_ended and wait for the same mutex
    // forever.
    std::vector<std::shared_ptr<Impl::Session>> open;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->stopping) return;
        impl_->stopping = true;
        for (auto& [_, weak] : impl_->sessions)
            if (auto s = weak.lock()) open.push_back(std::move(s));
    }
    // The acceptor is closed on its own strand, and the pending accept then ends with
    // operation_aborted.
    net::post(impl_->acceptor.get_executor(), [this] {
        beast::error_code ec;
        impl_->acceptor.close(ec);
    });
    // Each close waits its turn on the session's strand, so a handler that is already running
    // finishes first.
    for (auto& session : open) net::post(session->executor(), [session] { session->close(); });
}

}  // namespace talvo::http
