/*
 * Follows a page message from its raw text to the reply. The first tests take the steps singly:
 * parsing a request that carries the run key, formatting the outcome, and classifying the page's
 * origin. The last one drives a whole bridge, reading the key out of the relay script as a page
 * message would need it, then sending messages with right and wrong keys and origins.
 */
#include "bridge/wire.hpp"
#include "bridge/bridge.hpp"
#include "bridge/page_scripts.hpp"

#include <gtest/gtest.h>

#include <future>
#include <regex>

namespace talvo::bridge {
namespace {

TEST(Wire, ReadsRequestsCarryingTheRunKey) {
    auto request = parse_request(R"({"key":"k1","cmd":"plugin:sql|load","args":{"db":"sqlite:a.db"}})", "k1");
    EXPECT_EQ(request.command, "plugin:sql|load");
    EXPECT_EQ(request.args, Json({{"db", "sqlite:a.db"}}));
    // Missing `args` become an empty object, so handlers can look arguments up without first
    // checking for null.
    EXPECT_EQ(parse_request(R"({"key":"k1","cmd":"plugin:app|name"})", "k1").args, Json::object());

    // In order: another key, no key, no command, an array in place of an object, text that is not
    // JSON, and a key that is merely a prefix of the right one. All are reported with the same
    // exception type.
    for (const char* bad : {R"({"key":"k2","cmd":"plugin:sql|load"})", R"({"cmd":"plugin:sql|load"})",
                            R"({"key":"k1"})", R"(["k1"])", "not json", R"({"key":"k","cmd":"x"})"}) {
        EXPECT_THROW(parse_request(bad, "k1"), std::invalid_argument) << bad;
    }
}

TEST(Wire, RepliesWithTheValueOrThePlainMessage) {
    EXPECT_EQ(format_reply(Outcome::success(Json::array({1, 2}))), R"({"ok":true,"value":[1,2]})");
    EXPECT_EQ(format_reply(Outcome::failure("database sqlite:x not loaded")),
              R"({"ok":false,"error":"database sqlite:x not loaded"})");
    // The byte 0xFF is not valid UTF-8, and a strict JSON dump would throw on it. It is replaced
    // by U+FFFD (EF BF BD), so the page still gets a reply.
    EXPECT_EQ(format_reply(Outcome::success("\xff")), "{\"ok\":true,\"value\":\"\xEF\xBF\xBD\"}");
}

TEST(Wire, TellsThePrivateOriginFromOthers) {
    struct Case {
        const char* uri;
        grants::OriginKind kind;
    };
    const Case cases[] = {
        {"talvo://app/", grants::OriginKind::Local},
        {"talvo://app", grants::OriginKind::Local},
        {"talvo://app/dashboard?x=1", grants::OriginKind::Local},
        {"talvo://app#top", grants::OriginKind::Local},
        {"talvo://app.example.com/", grants::OriginKind::Remote},
        {"talvo://apple/", grants::OriginKind::Remote},
        {"http://127.0.0.1:4000/", grants::OriginKind::Remote},
        {"https://evil.example/talvo://app/", grants::OriginKind::Remote},
        {"", grants::OriginKind::Remote},
    };
    for (const auto& c : cases) EXPECT_EQ(classify_origin(c.uri, "talvo://app"), c.kind) << c.uri;
}

TEST(Wire, RunKeysAreFreshAndLong) {
    auto key = generate_run_key();
    // 64 hexadecimal digits carry 32 bytes.
    EXPECT_EQ(key.size(), 64u);
    EXPECT_NE(key, generate_run_key());
}

// Cuts the key out of the relay script, and so also pins how the script declares it: 64 lowercase
// hexadecimal digits in quotes. Without a match the test fails and an empty string is returned.
std::string key_in(const std::string& relay) {
    std::smatch match;
    EXPECT_TRUE(std::regex_search(relay, match, std::regex(R"re(const key = "([0-9a-f]{64})")re")));
    return match[1];
}

// Turns the callback interface into a blocking call, whichever thread the reply comes from. The
// promise accepts one value, so the bridge must reply exactly once; with no reply at all the test
// would hang here.
std::string reply_to(Bridge& bridge, const std::string& message, const std::string& page_uri) {
    auto session = std::make_shared<Session>("main", nullptr);
    std::promise<std::string> reply;
    auto text = reply.get_future();
    bridge.handle_message(message, page_uri, session,
                          [&reply](const std::string& reply_text) { reply.set_value(reply_text); });
    return text.get();
}

TEST(Bridge, ServesOnlyMessagesWithItsKeyFromItsOrigin) {
    Bridge bridge(grants::access_grants(), "talvo://app", 1);
    bridge.router().add("app", "name", [](CommandContext&) { return Json("Talvo Lumenfold"); });
    auto relay = bridge.relay_script();
    auto key = key_in(relay);
    EXPECT_NE(relay.find(std::string(kMessageHandler)), std::string::npos);
    EXPECT_NE(bridge.page_script().find("__TALVO_BRIDGE__"), std::string_view::npos);

    // The same valid message is sent from two origins. From the foreign one it passes the key
    // check and is then refused by the grants, while a wrong key fails even from the private
    // origin.
    std::string message = R"({"key":")" + key + R"(","cmd":"plugin:app|name"})";
    EXPECT_EQ(reply_to(bridge, message, "talvo://app/auth"), R"({"ok":true,"value":"Talvo Lumenfold"})");
    EXPECT_EQ(reply_to(bridge, message, "https://example.com/"),
              R"({"ok":false,"error":"Command plugin:app|name not allowed by ACL"})");
    EXPECT_EQ(reply_to(bridge, R"({"key":"guess","cmd":"plugin:app|name"})", "talvo://app/"),
              R"({"ok":false,"error":"bridge message without the shell's key"})");
    // Each bridge makes its own key, so a message made for one is not accepted by another.
    EXPECT_NE(key, key_in(Bridge(grants::access_grants(), "talvo://app", 1).relay_script()));
}

}  // namespace
}  // namespace talvo::bridge
