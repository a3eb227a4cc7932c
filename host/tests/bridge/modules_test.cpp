/*
 * Drives the built-in modules by command name through a router and compares replies and error
 * texts exactly. The fixture joins a worker pool, a router and one session, and its helpers
 * dispatch a command and expect it to succeed or to fail. Channels and resources stay with the
 * session between calls, so the steps within a test build on each other and their order matters.
 */
#include "bridge/modules/builtin_modules.hpp"
#include "tests/bridge/call_command.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvo::bridge {
namespace {

using testing::call;

class BuiltinModulesTest : public ::testing::Test {
protected:
    // Must be declared before the router, which is constructed with it; members are destroyed in
    // reverse, so the pool also outlives the router.
    WorkerPool workers_{2};
    Router router_{grants::access_grants(), workers_};
    // A fixed snapshot takes the place of a real window, and the window getters' expected answers
    // below repeat its values.
    std::shared_ptr<Session> session_ = testing::main_session([] {
        WindowSnapshot snapshot;
        snapshot.title = "Talvo Lumenfold";
        snapshot.inner_width = 1280;
        snapshot.inner_height = 800;
        snapshot.maximized = true;
        return snapshot;
    });

    void SetUp() override {
        AppInfo app{"Talvo Lumenfold", "0.5.0", "org.talvo.lumenfold", "deb", "0.5.0"};
        AppFolders folders{"/home/u/.local/share/org.talvo.lumenfold", "/home/u/.config/org.talvo.lumenfold",
                           "/home/u/.cache/org.talvo.lumenfold"};
        start_builtin_modules(router_, app, folders);
    }

    // Uses EXPECT rather than ASSERT because the fatal form cannot be used in a function that
    // returns a value. After a failure the test therefore goes on with whatever value the outcome
    // holds.
    Json value(std::string command, Json args = Json::object()) {
        auto outcome = call(router_, session_, std::move(command), std::move(args));
        EXPECT_TRUE(outcome.ok) << outcome.error;
        return outcome.value;
    }
    std::string error(std::string command, Json args = Json::object()) {
        auto outcome = call(router_, session_, std::move(command), std::move(args));
        EXPECT_FALSE(outcome.ok);
        return outcome.error;
    }
};

TEST_F(BuiltinModulesTest, ReportTheApplication) {
    EXPECT_EQ(value("plugin:app|name"), "Talvo Lumenfold");
    EXPECT_EQ(value("plugin:app|version"), "0.5.0");
    EXPECT_EQ(value("plugin:app|identifier"), "org.talvo.lumenfold");
    EXPECT_EQ(value("plugin:app|bundle_type"), "deb");
    EXPECT_EQ(error("plugin:app|register_listener"),
              "Command plugin:app|register_listener is not supported by this shell");
}

TEST_F(BuiltinModulesTest, AnswerTheWindowGetters) {
    EXPECT_EQ(value("plugin:window|title"), "Talvo Lumenfold");
    EXPECT_EQ(value("plugin:window|inner_size"), Json({{"width", 1280}, {"height", 800}}));
    EXPECT_EQ(value("plugin:window|is_maximized"), true);
    EXPECT_EQ(value("plugin:window|get_all_windows"), Json::array({"main"}));
    EXPECT_EQ(value("plugin:webview|get_all_webviews"), Json::parse(R"([{"label":"main","windowLabel":"main"}])"));
    // Two refusals are told apart here: this command is stopped by the access grants, while the
    // next ones are answered as not supported by the shell.
    EXPECT_EQ(error("plugin:window|set_title", {{"value", "x"}}), "Command plugin:window|set_title not allowed by ACL");
    EXPECT_EQ(error("plugin:window|available_monitors"),
              "Command plugin:window|available_monitors is not supported by this shell");
    EXPECT_EQ(error("plugin:image|new"), "Command plugin:image|new is not supported by this shell");
}

TEST(WebViewModule, LoadsOnlyPathsOfItsOwnOriginInANewProcess) {
    WorkerPool workers{1};
    Router router{grants::access_grants(), workers};
    start_window_modules(router);
    std::vector<std::string> loaded;
    // This session has no snapshot source. Its third argument records each path it is asked to
    // load, and `loaded` is declared earlier so that it outlives the callback's reference.
    auto session = std::make_shared<Session>("main", nullptr, [&](const std::string& path) { loaded.push_back(path); });
    const auto load = [&](std::string path) {
        return call(router, session, "plugin:webview|load_in_new_process", {{"path", std::move(path)}});
    };
    EXPECT_TRUE(load("/auth").ok);
    // A full address, a relative path and an empty string must all be refused. The final
    // comparison shows that none of them reached the callback.
    for (const char* elsewhere : {"https://example.org/", "auth", ""}) {
        const auto outcome = load(elsewhere);
        EXPECT_FALSE(outcome.ok) << elsewhere;
        EXPECT_EQ(outcome.error, std::string("not a path of this application: ") + elsewhere);
    }
    EXPECT_EQ(loaded, std::vector<std::string>{"/auth"});
}

TEST_F(BuiltinModulesTest, WorkOnPaths) {
    EXPECT_EQ(value("plugin:path|resolve_directory", {{"directory", "appConfig"}}),
              "/home/u/.config/org.talvo.lumenfold");
    // The path is normalized after joining: ".." cancels "a", which leaves b.db directly in the
    // data folder.
    EXPECT_EQ(value("plugin:path|resolve_directory", {{"directory", "appData"}, {"path", "a/../b.db"}}),
              "/home/u/.local/share/org.talvo.lumenfold/b.db");
    EXPECT_EQ(error("plugin:path|resolve_directory", {{"directory", "nowhere"}}), "unknown directory: nowhere");
    // The parts join to a/b/../c.txt, where ".." removes "b".
    EXPECT_EQ(value("plugin:path|join", {{"paths", {"a", "b/", "../c.txt"}}}), "a/c.txt");
    EXPECT_EQ(value("plugin:path|normalize", {{"path", "/x/./y//z"}}), "/x/y/z");
    EXPECT_EQ(value("plugin:path|dirname", {{"path", "/x/y.txt"}}), "/x");
    // Only the part after the last dot counts, so "tar" is not included.
    EXPECT_EQ(value("plugin:path|extname", {{"path", "/x/y.tar.gz"}}), "gz");
    EXPECT_EQ(error("plugin:path|extname", {{"path", "/x/y"}}), "path has no extension");
    EXPECT_EQ(value("plugin:path|basename", {{"path", "/x/y.txt"}, {"ext", ".txt"}}), "y");
    EXPECT_EQ(value("plugin:path|is_absolute", {{"path", "x/y"}}), false);
    // An absolute first part keeps the expected result independent of the working directory.
    EXPECT_EQ(value("plugin:path|resolve", {{"paths", {"/a", "b"}}}), "/a/b");
}

TEST_F(BuiltinModulesTest, DeliverEventsToListenersThroughTheirChannels) {
    auto id = value("plugin:event|listen", {{"event", "synced"}, {"handler", "__CHANNEL__:4"}});
    // Listens for another event on its own channel, so a mix-up between events would show as an
    // extra message on channel 4.
    value("plugin:event|listen", {{"event", "other"}, {"handler", "__CHANNEL__:5"}});
    value("plugin:event|emit", {{"event", "synced"}, {"payload", {{"count", 2}}}});
    // Names a window that is not this session's, so payload 0 must be missing from the batch.
    value("plugin:event|emit_to", {{"target", "elsewhere"}, {"event", "synced"}, {"payload", 0}});
    // The target may also be an object with a label. Leaving out the payload delivers null.
    value("plugin:event|emit_to", {{"target", {{"kind", "Window"}, {"label", "main"}}}, {"event", "synced"}});
    // Removing the listener ends its channel, which is where the end marker at index 2 comes from.
    value("plugin:event|unlisten", {{"event", "synced"}, {"eventId", id}});

    // This id is the channel number from the handler string, 4, not the listener id, which is 1 in
    // the messages.
    auto batch = value(std::string(kChannelFetchCommand), {{"id", 4}});
    EXPECT_EQ(batch, Json::parse(R"([
        {"index":0,"message":{"event":"synced","id":1,"payload":{"count":2}}},
        {"index":1,"message":{"event":"synced","id":1,"payload":null}},
        {"index":2,"end":true}])"));
}

TEST_F(BuiltinModulesTest, CloseResources) {
    struct Thing : Resource {};
    // Put straight into the session's table, the same one the close command works on.
    auto rid = session_->resources().add(std::make_shared<Thing>());
    EXPECT_EQ(value("plugin:resources|close", {{"rid", rid}}), nullptr);
    EXPECT_EQ(session_->resources().size(), 0u);
    // A second close fails with the table's own message, so the exception text reaches the page
    // unchanged.
    EXPECT_EQ(error("plugin:resources|close", {{"rid", rid}}), "resource id " + std::to_string(rid) + " is invalid");
}

}  // namespace
}  // namespace talvo::bridge
