#pragma once
#include "auth/auth_service.h"
#include "http/server.h"
#include "storage/storage_service.h"

namespace talvo::storage {

// Registers `/storage/v1/object/…` on the server, in the form storage-js sends.
void register_storage_routes(http::Server& server, StorageService& storage, auth::AuthService& auth);

}  // namespace talvo::storage
