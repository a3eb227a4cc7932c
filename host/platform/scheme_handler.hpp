#pragma once
// Serves the private origin from the embedded files.
#include <webkit2/webkit2.h>

#include "config/embedded_pages.hpp"

namespace talvo::platform {

// Registers the private scheme on `context` as secure and CORS-enabled and
// answers its requests from `pages`, which must outlive the context.
void register_private_scheme(WebKitWebContext* context, const EmbeddedPages& pages);

}  // namespace talvo::platform
