#pragma once
// The error dialog shown when the web-view runtime is missing, before any window
// is created. Closing it makes the window creation fail.
#include <filesystem>
#include <optional>
#include <string>

namespace talvo {

struct MissingRuntimeDialog {
    std::string title;  // "Error"
    std::string text;   // content; the link sits where link_text is
    std::string link_text;
    std::string link_url;
};

MissingRuntimeDialog missing_runtime_dialog(const std::string& runtime_name, const std::string& download_url);

// The first of the runtime's helper programs missing from `runtime_folder`, or
// nothing when the runtime is complete.
std::optional<std::string> missing_runtime_part(const std::filesystem::path& runtime_folder);

}  // namespace talvo
