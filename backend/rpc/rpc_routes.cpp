/*
 * Runs a stored procedure over HTTP: the path of a POST names it, the JSON body holds its
 * arguments, and the result goes back as JSON. The handler resolves the caller, applies the rate
 * limit to code checks, parses the body and makes the call, in that order. Three kinds of
 * exception become error replies with a matching status.
 */
#include "rpc/rpc_routes.h"

#include "http/api_headers.h"
#include "http/json_body.h"
#include "rest/api_error.h"
#include "rest/table_service.h"

namespace talvo::rpc {

using json = nlohmann::json;

void register_rpc_routes(http::Server& server, Procedures& procedures, auth::AuthService& auth,
                         limits::RateLimiter& limiter) {
    // The lambda holds references, so the procedures, auth service and limiter must outlive the
    // route.
    server.route("POST", R"(/rest/v1/rpc/([A-Za-z0-9_]+))",
                 [&procedures, &auth, &limiter](const http::Request& req, http::Response& res) {
                     try {
                         policy::Caller caller = auth.caller(req.header("apikey"), req.header("Authorization"));
                         if (req.matches[1] == "verify_student_code")
                             limiter.require("verification", req.remote_address);
                         // A missing body counts as an empty argument object, so a procedure
                         // without arguments can be called with a bare POST.
                         json args = req.body.empty() ? json::object() : http::parse_json_body(req.body);
                         if (args.is_discarded()) throw rest::ApiError(400, "PGRST102", "Empty or invalid json");
                         res.set_content(procedures.call(caller, req.matches[1], args).dump(),
                                         "application/json; charset=utf-8");
                     } catch (const rest::ApiError& e) {
                         res.status = e.status;
                         res.set_content(rest::error_body(e.code, e.what(), e.details, e.hint),
                                         "application/json; charset=utf-8");
                     } catch (const limits::TooManyAttempts& e) {
                         res.status = 429;
                         res.set_header("Retry-After", std::to_string(e.retry_after));
                         res.set_content(rest::error_body("PGRST429", e.what(), "", ""),
                                         "application/json; charset=utf-8");
                     } catch (const auth::CallerError& e) {
                         res.status = 401;
                         res.set_content(rest::error_body(e.expired ? "PGRST303" : "PGRST301", e.what(), "", ""),
                                         "application/json; charset=utf-8");
                     }
                     // Placed after the catch blocks so that error replies are marked like
                     // results.
                     http::mark_api_reply(res);
                 });
}

}  // namespace talvo::rpc
