#include "rest/table_routes.h"

namespace talvo::rest {

void registerTableRoutes(http::Server& server, TableService& tables, auth::AuthService& auth) {
    http::Handler handler = [&tables, &auth](const httplib::Request& req, httplib::Response& res) {
        TableResponse response;
        try {
            policy::Caller caller = auth.caller(req.get_header_value("apikey"), req.get_header_value("Authorization"));
            TableRequest request;
            request.method = req.method;
            request.table = req.matches[1];
            for (const auto& [k, v] : req.params) request.params.emplace(k, v);
            request.body = req.body;
            request.accept = req.get_header_value("Accept");
            request.prefer = http::headerValues(req, "Prefer");
            request.range = req.get_header_value("Range");
            request.profile = req.has_header("Accept-Profile") ? req.get_header_value("Accept-Profile")
                                                               : req.get_header_value("Content-Profile");
            response = tables.handle(caller, request);
        } catch (const auth::CallerError& e) {
            response.status = 401;
            response.headers["WWW-Authenticate"] = "Bearer error=\"invalid_token\"";
            response.body = e.noKey ? errorBody("PGRST301", e.what(), "", "Send the public client key in the apikey header.")
                                    : errorBody(e.expired ? "PGRST303" : "PGRST301", e.what(), "", "");
        }
        res.status = response.status;
        for (const auto& [k, v] : response.headers)
            if (k != "Content-Type") res.set_header(k, v);
        if (!response.body.empty()) {
            auto type = response.headers.count("Content-Type") ? response.headers["Content-Type"] : "application/json; charset=utf-8";
            res.set_content(response.body, type);
        }
    };
    const std::string path = R"(/rest/v1/([A-Za-z0-9_]+))";
    for (const char* method : {"GET", "POST", "PATCH", "DELETE"}) server.route(method, path, handler);
}

}  // namespace talvo::rest
