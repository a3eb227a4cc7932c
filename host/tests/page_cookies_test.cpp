/*
 * Checks the cookie jar kept for the page and its JSON file. A page hands over its whole jar
 * through `replace`, and `jar_json` returns the cookies still valid at the time given. Restarts
 * are imitated by building a second object on the same file, which can know only what the first
 * one wrote. The time is passed in with each call, so the results don't depend on the real clock.
 */
#include "page_cookies.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace talvo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class PageCookiesTest : public testing::Test {
protected:
    void SetUp() override {
        // CTest runs each test as its own process in parallel: one folder per test.
        folder_ = fs::path(testing::TempDir()) /
                  (std::string("page-cookies-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run left behind. The folder is not created again, so the jar has
        // to create it when it first saves.
        fs::remove_all(folder_);
    }
    fs::path folder_;
    fs::path file() const { return folder_ / "cookies.json"; }
};

// Fixed present time for these tests: the expiry 1900000000000 lies after it and the expiry 1
// before it.
constexpr std::int64_t kNow = 1'800'000'000'000;

TEST_F(PageCookiesTest, PersistentCookiesOutliveTheProcessSessionCookiesDoNot) {
    {
        // The inner block ends this object before the next one opens the file, as a process exit
        // would.
        PageCookies cookies(file(), kNow);
        cookies.replace(R"([{"name":"brisvane_lang","value":"fr","path":"/","expires":1900000000000},
                            {"name":"talvo_consent","value":"all","path":"/","expires":null},
                            {"name":"old","value":"x","path":"/","expires":1}])",
                        kNow);
        const json seen = json::parse(cookies.jar_json(kNow));
        EXPECT_EQ(seen.size(), 2u);  // the expired one is gone, the session one stays for now
    }
    const PageCookies restarted(file(), kNow);
    const json seen = json::parse(restarted.jar_json(kNow));
    // The cookie with a null expiry is a session cookie: it was listed above but is gone after the
    // restart.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["name"], "brisvane_lang");
    EXPECT_EQ(seen[0]["value"], "fr");
    // And it lapses at its expiry.
    EXPECT_EQ(json::parse(restarted.jar_json(1'900'000'000'001)).size(), 0u);
}

TEST_F(PageCookiesTest, MalformedJarIsRefusedAndChangesNothing) {
    PageCookies cookies(file(), kNow);
    cookies.replace(R"([{"name":"a","value":"1","path":"/","expires":1900000000000}])", kNow);
    // Besides text that isn't JSON, this covers an object in place of the list, missing fields, an
    // expiry given as text and a name that is a number.
    for (const char* bad :
         {"not json", "{}", R"([{"name":"a"}])", R"([{"name":"a","value":"1","path":"/","expires":"soon"}])",
          R"([{"name":1,"value":"1","path":"/","expires":null}])"})
        EXPECT_THROW(cookies.replace(bad, kNow), std::invalid_argument) << bad;
    EXPECT_THROW(cookies.replace(std::string(70'000, ' '), kNow), std::invalid_argument);
    // A refused jar leaves the earlier cookie in memory, and a new object then shows that the file
    // still holds it too. Input must therefore be checked in full before anything is replaced.
    EXPECT_EQ(json::parse(cookies.jar_json(kNow)).size(), 1u);
    EXPECT_EQ(json::parse(PageCookies(file(), kNow).jar_json(kNow)).size(), 1u);
}

TEST_F(PageCookiesTest, DamagedFileStartsEmpty) {
    // An output stream does not create missing folders, so the folder must exist before the
    // damaged file is written.
    fs::create_directories(folder_);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // jar reads it.
    std::ofstream(file()) << "[{\"name\":";
    // A file cut off in the middle must not make the constructor throw; the jar is simply empty.
    EXPECT_EQ(PageCookies(file(), kNow).jar_json(kNow), "[]");
}

}  // namespace
}  // namespace talvo
