/*
 * Feeds JSON argument objects to the parsers of the check, download and restart options, and
 * compares the resulting fields or the text of the error thrown. The first test covers filled,
 * empty and null input; the second walks a table of malformed values. The parsers work on the JSON
 * alone, so nothing is downloaded and neither test depends on the other.
 */
#include "services/update/command_args.hpp"

#include <gtest/gtest.h>

#include "tests/update/test_support.hpp"

namespace talvo::update {
namespace {

using nlohmann::json;
using testing::error_of;

TEST(CommandArgs, ReadsThePagesOptions) {
    CheckOptions check = check_options_from_json(json::parse(R"({
        "headers": [["X-Channel", "beta"], ["Accept", "application/json"]], "timeout": 30000,
        "proxy": "http://proxy:3128", "target": "windows-x86_64", "allowDowngrades": true})"));
    ASSERT_EQ(check.headers.size(), 2u);
    EXPECT_EQ(check.headers[0].name, "X-Channel");
    EXPECT_EQ(check.headers[1].value, "application/json");
    EXPECT_EQ(check.timeout, std::chrono::milliseconds(30000));
    EXPECT_EQ(check.proxy, "http://proxy:3128");
    EXPECT_EQ(check.target, "windows-x86_64");
    EXPECT_TRUE(check.allow_downgrades);

    // What the client sends: no options at all.
    CheckOptions none = check_options_from_json(json::object());
    EXPECT_TRUE(none.headers.empty());
    // The three optionals are tested for presence, so even a timeout of 0 would count as set here.
    EXPECT_FALSE(none.timeout || none.proxy || none.target || none.allow_downgrades);

    // One object serves both parsers, so each has to put up with members meant for the other.
    auto download_args = json::parse(R"({"rid": 3, "onEvent": "__CHANNEL__:9", "timeout": null,
                                         "headers": [["A", "1"]], "restartAfterInstall": false})");
    DownloadOptions download = download_options_from_json(download_args);
    EXPECT_EQ(download.headers.size(), 1u);
    // An explicit null counts as a missing timeout, not as a value of the wrong type.
    EXPECT_FALSE(download.timeout);
    // Compared with false rather than tested for truth, because a stored false and an empty
    // optional are different answers: the second means no preference was given.
    EXPECT_EQ(restart_after_install_from_json(download_args), false);
    EXPECT_EQ(restart_after_install_from_json(json::object()), std::nullopt);
}

TEST(CommandArgs, NamesTheMemberOfTheWrongType) {
    // The inner lists are checked too: `["A"]` has a name but no value and gets the same text as
    // an object.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"headers": {"A": "1"}})", "invalid value for `headers`: expected a list of [name, value] pairs"},
        {R"({"headers": [["A"]]})", "invalid value for `headers`: expected a list of [name, value] pairs"},
        {R"({"timeout": -5})", "invalid value for `timeout`: expected a whole number of milliseconds"},
        {R"({"timeout": "10s"})", "invalid value for `timeout`: expected a whole number of milliseconds"},
        {R"({"proxy": 8080})", "invalid value for `proxy`: expected a string"},
        {R"({"allowDowngrades": "yes"})", "invalid value for `allowDowngrades`: expected true or false"},
    };
    for (const auto& [args, text] : cases)
        EXPECT_EQ(error_of([&] { check_options_from_json(json::parse(args)); }), text) << args;
}

}  // namespace
}  // namespace talvo::update
