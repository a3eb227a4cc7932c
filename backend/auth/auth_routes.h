#pragma once
#include "auth/auth_service.h"
#include "http/server.h"
#include "limits/rate_limiter.h"

namespace talvo::auth {

// Registers `/auth/v1/…` on the server.
void register_routes(http::Server& server, AuthService& service, limits::RateLimiter& limiter);

}  // namespace talvo::auth
