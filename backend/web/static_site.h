#pragma once
// The web deployment's files: the client build, with its document served for every client
// route so that addresses such as /verify/<code> or /parent-signup?invite=… open the app.
#include <filesystem>

#include "http/server.h"

namespace talvo::web {

// Registers GET for every path not claimed by the backend's own surfaces. Register last.
void registerStaticSite(http::Server& server, const std::filesystem::path& root);

}  // namespace talvo::web
