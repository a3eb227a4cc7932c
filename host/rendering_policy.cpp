/*
 * Decides between GPU and software drawing by the first signal that settles it: the override,
 * forced software GL, the driver name, then the render nodes.
 */
#include "rendering_policy.hpp"

#include <system_error>

namespace talvo {

namespace {

bool has_render_node(const std::filesystem::path& dev_dri) {
    std::error_code error;
    // A missing or unreadable folder sets error, which ends the loop and counts as no render node.
    for (std::filesystem::directory_iterator entry(dev_dri, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().filename().string().starts_with("renderD")) return true;
    }
    return false;
}

}  // namespace

bool software_rendering(const EnvLookup& env, const std::filesystem::path& dev_dri) {
    // Other values, such as an empty string, fall through to the detection.
    if (const auto choice = env("TALVO_GPU_COMPOSITING"); choice == "0" || choice == "1") return *choice == "0";
    if (const auto forced = env("LIBGL_ALWAYS_SOFTWARE"); forced && !forced->empty() && *forced != "0") return true;
    if (const auto driver = env("GALLIUM_DRIVER"); driver == "llvmpipe" || driver == "softpipe") return true;
    return !has_render_node(dev_dri);
}

}  // namespace talvo
