#pragma once

#include <string>
#include <string_view>

namespace talvo::bridge {

// The isolated script world in which the relay runs and the message handler is registered.
inline constexpr std::string_view kScriptWorld = "talvo-bridge";
// The name of the script message handler (with reply) that carries the bridge.
inline constexpr std::string_view kMessageHandler = "talvoBridge";

// Injected into the page's own world of every top-level page of the private origin, at document
// start, so window.__TALVO_BRIDGE__ exists before the page's scripts run.
std::string_view page_script();

// Injected into kScriptWorld of the same pages, before the page script.
std::string relay_script(std::string_view run_key);

}  // namespace talvo::bridge
