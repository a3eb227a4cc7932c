#pragma once
// The shell's private origin: the web view loads the embedded client from it, and
// the pages see it as their own origin.
#include <string_view>

namespace talvo {

inline constexpr std::string_view kPrivateScheme = "talvo";
inline constexpr std::string_view kPrivateOrigin = "talvo://localhost";

}  // namespace talvo
