#pragma once
// Whether the web view should composite on the GPU. Without a GPU, WebKit's composited rendering
// runs on a software GL implementation whose shader compiling alone costs seconds at every fresh
// start; drawing without compositing paints the same page at once.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace talvo {

// Reads an environment variable; nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;

// True when rendering would be done in software: the user or system forces software GL, or the
// machine offers no GPU render node (under `dev_dri`, normally /dev/dri). TALVO_GPU_COMPOSITING
// set to 1 or 0 decides over the detection.
bool software_rendering(const EnvLookup& env, const std::filesystem::path& dev_dri = "/dev/dri");

}  // namespace talvo
