#pragma once
// Where the web view finds its runtime. Only a fixed runtime shipped beside the
// program carries a folder; every other install mode uses the system's runtime
// (on Linux the system WebKitGTK, found by the dynamic linker), and a value the
// user's environment already holds is left as it is.
#include <filesystem>
#include <optional>
#include <string>

#include "config/app_context.hpp"

namespace talvo {

inline constexpr const char* kRuntimeFolderVariable = "WEBVIEW2_BROWSER_EXECUTABLE_FOLDER";

// The folder to point the web view at: the resource folder joined with the fixed
// runtime's path; nothing for other modes or when the resource folder is unknown.
std::optional<std::filesystem::path> runtime_folder(const WebViewInstallMode& mode,
                                                    const std::optional<std::filesystem::path>& resource_folder);

// The folder holding the executable, or nothing when it cannot be resolved.
std::optional<std::filesystem::path> resource_folder();

// Sets kRuntimeFolderVariable when runtime_folder gives a folder; throws FatalError
// when the variable cannot be set.
void apply_runtime_folder(const WebViewInstallMode& mode);

}  // namespace talvo
