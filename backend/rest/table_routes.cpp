/*
 * Hands HTTP requests for a table path to the table service. The handler resolves the caller from
 * the headers, copies the request into a TableRequest and writes the service's answer back as the
 * HTTP reply. A caller that cannot be resolved gets a 401 here, while the service turns its own
 * API and SQL errors into replies.
 */
#include "rest/table_routes.h"

#include "http/api_headers.h"

namespace talvo::rest {

void register_table_routes(http::Server& server, TableService& tables, auth::AuthService& auth) {
    // The handler keeps references to both services, so they must outlive its registration on the
    // server.
    http::Handler handler = [&tables, &auth](const http::Request& req, http::Response& res) {
        TableResponse response;
        try {
            policy::Caller caller = auth.caller(req.header("apikey"), req.header("Authorization"));
            TableRequest request;
            request.method = req.method;
            request.table = req.matches[1];
            for (const auto& [k, v] : req.params) request.params.emplace(k, v);
            request.body = req.body;
            request.accept = req.header("Accept");
            request.prefer = req.header_values("Prefer");
            request.range = req.header("Range");
            request.profile =
                req.has_header("Accept-Profile") ? req.header("Accept-Profile") : req.header("Content-Profile");
            response = tables.handle(caller, request);
        } catch (const auth::CallerError& e) {
            response.status = 401;
            response.headers["WWW-Authenticate"] = "Bearer error=\"invalid_token\"";
            response.body =
                e.no_key ? error_body("PGRST301", e.what(), "", "Send the public client key in the apikey header.")
                         : error_body(e.expired ? "PGRST303" : "PGRST301", e.what(), "", "");
        }
        res.status = response.status;
        // The type goes out with set_content below, so a reply without a body carries none.
        for (const auto& [k, v] : response.headers)
            if (k != "Content-Type") res.set_header(k, v);
        if (!response.body.empty()) {
            auto type = response.headers.count("Content-Type") ? response.headers["Content-Type"]
                                                               : "application/json; charset=utf-8";
            res.set_content(response.body, type);
        }
        http::mark_api_reply(res);
    };
    // One path segment of letters, digits and underscores, which the handler reads as matches[1].
    const std::string path = R"(/rest/v1/([A-Za-z0-9_]+))";
    for (const char* method : {"GET", "POST", "PATCH", "DELETE"}) server.route(method, path, handler);
}

}  // namespace talvo::rest
