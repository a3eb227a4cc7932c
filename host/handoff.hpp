#pragma once
// What the shell hands to the rest of the desktop: files the pages download, and addresses
// the pages ask to open in a new window. Platform-free decisions; host/platform/ does the calls.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace talvo {

// A new-window request for an http(s) address opens in the system's default browser; every
// other scheme (the private origin, file:, data:, javascript:, blob:, about:) is refused.
bool opens_in_browser(std::string_view uri);

// A suggested file name reduced to one plain name: no folders, no control characters, no
// leading dots (hidden files), never empty.
std::string safe_download_name(std::string_view suggested);

// `dir`/name, or name with " (1)", " (2)"… before its extension: the first that `taken` does not
// refuse (the shell passes a check that also reserves the name it accepts).
std::filesystem::path unique_download_path(const std::filesystem::path& dir, std::string_view suggested,
                                           const std::function<bool(const std::filesystem::path&)>& taken);

}  // namespace talvo
