#pragma once
#include "auth/auth_service.h"
#include "http/server.h"
#include "limits/rate_limiter.h"
#include "server_ops/operations.h"

namespace talvo::server_ops {

// Registers `POST /_serverFn/<id>`: arguments in seroval's JSON form, replies marked
// `x-tss-serialized` holding {result} or, with a failing status, {error}.
// Operations open to anonymous callers count against `limiter`.
void register_server_operation_routes(http::Server& server, ServerOperations& operations, auth::AuthService& auth,
                                      limits::RateLimiter& limiter);

}  // namespace talvo::server_ops
