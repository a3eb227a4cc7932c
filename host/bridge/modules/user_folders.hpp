#pragma once

#include <filesystem>

namespace talvo::bridge {

// The user's base folders as the XDG base-directory rules give them.
struct UserFolders {
    std::filesystem::path home;
    std::filesystem::path config;  // $XDG_CONFIG_HOME, else ~/.config
    std::filesystem::path data;    // $XDG_DATA_HOME, else ~/.local/share
    std::filesystem::path cache;   // $XDG_CACHE_HOME, else ~/.cache
    std::filesystem::path temp;
};

// Fails when no home folder is known.
UserFolders user_folders_from_environment();

}  // namespace talvo::bridge
