#pragma once

#include <functional>

namespace talvo::process {

// How the program ends on a page's request (a restart, an installer hand-off): the shell's
// clean-up, the same as for a normal exit, then the end of the process.
struct ShutdownHooks {
    std::function<void()> clean_up;               // closes what the program keeps open
    std::function<void(int status)> end_process;  // ends this process; never returns in the program
};

// Runs the clean-up; a failure is logged, since the process ends either way.
void run_clean_up(const ShutdownHooks& hooks);

// Ends the process with `status` through the hook, or end_process_now when none is set.
void end_with(const ShutdownHooks& hooks, int status);

// Runs the clean-up, then ends the process with `status`.
void clean_up_and_end(const ShutdownHooks& hooks, int status);

// Ends the process at once with `status`, after flushing standard output and error.
[[noreturn]] void end_process_now(int status);

}  // namespace talvo::process
