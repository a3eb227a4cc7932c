#include "auth/auth_routes.h"

#include "http/json_body.h"

namespace talvo::auth {

using json = nlohmann::json;

namespace {

void send(http::Response& res, const AuthReply& reply) {
    res.status = reply.status;
    res.setHeader("X-Supabase-Api-Version", "2024-01-01");
    if (!reply.location.empty()) res.setHeader("Location", reply.location);
    if (!reply.body.empty()) res.setContent(reply.body, "application/json");
}

void sendError(http::Response& res, const AuthError& e) {
    json body = {{"code", e.code}, {"error_code", e.code}, {"msg", e.what()}};
    for (const auto& [k, v] : e.extra.items()) body[k] = v;
    res.status = e.status;
    res.setHeader("X-Supabase-Api-Version", "2024-01-01");
    res.setContent(body.dump(), "application/json");
}

json parseBody(const http::Request& req) {
    if (req.body.empty()) return json::object();
    json body = http::parseJsonBody(req.body);
    if (body.is_discarded()) throw AuthError(400, "bad_json", "Could not parse request body as JSON");
    return body;
}

// Every call but the e-mail link (opened in a browser) must carry a key this backend issued.
void requireKey(AuthService& service, const http::Request& req) {
    try {
        service.caller(req.header("apikey"), "");
    } catch (const CallerError&) {
        throw AuthError(401, "no_api_key", "No valid API key found in request");
    }
}

// `limit` names the kind of attempt the call counts as (empty: not limited), from the request.
using LimitOf = std::function<std::string(const http::Request&)>;

http::Handler wrap(AuthService& service, limits::RateLimiter& limiter, bool needsKey, LimitOf limit,
                   std::function<AuthReply(const http::Request&)> work) {
    return [&service, &limiter, needsKey, limit = std::move(limit), work = std::move(work)](const http::Request& req,
                                                                                           http::Response& res) {
        try {
            if (needsKey) requireKey(service, req);
            if (std::string kind = limit ? limit(req) : ""; !kind.empty()) limiter.require(kind, req.remoteAddress);
            send(res, work(req));
        } catch (const AuthError& e) {
            sendError(res, e);
        } catch (const limits::TooManyAttempts& e) {
            sendError(res, AuthError(429, "over_request_rate_limit", e.what()));
            res.setHeader("Retry-After", std::to_string(e.retryAfter));
        }
    };
}

LimitOf always(const char* kind) {
    return [kind](const http::Request&) { return std::string(kind); };
}

}  // namespace

void registerRoutes(http::Server& server, AuthService& service, limits::RateLimiter& limiter) {
    auto bearer = [](const http::Request& req) { return req.header("Authorization"); };
    server.route("POST", "/auth/v1/signup", wrap(service, limiter, true, always("sign_up"), [&service](const http::Request& req) {
                     return service.signup(parseBody(req), req.param("redirect_to"));
                 }));
    // Refreshing a session is not a guess; signing in with a password is.
    auto signInGrant = [](const http::Request& req) {
        return req.param("grant_type") == "refresh_token" ? std::string() : std::string("sign_in");
    };
    server.route("POST", "/auth/v1/token", wrap(service, limiter, true, signInGrant, [&service](const http::Request& req) {
                     return service.token(req.param("grant_type"), parseBody(req));
                 }));
    server.route("GET", "/auth/v1/user",
                 wrap(service, limiter, true, nullptr,
                      [&service, bearer](const http::Request& req) { return service.getUser(bearer(req)); }));
    server.route("PUT", "/auth/v1/user", wrap(service, limiter, true, nullptr, [&service, bearer](const http::Request& req) {
                     return service.updateUser(bearer(req), parseBody(req));
                 }));
    server.route("POST", "/auth/v1/recover", wrap(service, limiter, true, always("recovery"), [&service](const http::Request& req) {
                     return service.recover(parseBody(req), req.param("redirect_to"));
                 }));
    server.route("GET", "/auth/v1/verify", wrap(service, limiter, false, nullptr, [&service](const http::Request& req) {
                     return service.verifyLink(req.param("token"), req.param("type"),
                                               req.param("redirect_to"));
                 }));
    server.route("POST", "/auth/v1/verify",
                 wrap(service, limiter, true, nullptr,
                      [&service](const http::Request& req) { return service.verifyOtp(parseBody(req)); }));
    server.route("POST", "/auth/v1/logout", wrap(service, limiter, true, nullptr, [&service, bearer](const http::Request& req) {
                     return service.logout(bearer(req), req.hasParam("scope") ? req.param("scope") : "global");
                 }));
}

}  // namespace talvo::auth
