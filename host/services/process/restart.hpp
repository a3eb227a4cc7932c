#pragma once

#include "bridge/router.hpp"
#include "services/process/shutdown.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace talvo::process {

// Restarting the program: clean up, start a new copy of the same executable with the same
// arguments, and end this process with status 0 whether or not the new copy started.
class RestartService {
public:
    // `arguments` are this process's, argument 0 included. Without `executable` the new copy runs
    // the file this process was started from.
    RestartService(std::vector<std::string> arguments, ShutdownHooks hooks, std::filesystem::path executable = {});

    void restart();

private:
    std::vector<std::string> arguments_;
    ShutdownHooks hooks_;
    std::filesystem::path executable_;
};

// This process's command-line arguments, argument 0 included.
std::vector<std::string> current_arguments();

// The executable this process runs, as a path that starts a new copy (after an update replaced
// the file, the replacement).
std::filesystem::path current_executable();

// Starts `executable` with `arguments` (argument 0 included) and this process's environment;
// false when it could not be started.
bool spawn_detached(const std::filesystem::path& executable, const std::vector<std::string>& arguments);

// The process service's restart command (its exit command is not granted).
void start_process_service(bridge::Router& router, RestartService& service);

}  // namespace talvo::process
