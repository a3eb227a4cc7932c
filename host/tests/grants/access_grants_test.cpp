/*
 * Pins the content of the grants table, so that a command added or removed by accident fails a
 * test. The table maps a command key to its grants, each naming an origin kind and the windows it
 * covers. The first tests count and compare the entries, and the last goes through `find_grant`,
 * varying command, window and origin. An intended change to the grants has to be matched in the
 * totals and in the counts per module.
 */
#include "config/grants/access_grants.hpp"

#include <gtest/gtest.h>

#include <map>

namespace talvo::grants {
namespace {

TEST(AccessGrants, HoldExactlyTheResolvedCommandsAndGrants) {
    const auto& table = access_grants();
    EXPECT_EQ(table.size(), 102u);
    // Two commands hold two grants each, which leaves 100 grants for the other 100 commands: 100 +
    // 4 = 104.
    EXPECT_EQ(grant_count(table), 104u);
    EXPECT_EQ(table.at("plugin:sql|load").size(), 2u);
    EXPECT_EQ(table.at("plugin:sql|select").size(), 2u);

    // Every grant must equal this one in full, so a grant for a further window or for a remote
    // origin fails here.
    const CommandGrant main_only{OriginKind::Local, {"main"}, {}};
    for (const auto& [key, grants] : table) {
        for (const auto& grant : grants) EXPECT_EQ(grant, main_only) << key;
    }
}

TEST(AccessGrants, CountCommandsPerModule) {
    std::map<std::string, int> per_module;
    for (const auto& [key, grants] : access_grants()) {
        ASSERT_TRUE(key.starts_with("plugin:")) << key;
        // 7 is the length of "plugin:". In "plugin:sql|load" the bar is at 10, so 10 - 7 = 3
        // characters are taken: "sql".
        per_module[key.substr(7, key.find('|') - 7)]++;
    }
    const std::map<std::string, int> expected{
        {"sql", 4},  {"updater", 4}, {"process", 1}, {"resources", 1}, {"app", 8},     {"event", 4},
        {"path", 8}, {"image", 5},   {"menu", 22},   {"tray", 12},     {"webview", 5}, {"window", 28},
    };
    // Comparing whole maps also catches a module that is not listed. The expected counts add up to
    // the 102 commands checked above.
    EXPECT_EQ(per_module, expected);
}

TEST(AccessGrants, GrantTheClientsCommandsButNotExitOrWindowChanges) {
    const auto& table = access_grants();
    for (const char* key :
         {"plugin:sql|load", "plugin:sql|execute", "plugin:sql|select", "plugin:sql|close", "plugin:updater|check",
          "plugin:updater|download_and_install", "plugin:process|restart", "plugin:resources|close",
          "plugin:window|title", "plugin:tray|new", "plugin:webview|load_in_new_process"}) {
        EXPECT_TRUE(table.contains(key)) << key;
    }
    // These modules do have granted commands, so a grant is given by command and never follows
    // from its module.
    for (const char* key : {"plugin:process|exit", "plugin:window|set_title", "plugin:window|close",
                            "plugin:window|create", "plugin:webview|create_webview"}) {
        EXPECT_FALSE(table.contains(key)) << key;
    }
}

TEST(AccessGrants, MatchOnlyTheMainWindowOnThePrivateOrigin) {
    const auto& table = access_grants();
    // The one call that matches; the next three each change a single part of it, and each change
    // alone is enough for a null result.
    EXPECT_NE(find_grant(table, "plugin:sql|execute", "main", OriginKind::Local), nullptr);
    EXPECT_EQ(find_grant(table, "plugin:sql|execute", "other", OriginKind::Local), nullptr);
    EXPECT_EQ(find_grant(table, "plugin:sql|execute", "main", OriginKind::Remote), nullptr);
    EXPECT_EQ(find_grant(table, "plugin:process|exit", "main", OriginKind::Local), nullptr);
    EXPECT_EQ(find_grant(table, "", "main", OriginKind::Local), nullptr);
}

}  // namespace
}  // namespace talvo::grants
