/*
 * Words the error dialog for a missing web-view runtime and finds which of two required helper
 * programs is absent from a folder.
 */
#include "missing_runtime.hpp"

#include <array>

namespace talvo {

// The text must contain link_text verbatim: the shell searches for it there and puts the clickable
// link in its place.
MissingRuntimeDialog missing_runtime_dialog(const std::string& runtime_name, const std::string& download_url) {
    return {
        "Error",
        "Could not find the " + runtime_name + ".\n\nPlease make sure it is installed or download it from " +
            download_url +
            "\n\nYou may have it installed on another user account, but it is not available for "
            "this one.",
        download_url,
        download_url,
    };
}

std::optional<std::string> missing_runtime_part(const std::filesystem::path& runtime_folder) {
    // The web view cannot start without its content and network processes.
    static constexpr std::array kParts{"WebKitWebProcess", "WebKitNetworkProcess"};
    for (const char* part : kParts) {
        // With the error_code overload an absent or unreadable folder does not throw; it counts as
        // a missing part.
        std::error_code error;
        if (!std::filesystem::is_regular_file(runtime_folder / part, error)) return std::string(part);
    }
    return std::nullopt;
}

}  // namespace talvo
