/*
 * Sends command keys through a router that holds the program's real grants table and compares each
 * outcome's value or error text. A call meets the grant check first, then the module lookup, then
 * the command lookup, and a refusal at each stage has its own message. Handlers come from the
 * fixture, so a test can tell a refused command from an unregistered one. The channel tests call
 * twice on one session, because channel state lives in the session and not in the router.
 */
#include "bridge/router.hpp"
#include "tests/bridge/call_command.hpp"

#include <gtest/gtest.h>

namespace talvo::bridge {
namespace {

using testing::call;
using testing::main_session;

class RouterTest : public ::testing::Test {
protected:
    // Declared before the router, which is constructed with it. Members are destroyed in reverse
    // order, so the pool also outlives the router.
    WorkerPool workers_{2};
    Router router_{grants::access_grants(), workers_};
    std::shared_ptr<Session> session_ = main_session();

    void SetUp() override {
        router_.add("process", "restart", [](CommandContext&) { return Json("restarted"); });
        // Registered although no grant covers it: a refusal of `exit` can then come only from the
        // grant check, not from a missing handler.
        router_.add("process", "exit", [](CommandContext&) { return Json("exited"); });
        // The argument is read before the throw, so a missing or mistyped `query` fails with the
        // argument error and not with the database text.
        router_.add("sql", "execute", [](CommandContext& call) -> Json {
            throw std::runtime_error("error returned from database: " + call.get<std::string>("query"));
        });
        router_.add("sql", "select", [](CommandContext& call) { return call.args(); });
        // Makes the module known without giving it a command. This separates "not supported by
        // this shell" (known module, no handler) from "plugin tray not found" (unknown module).
        router_.start_module("menu");
    }
};

TEST_F(RouterTest, DispatchesGrantedCommandsToTheirHandlers) {
    auto outcome = call(router_, session_, "plugin:process|restart");
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.value, "restarted");

    // The inner list is not made of key/value pairs, so it becomes the array [1,"a"], while the
    // outer list becomes an object. The echoing handler shows that nested arguments arrive
    // unchanged.
    Json args = {{"db", "sqlite:x.db"}, {"values", {1, "a"}}};
    EXPECT_EQ(call(router_, session_, "plugin:sql|select", args).value, args);
}

TEST_F(RouterTest, RejectsWithTheHandlersMessage) {
    auto outcome = call(router_, session_, "plugin:sql|execute", {{"query", "boom"}});
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, "error returned from database: boom");
    EXPECT_EQ(call(router_, session_, "plugin:sql|execute").error, "missing required argument `query`");
    // The number 3 is not converted to "3"; the argument must already be a string.
    EXPECT_EQ(call(router_, session_, "plugin:sql|execute", {{"query", 3}}).error, "invalid type for argument `query`");
}

TEST_F(RouterTest, RefusesWhatTheGrantsDoNotAllow) {
    struct Case {
        std::string command;
        std::string window;
        grants::OriginKind origin;
        std::string error;
    };
    // `set_title` belongs to a module that was never registered, yet the answer is the ACL text,
    // which shows that grants are checked before modules. The tray and menu commands are granted
    // and so get past that check.
    const Case cases[] = {
        {"plugin:process|exit", "main", grants::OriginKind::Local, "Command plugin:process|exit not allowed by ACL"},
        {"plugin:process|restart", "main", grants::OriginKind::Remote,
         "Command plugin:process|restart not allowed by ACL"},
        {"plugin:process|restart", "other", grants::OriginKind::Local,
         "Command plugin:process|restart not allowed by ACL"},
        {"plugin:window|set_title", "main", grants::OriginKind::Local,
         "Command plugin:window|set_title not allowed by ACL"},
        {"nonsense", "main", grants::OriginKind::Local, "Command nonsense not allowed by ACL"},
        {"plugin:tray|new", "main", grants::OriginKind::Local, "plugin tray not found"},
        {"plugin:menu|new", "main", grants::OriginKind::Local,
         "Command plugin:menu|new is not supported by this shell"},
    };
    for (const auto& c : cases) {
        // Grants depend on the window's name, so each case needs a session of its own with that
        // name.
        auto outcome = call(router_, std::make_shared<Session>(c.window, nullptr), c.command, Json::object(), c.origin);
        EXPECT_FALSE(outcome.ok) << c.command;
        EXPECT_EQ(outcome.error, c.error);
    }
}

// The page may already be waiting on a channel it named in its arguments, even though the handler
// never ran. The router therefore ends channel 7 itself, and the fetch returns a single end marker
// at index 0, since no message came before it.
TEST_F(RouterTest, EndsTheChannelsOfARefusedCall) {
    call(router_, session_, "plugin:process|exit", {{"onEvent", "__CHANNEL__:7"}});
    auto batch = call(router_, session_, std::string(kChannelFetchCommand), {{"id", 7}});
    ASSERT_TRUE(batch.ok);
    EXPECT_EQ(batch.value, Json::parse(R"([{"index":0,"end":true}])"));
}

// Fetching needs no grant and works even from a remote origin, which the grants table would
// refuse. A malformed id is still an error and not an empty batch.
TEST_F(RouterTest, AlwaysAllowsTheChannelFetch) {
    auto sender = std::make_shared<ChannelSender>(session_->channels(), 3);
    sender->send("hello");
    auto batch = call(router_, session_, std::string(kChannelFetchCommand), {{"id", 3}}, grants::OriginKind::Remote);
    ASSERT_TRUE(batch.ok) << batch.error;
    EXPECT_EQ(batch.value, Json::parse(R"([{"index":0,"message":"hello"}])"));
    EXPECT_EQ(call(router_, session_, std::string(kChannelFetchCommand), {{"id", "x"}}).error, "invalid channel id");
}

TEST(CommandKey, SplitsIntoModuleAndCommand) {
    EXPECT_EQ(split_command_key("plugin:sql|load").first, "sql");
    EXPECT_EQ(split_command_key("plugin:sql|load").second, "load");
    // Without the `plugin:` prefix, or without the bar, the module comes back empty.
    EXPECT_EQ(split_command_key("sql|load").first, "");
    EXPECT_EQ(split_command_key("plugin:sql").first, "");
}

}  // namespace
}  // namespace talvo::bridge
