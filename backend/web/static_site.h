#pragma once
// The web deployment's files: the client build, with its document served for every client
// route so that addresses such as /verify/<code> or /parent-signup?invite=… open the app.
#include <filesystem>
#include <string>

#include "http/server.h"

namespace talvo::web {

// Registers GET for every path not claimed by the backend's own surfaces. Register last.
// Documents carry a content security policy allowing connections to `backendUrl`.
void register_static_site(http::Server& server, const std::filesystem::path& root, const std::string& backend_url);

// The policy for one HTML document: scripts from this origin and the document's own inline
// scripts (by hash), styles from this origin (and inline, which the toast and dialog libraries
// insert at run time), connections to this origin and the backend, no framing by other origins.
std::string document_policy(const std::string& html, const std::string& backend_url);

}  // namespace talvo::web
