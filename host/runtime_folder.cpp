/*
 * Points the web view at a runtime folder beside the executable through an environment variable,
 * for the fixed-runtime mode only. apply_runtime_folder finds the executable's folder, has
 * runtime_folder join the configured path to it, and exports the result.
 */
#include "runtime_folder.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "fatal_error.hpp"

namespace talvo {

std::optional<std::filesystem::path> runtime_folder(const WebViewInstallMode& mode,
                                                    const std::optional<std::filesystem::path>& resource_folder) {
    if (mode.kind != WebViewInstallMode::Kind::FixedRuntime || !resource_folder) return std::nullopt;
    // A folder of /opt/app and a path of runtime give /opt/app/runtime; an absolute path would
    // replace the folder entirely.
    return *resource_folder / mode.fixed_runtime_path;
}

std::optional<std::filesystem::path> resource_folder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return exe.parent_path();
}

void apply_runtime_folder(const WebViewInstallMode& mode) {
    // Only looked up when needed: the usual modes never touch the environment.
    if (mode.kind != WebViewInstallMode::Kind::FixedRuntime) return;
    const auto folder = runtime_folder(mode, resource_folder());
    if (!folder) return;
    // The 1 makes setenv replace a value already set.
    if (setenv(kRuntimeFolderVariable, folder->c_str(), 1) != 0)
        throw FatalError(std::string("cannot set ") + kRuntimeFolderVariable + ": " + std::strerror(errno));
}

}  // namespace talvo
