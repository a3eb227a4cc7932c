/*
 * Works out the user's base folders from the environment, falling back to the password database
 * for the home folder and to fixed places below it for the others.
 */
#include "bridge/modules/user_folders.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace talvo::bridge {

namespace {

std::filesystem::path home_folder() {
    // An empty HOME counts as unset.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    throw std::runtime_error("the home folder is unknown");
}

// XDG asks to ignore relative paths in these variables.
std::filesystem::path from_variable(const char* name, const std::filesystem::path& fallback) {
    const char* value = std::getenv(name);
    // With XDG_CACHE_HOME set to "cache", the relative value is passed over and ~/.cache is used.
    if (value && *value && std::filesystem::path(value).is_absolute()) return value;
    return fallback;
}

}  // namespace

UserFolders user_folders_from_environment() {
    UserFolders folders;
    // Home comes first because the three fallbacks below are built from it.
    folders.home = home_folder();
    folders.config = from_variable("XDG_CONFIG_HOME", folders.home / ".config");
    folders.data = from_variable("XDG_DATA_HOME", folders.home / ".local" / "share");
    folders.cache = from_variable("XDG_CACHE_HOME", folders.home / ".cache");
    folders.temp = std::filesystem::temp_directory_path();
    return folders;
}

}  // namespace talvo::bridge
