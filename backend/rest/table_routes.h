#pragma once
#include "auth/auth_service.h"
#include "http/server.h"
#include "rest/table_service.h"

namespace talvo::rest {

// Registers `/rest/v1/<table>` on the server; `auth` resolves the caller of each request.
void register_table_routes(http::Server& server, TableService& tables, auth::AuthService& auth);

}  // namespace talvo::rest
