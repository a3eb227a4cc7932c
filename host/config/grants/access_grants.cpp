/*
 * Answers whether a window may run a command by scanning the grants listed under the command's
 * key.
 */
#include "config/grants/access_grants.hpp"

#include <algorithm>

namespace talvo::grants {

const CommandGrant* find_grant(const AccessGrants& grants, std::string_view command_key, std::string_view window_label,
                               OriginKind origin) {
    auto entry = grants.find(command_key);
    if (entry == grants.end()) return nullptr;
    for (const auto& grant : entry->second) {
        bool window_matches = std::ranges::find(grant.windows, window_label) != grant.windows.end();
        // Window and origin must match within one grant; two grants that each satisfy half do not
        // add up. The pointer refers into the caller's table.
        if (window_matches && grant.origin == origin) return &grant;
    }
    return nullptr;
}

std::size_t grant_count(const AccessGrants& grants) {
    std::size_t count = 0;
    for (const auto& [key, list] : grants) count += list.size();
    return count;
}

}  // namespace talvo::grants
