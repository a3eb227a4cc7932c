/*
 * Replaces the running process with a fresh copy of itself. A page's command reaches the service,
 * which runs the clean-up hook, spawns the executable with the stored arguments and then ends this
 * process. The clean-up comes before the spawn, so whatever it closes is already closed when the
 * new copy starts.
 */
#include "services/process/restart.hpp"

#include <spawn.h>

#include <fstream>
#include <iostream>

extern char** environ;

namespace talvo::process {

RestartService::RestartService(std::vector<std::string> arguments, ShutdownHooks hooks,
                               std::filesystem::path executable)
    : arguments_(std::move(arguments)), hooks_(std::move(hooks)), executable_(std::move(executable)) {}

void RestartService::restart() {
    run_clean_up(hooks_);
    auto executable = executable_.empty() ? current_executable() : executable_;
    if (!spawn_detached(executable, arguments_)) {
        std::cerr << "could not start a new copy of " << executable << "\n";
    }
    end_with(hooks_, 0);
}

std::vector<std::string> current_arguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    // The kernel ends each argument with a NUL byte, so "app\0--x\0" yields "app" and "--x". An
    // unreadable file yields an empty list.
    for (std::string argument; std::getline(in, argument, '\0');) arguments.push_back(argument);
    return arguments;
}

std::filesystem::path current_executable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "/proc/self/exe";
    // Linux adds this suffix once the running file has been unlinked: "/opt/app (deleted)" becomes
    // "/opt/app", where a replacement would lie.
    constexpr std::string_view deleted = " (deleted)";
    auto text = path.string();
    if (text.ends_with(deleted)) text.resize(text.size() - deleted.size());
    return text;
}

bool spawn_detached(const std::filesystem::path& executable, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string program = executable.string();
    // A program expects an argument 0, so an empty list gets the executable's path.
    if (arguments.empty()) argv.push_back(program.data());
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

void start_process_service(bridge::Router& router, RestartService& service) {
    router.add("process", "restart", [&service](bridge::CommandContext&) {
        service.restart();  // ends the process: the page's call never resolves
        return Json(nullptr);
    });
}

}  // namespace talvo::process
