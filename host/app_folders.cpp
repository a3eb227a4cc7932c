/*
 * Builds three per-user paths from environment variables, without creating the folders.
 */
#include "app_folders.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace talvo {
namespace {

// An unset, empty or relative variable falls through to HOME, which is therefore needed only when
// a variable is unusable. With HOME=/home/u and no XDG_CACHE_HOME the base is /home/u/.cache.
std::filesystem::path base_folder(const char* variable, const char* default_under_home) {
    // The XDG rules ignore relative values.
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        throw std::runtime_error(std::string("neither ") + variable + " nor HOME names a folder");
    return std::filesystem::path(home) / default_under_home;
}

}  // namespace

AppFolders app_folders(std::string_view identifier) {
    return {base_folder("XDG_DATA_HOME", ".local/share") / identifier,
            base_folder("XDG_CONFIG_HOME", ".config") / identifier,
            base_folder("XDG_CACHE_HOME", ".cache") / identifier};
}

}  // namespace talvo
