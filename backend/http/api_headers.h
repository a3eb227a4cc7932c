#pragma once
// Headers every API reply carries: its data (records, tokens, errors) is for the caller alone,
// so no cache keeps it, and its type is taken as stated, so JSON is never run as a script.
#include "http/message.h"

namespace talvo::http {

inline void mark_api_reply(Response& res) {
    if (!res.headers.count("Cache-Control")) res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
}

}  // namespace talvo::http
