#include "server_ops/server_op_routes.h"

#include <iostream>
#include <map>

#include "server_ops/seroval.h"

namespace talvo::server_ops {

namespace {

void reply(http::Response& res, int status, const std::string& body) {
    res.status = status;
    res.setHeader("x-tss-serialized", "true");
    res.setHeader("Cache-Control", "no-store");
    res.setContent(body, "application/json");
}

// The kind of attempt an operation counts as. Every operation open to anonymous callers is
// limited: sign-ups and code checks by their own kind, any other one as an anonymous write.
std::string limitOf(const ServerOperations::Operation& op) {
    static const std::map<std::string, std::string> kinds = {
        {"signupTeacher", "sign_up"},          {"signupStudent", "sign_up"},
        {"signupParent", "sign_up"},           {"previewTeacherInvite", "invite_preview"},
        {"previewStudentInvite", "invite_preview"}, {"previewParentInvite", "invite_preview"},
        {"redeemParentInvite", "invite_preview"},
    };
    if (auto it = kinds.find(op.name); it != kinds.end()) return it->second;
    return op.needsUser ? "" : "anonymous_write";
}

}  // namespace

void registerServerOperationRoutes(http::Server& server, ServerOperations& operations, auth::AuthService& auth,
                                   limits::RateLimiter& limiter) {
    server.route("POST", R"(/_serverFn/([0-9a-f]{64}))", [&operations, &auth, &limiter](const http::Request& req,
                                                                                      http::Response& res) {
        const ServerOperations::Operation* op = operations.find(req.matches[1]);
        if (!op) return reply(res, 404, encodeError("This server operation does not exist"));
        try {
            if (std::string kind = limitOf(*op); !kind.empty()) limiter.require(kind, req.remoteAddress);
            OperationCaller caller;
            std::string authorization = req.header("Authorization");
            if (!authorization.empty()) {
                try {
                    policy::Caller c = auth.caller("", authorization);
                    if (c.signedIn) caller.user = c;
                } catch (const auth::CallerError&) {
                    if (op->needsUser) throw OperationError("Your session has expired. Please sign in again.", 401);
                }
            }
            if (op->needsUser && !caller.user) throw OperationError("You need to be signed in to do this.", 401);
            nlohmann::json result = op->run(caller, decodeRequestData(req.body));
            reply(res, 200, encodeResult(result));
        } catch (const limits::TooManyAttempts& e) {
            reply(res, 429, encodeError(e.what()));
            res.setHeader("Retry-After", std::to_string(e.retryAfter));
        } catch (const OperationError& e) {
            reply(res, e.status, encodeError(e.what()));
        } catch (const SerovalError& e) {
            reply(res, 400, encodeError(e.what()));
        } catch (const std::exception& e) {
            std::cerr << "server operation " << op->name << " failed: " << e.what() << std::endl;
            reply(res, 500, encodeError("Something went wrong on the server. Please try again."));
        }
    });
}

}  // namespace talvo::server_ops
