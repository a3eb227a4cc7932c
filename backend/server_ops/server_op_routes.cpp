/*
 * Answers operation calls over HTTP: the id in the path selects the operation, the attempt is
 * counted, the caller is worked out, and then the body is decoded and the operation run. Results
 * and failures both leave through reply, with the type of the exception choosing the status. The
 * route keeps references to the operations, the auth service and the limiter, so all three must
 * outlive it.
 */
#include "server_ops/server_op_routes.h"

#include <iostream>
#include <map>

#include "auth/passwords.h"
#include "http/api_headers.h"
#include "server_ops/seroval.h"

namespace talvo::server_ops {

namespace {

void reply(http::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_header("x-tss-serialized", "true");
    res.set_content(body, "application/json");
    http::mark_api_reply(res);
}

// The kind of attempt an operation counts as. Every operation open to anonymous callers is
// limited: sign-ups and code checks by their own kind, any other one as an anonymous write.
std::string limit_of(const ServerOperations::Operation& op) {
    // The keys must equal Operation::name exactly. A listed name is limited whether or not it
    // needs a user; an unlisted anonymous one falls back to the general kind below.
    static const std::map<std::string, std::string> kinds = {
        {"signupTeacher", "sign_up"},
        {"signupStudent", "sign_up"},
        {"signupParent", "sign_up"},
        {"previewTeacherInvite", "invite_preview"},
        {"previewStudentInvite", "invite_preview"},
        {"previewParentInvite", "invite_preview"},
        {"redeemParentInvite", "invite_preview"},
    };
    if (auto it = kinds.find(op.name); it != kinds.end()) return it->second;
    // An empty kind tells the route handler to skip the limiter.
    return op.needs_user ? "" : "anonymous_write";
}

}  // namespace

void register_server_operation_routes(http::Server& server, ServerOperations& operations, auth::AuthService& auth,
                                      limits::RateLimiter& limiter) {
    server.route("POST", R"(/_serverFn/([0-9a-f]{64}))",
                 [&operations, &auth, &limiter](const http::Request& req, http::Response& res) {
                     const ServerOperations::Operation* op = operations.find(req.matches[1]);
                     if (!op) return reply(res, 404, encode_error("This server operation does not exist"));
                     try {
                         // Counted before the token and the body are looked at, so attempts that
                         // fail on either of them count as well.
                         if (std::string kind = limit_of(*op); !kind.empty()) limiter.require(kind, req.remote_address);
                         OperationCaller caller;
                         std::string authorization = req.header("Authorization");
                         if (!authorization.empty()) {
                             try {
                                 policy::Caller c = auth.caller("", authorization);
                                 if (c.signed_in) caller.user = c;
                             } catch (const auth::CallerError&) {
                                 // A refused token stops just the operations that need a user; the
                                 // others go on as an anonymous call.
                                 if (op->needs_user)
                                     throw OperationError("Your session has expired. Please sign in again.", 401);
                             }
                         }
                         if (op->needs_user && !caller.user)
                             throw OperationError("You need to be signed in to do this.", 401);
                         nlohmann::json result = op->run(caller, decode_request_data(req.body));
                         // The result is encoded before reply touches the response, so a failure
                         // while encoding can still become a 500 below.
                         reply(res, 200, encode_result(result));
                     } catch (const limits::TooManyAttempts& e) {
                         reply(res, 429, encode_error(e.what()));
                         res.set_header("Retry-After", std::to_string(e.retry_after));
                     } catch (const auth::HashingBusy& e) {
                         reply(res, 503, encode_error(e.what()));
                         res.set_header("Retry-After", "1");
                     } catch (const OperationError& e) {
                         reply(res, e.status, encode_error(e.what()));
                     } catch (const SerovalError& e) {
                         reply(res, 400, encode_error(e.what()));
                     } catch (const std::exception& e) {
                         // Handlers are tried in order, so this general one must stay last. The
                         // details go to the log, and the page gets a fixed text.
                         std::cerr << "server operation " << op->name << " failed: " << e.what() << std::endl;
                         reply(res, 500, encode_error("Something went wrong on the server. Please try again."));
                     }
                 });
}

}  // namespace talvo::server_ops
