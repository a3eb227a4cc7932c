#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::grants {

// Where a request's page was loaded from: the shell's private origin or anywhere else.
enum class OriginKind { Local, Remote };

// One resolved grant. An empty `webviews` list means every web view of the listed windows.
// Grants carry no scope: a granted command is granted whatever its arguments.
struct CommandGrant {
    OriginKind origin = OriginKind::Local;
    std::vector<std::string> windows;
    std::vector<std::string> webviews;

    bool operator==(const CommandGrant&) const = default;
};

// Command key ("plugin:<module>|<command>") to the grants that allow it.
using AccessGrants = std::map<std::string, std::vector<CommandGrant>, std::less<>>;

// The table resolved at build time from the capability and permission files.
const AccessGrants& access_grants();

// The first grant of `command_key` that matches the requesting window and origin, or null.
const CommandGrant* find_grant(const AccessGrants& grants, std::string_view command_key, std::string_view window_label,
                               OriginKind origin);

std::size_t grant_count(const AccessGrants& grants);

}  // namespace talvo::grants
