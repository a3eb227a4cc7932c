#pragma once
#include "auth/auth_service.h"
#include "http/server.h"
#include "limits/rate_limiter.h"
#include "rpc/procedures.h"

namespace talvo::rpc {

// Registers `POST /rest/v1/rpc/<name>` on the server. Procedures that check a guessable code
// count against `limiter`.
void register_rpc_routes(http::Server& server, Procedures& procedures, auth::AuthService& auth,
                         limits::RateLimiter& limiter);

}  // namespace talvo::rpc
