#pragma once
// The per-user folders of the application, named by its identifier under the
// XDG base folders (XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, else their
// defaults under HOME).
#include <filesystem>
#include <string_view>

namespace talvo {

struct AppFolders {
    std::filesystem::path data;    // web view storage, the pages' cookies
    std::filesystem::path config;  // the counterpart of the roaming configuration folder
    std::filesystem::path cache;
};

// Throws std::runtime_error when neither the XDG variable nor HOME gives a folder.
AppFolders app_folders(std::string_view identifier);

}  // namespace talvo
