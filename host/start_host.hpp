#pragma once
#include <functional>
#include <ostream>

#include "config/app_context.hpp"
#include "shell.hpp"

namespace talvo {

// Process entry: runs app_main under run_program.
int host_main(int argc, char** argv);
// Calls start_host and nothing else.
void app_main();
// Builds, configures and runs the shell; returns when the event loop has ended.
void start_host();

// The start-up sequence on a given shell and context builder. Throws FatalError.
void start_host(Shell& shell, const std::function<AppContext()>& build_context, std::ostream& err);

// Runs the program's main function: 0 when it returns, 101 with its failure
// report on `err` when it throws.
int run_program(const std::function<void()>& main_function, std::ostream& err);

}  // namespace talvo
