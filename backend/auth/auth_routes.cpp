#include "auth/auth_routes.h"

namespace talvo::auth {

using json = nlohmann::json;

namespace {

void send(httplib::Response& res, const AuthReply& reply) {
    res.status = reply.status;
    res.set_header("X-Supabase-Api-Version", "2024-01-01");
    if (!reply.location.empty()) res.set_header("Location", reply.location);
    if (!reply.body.empty()) res.set_content(reply.body, "application/json");
}

void sendError(httplib::Response& res, const AuthError& e) {
    json body = {{"code", e.code}, {"error_code", e.code}, {"msg", e.what()}};
    for (const auto& [k, v] : e.extra.items()) body[k] = v;
    res.status = e.status;
    res.set_header("X-Supabase-Api-Version", "2024-01-01");
    res.set_content(body.dump(), "application/json");
}

json parseBody(const httplib::Request& req) {
    if (req.body.empty()) return json::object();
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded()) throw AuthError(400, "bad_json", "Could not parse request body as JSON");
    return body;
}

// Every call but the e-mail link (opened in a browser) must carry a key this backend issued.
void requireKey(AuthService& service, const httplib::Request& req) {
    try {
        service.caller(req.get_header_value("apikey"), "");
    } catch (const CallerError&) {
        throw AuthError(401, "no_api_key", "No valid API key found in request");
    }
}

http::Handler wrap(AuthService& service, bool needsKey,
                   std::function<AuthReply(const httplib::Request&)> work) {
    return [&service, needsKey, work = std::move(work)](const httplib::Request& req, httplib::Response& res) {
        try {
            if (needsKey) requireKey(service, req);
            send(res, work(req));
        } catch (const AuthError& e) {
            sendError(res, e);
        }
    };
}

}  // namespace

void registerRoutes(http::Server& server, AuthService& service) {
    auto bearer = [](const httplib::Request& req) { return req.get_header_value("Authorization"); };
    server.route("POST", "/auth/v1/signup", wrap(service, true, [&service](const httplib::Request& req) {
                     return service.signup(parseBody(req), req.get_param_value("redirect_to"));
                 }));
    server.route("POST", "/auth/v1/token", wrap(service, true, [&service](const httplib::Request& req) {
                     return service.token(req.get_param_value("grant_type"), parseBody(req));
                 }));
    server.route("GET", "/auth/v1/user",
                 wrap(service, true, [&service, bearer](const httplib::Request& req) { return service.getUser(bearer(req)); }));
    server.route("PUT", "/auth/v1/user", wrap(service, true, [&service, bearer](const httplib::Request& req) {
                     return service.updateUser(bearer(req), parseBody(req));
                 }));
    server.route("POST", "/auth/v1/recover", wrap(service, true, [&service](const httplib::Request& req) {
                     return service.recover(parseBody(req), req.get_param_value("redirect_to"));
                 }));
    server.route("GET", "/auth/v1/verify", wrap(service, false, [&service](const httplib::Request& req) {
                     return service.verifyLink(req.get_param_value("token"), req.get_param_value("type"),
                                               req.get_param_value("redirect_to"));
                 }));
    server.route("POST", "/auth/v1/verify",
                 wrap(service, true, [&service](const httplib::Request& req) { return service.verifyOtp(parseBody(req)); }));
    server.route("POST", "/auth/v1/logout", wrap(service, true, [&service, bearer](const httplib::Request& req) {
                     return service.logout(bearer(req), req.has_param("scope") ? req.get_param_value("scope") : "global");
                 }));
}

}  // namespace talvo::auth
