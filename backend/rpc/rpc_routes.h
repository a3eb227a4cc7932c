#pragma once
#include "auth/auth_service.h"
#include "http/server.h"
#include "rpc/procedures.h"

namespace talvo::rpc {

// Registers `POST /rest/v1/rpc/<name>` on the server.
void registerRpcRoutes(http::Server& server, Procedures& procedures, auth::AuthService& auth);

}  // namespace talvo::rpc
