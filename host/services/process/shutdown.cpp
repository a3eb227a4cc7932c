/*
 * Ends the process in two steps, the clean-up and then the exit, each through a hook when one is
 * set.
 */
#include "services/process/shutdown.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

namespace talvo::process {

void run_clean_up(const ShutdownHooks& hooks) {
    try {
        if (hooks.clean_up) hooks.clean_up();
    } catch (const std::exception& error) {
        std::cerr << "clean-up before exit failed: " << error.what() << "\n";
    }
}

void end_with(const ShutdownHooks& hooks, int status) {
    if (hooks.end_process) return hooks.end_process(status);
    end_process_now(status);
}

void clean_up_and_end(const ShutdownHooks& hooks, int status) {
    run_clean_up(hooks);
    end_with(hooks, status);
}

void end_process_now(int status) {
    // _Exit runs no atexit handlers or static destructors and may drop buffered output, so the C
    // streams are flushed first.
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace talvo::process
