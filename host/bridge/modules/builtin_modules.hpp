#pragma once

#include "app_folders.hpp"
#include "bridge/router.hpp"

#include <optional>
#include <string>

namespace talvo::bridge {

// What the application-information commands report.
struct AppInfo {
    std::string name;
    std::string version;
    std::string identifier;
    std::optional<std::string> bundle_type;  // the installer kind, when known
    std::string shell_version;               // the version of this shell
};

// Starts the shell's built-in modules in their order: paths, events, windows, web views,
// application information, resources, images, menus. Commands a page can use here are
// answered; the rest answer that this shell does not support them.
void start_builtin_modules(Router& router, const AppInfo& app, const AppFolders& folders);

void start_path_module(Router& router, const AppFolders& folders);
void start_event_module(Router& router);
void start_window_modules(Router& router);
void start_app_module(Router& router, const AppInfo& app);
void start_resources_module(Router& router);

}  // namespace talvo::bridge
