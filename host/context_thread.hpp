#pragma once
// Builds the application context on a thread of its own: the generated routine
// builds every value in place and needs more stack than the main thread has.
#include <cstddef>
#include <functional>
#include <ostream>

#include "config/app_context.hpp"

namespace talvo {

inline constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;
inline constexpr const char* kContextThreadName = "build-app-ctx";

// Runs `build` on the builder thread and waits for it. Throws FatalError when the
// thread cannot be created, or when `build` fails (after the thread has written
// its own failure report to `err`).
AppContext build_context_on_thread(const std::function<AppContext()>& build, std::ostream& err,
                                   std::size_t stack_size = kContextThreadStack);

}  // namespace talvo
