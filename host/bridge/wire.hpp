#pragma once

#include "bridge/command.hpp"

#include <string>
#include <string_view>

namespace talvo::bridge {

// A fresh random key for this run; only the shell's own relay script is given it.
std::string generate_run_key();

// Reads the relay's message {"key", "cmd", "args"}; fails on a malformed message or a wrong key.
Request parse_request(std::string_view text, std::string_view run_key);

// The reply text the relay hands back to the page: {"ok":true,"value":…} or {"ok":false,"error":"…"}.
std::string format_reply(const Outcome& outcome);

// Whether `page_uri` lies on `private_origin` (scheme and host, e.g. "talvo://app").
grants::OriginKind classify_origin(std::string_view page_uri, std::string_view private_origin);

}  // namespace talvo::bridge
