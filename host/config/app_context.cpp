/*
 * Joins a version's numbers and its non-empty suffixes into one text.
 */
#include "config/app_context.hpp"

namespace talvo {

std::string SemanticVersion::to_string() const {
    std::string text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    // The separators are added here: 1.2.3 with "rc.1" and "7" gives "1.2.3-rc.1+7".
    if (!pre_release.empty()) text += "-" + pre_release;
    if (!build.empty()) text += "+" + build;
    return text;
}

}  // namespace talvo
