/*
 * Maps the HTTP auth endpoints onto AuthService calls. Each route passes through wrap(), which
 * checks the API key, then the rate limit, then runs the work and turns the known exceptions into
 * JSON error replies. The lambdas only pull parameters, headers and the body out of the request;
 * the rules about accounts and sessions sit in the service. Successful replies leave through
 * send() and failures through send_error(), and both set the same version header and mark the
 * reply.
 */
#include "auth/auth_routes.h"

#include "auth/passwords.h"
#include "http/api_headers.h"
#include "http/json_body.h"

namespace talvo::auth {

using json = nlohmann::json;

namespace {

void send(http::Response& res, const AuthReply& reply) {
    res.status = reply.status;
    res.set_header("X-Supabase-Api-Version", "2024-01-01");
    if (!reply.location.empty()) res.set_header("Location", reply.location);
    if (!reply.body.empty()) res.set_content(reply.body, "application/json");
    http::mark_api_reply(res);
}

// The extra fields are copied last, so an error can add to the three standard ones, as the weak
// password error does, or replace them.
void send_error(http::Response& res, const AuthError& e) {
    json body = {{"code", e.code}, {"error_code", e.code}, {"msg", e.what()}};
    for (const auto& [k, v] : e.extra.items()) body[k] = v;
    res.status = e.status;
    res.set_header("X-Supabase-Api-Version", "2024-01-01");
    res.set_content(body.dump(), "application/json");
    http::mark_api_reply(res);
}

// An empty body becomes {} so that the service can name the field it misses. JSON that is valid
// but not an object passes through here, and the service methods reject it.
json parse_body(const http::Request& req) {
    if (req.body.empty()) return json::object();
    json body = http::parse_json_body(req.body);
    if (body.is_discarded()) throw AuthError(400, "bad_json", "Could not parse request body as JSON");
    return body;
}

// Every call but the e-mail link (opened in a browser) must carry a key this backend issued.
void require_key(AuthService& service, const http::Request& req) {
    // With an empty authorization, caller() has to verify the apikey itself. Its result is
    // dropped; a missing, forged or expired key gives the same 401.
    try {
        service.caller(req.header("apikey"), "");
    } catch (const CallerError&) {
        throw AuthError(401, "no_api_key", "No valid API key found in request");
    }
}

// `limit` names the kind of attempt the call counts as (empty: not limited), from the request.
using LimitOf = std::function<std::string(const http::Request&)>;

// The handler keeps references to the service and the limiter, so both must outlive the routes.
// The key is checked first, so a call without a valid one does not reach the limiter. The body is
// parsed inside `work`, after the limiter, so a malformed sign-in still counts as an attempt.
// Exceptions of other types pass on to the server.
http::Handler wrap(AuthService& service, limits::RateLimiter& limiter, bool needs_key, LimitOf limit,
                   std::function<AuthReply(const http::Request&)> work) {
    return [&service, &limiter, needs_key, limit = std::move(limit), work = std::move(work)](const http::Request& req,
                                                                                             http::Response& res) {
        try {
            if (needs_key) require_key(service, req);
            if (std::string kind = limit ? limit(req) : ""; !kind.empty()) limiter.require(kind, req.remote_address);
            send(res, work(req));
        } catch (const AuthError& e) {
            send_error(res, e);
        } catch (const limits::TooManyAttempts& e) {
            send_error(res, AuthError(429, "over_request_rate_limit", e.what()));
            res.set_header("Retry-After", std::to_string(e.retry_after));
        } catch (const HashingBusy& e) {
            send_error(res, AuthError(503, "server_busy", e.what()));
            res.set_header("Retry-After", "1");
        }
    };
}

LimitOf always(const char* kind) {
    return [kind](const http::Request&) { return std::string(kind); };
}

}  // namespace

void register_routes(http::Server& server, AuthService& service, limits::RateLimiter& limiter) {
    auto bearer = [](const http::Request& req) { return req.header("Authorization"); };
    server.route("POST", "/auth/v1/signup",
                 wrap(service, limiter, true, always("sign_up"), [&service](const http::Request& req) {
                     return service.signup(parse_body(req), req.param("redirect_to"));
                 }));
    // Refreshing a session is not a guess; signing in with a password is.
    auto sign_in_grant = [](const http::Request& req) {
        // Only the exact refresh_token grant is exempt; a missing or unknown grant type counts as
        // a sign-in.
        return req.param("grant_type") == "refresh_token" ? std::string() : std::string("sign_in");
    };
    server.route("POST", "/auth/v1/token",
                 wrap(service, limiter, true, sign_in_grant, [&service](const http::Request& req) {
                     return service.token(req.param("grant_type"), parse_body(req));
                 }));
    server.route("GET", "/auth/v1/user",
                 wrap(service, limiter, true, nullptr,
                      [&service, bearer](const http::Request& req) { return service.get_user(bearer(req)); }));
    // A new password is hashed, which is slow on purpose: changing it is limited like a sign-in.
    auto password_change = [](const http::Request& req) {
        // The body is parsed here a first time just to choose the limit. Broken JSON is not an
        // object, so it gets no limit here and parse_body() reports it afterwards.
        json body = http::parse_json_body(req.body);
        return body.is_object() && body.contains("password") ? std::string("password_change") : std::string();
    };
    server.route("PUT", "/auth/v1/user",
                 wrap(service, limiter, true, password_change, [&service, bearer](const http::Request& req) {
                     return service.update_user(bearer(req), parse_body(req));
                 }));
    server.route("POST", "/auth/v1/recover",
                 wrap(service, limiter, true, always("recovery"), [&service](const http::Request& req) {
                     return service.recover(parse_body(req), req.param("redirect_to"));
                 }));
    // The token in the query is the credential here, and verify_link() reports a bad one by
    // redirecting instead of throwing AuthError.
    server.route("GET", "/auth/v1/verify", wrap(service, limiter, false, nullptr, [&service](const http::Request& req) {
                     return service.verify_link(req.param("token"), req.param("type"), req.param("redirect_to"));
                 }));
    server.route("POST", "/auth/v1/verify", wrap(service, limiter, true, nullptr, [&service](const http::Request& req) {
                     return service.verify_otp(parse_body(req));
                 }));
    server.route("POST", "/auth/v1/logout",
                 wrap(service, limiter, true, nullptr, [&service, bearer](const http::Request& req) {
                     // A missing scope becomes global, and logout() treats every value except
                     // local and others the same way.
                     return service.logout(bearer(req), req.has_param("scope") ? req.param("scope") : "global");
                 }));
}

}  // namespace talvo::auth
