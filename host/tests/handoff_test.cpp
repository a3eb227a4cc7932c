/*
 * Checks the decisions made when something leaves the web view: which addresses go to the browser,
 * and under what name and path a download is saved. The functions work on strings and paths, and
 * the check for existing files is passed in, so these tests need neither a browser nor a disk.
 */
#include "handoff.hpp"

#include <gtest/gtest.h>

#include <set>

namespace talvo {
namespace {

TEST(Handoff, OnlyWebAddressesOpenInTheBrowser) {
    // The scheme is compared without regard to case.
    for (const char* uri : {"https://example.org/file.pdf?token=a", "http://127.0.0.1:8080/x", "HTTPS://Example.org"})
        EXPECT_TRUE(opens_in_browser(uri)) << uri;
    for (const char* uri : {"talvo://localhost/library", "file:///etc/passwd", "javascript:alert(1)",
                            "data:text/html,x", "blob:talvo://localhost/1", "about:blank", "", "http:", "http://",
                            "https:/x", "httpx://a", "mailto:a@b.c", "ftp://example.org"})
        EXPECT_FALSE(opens_in_browser(uri)) << uri;
}

TEST(Handoff, DownloadNamesStayInTheFolder) {
    // Both kinds of slash separate folders, and only the last part is kept. Leading dots, and
    // trailing dots and spaces, are then dropped: "../../.bashrc" gives ".bashrc" and then
    // "bashrc". If nothing is left, as with "...", the name is "download". Control characters
    // become "_", while accented letters stay.
    const std::pair<const char*, const char*> cases[] = {
        {"students-2026-12-17.csv", "students-2026-12-17.csv"},
        {"../../.bashrc", "bashrc"},
        {"C:\\Users\\x\\report.csv", "report.csv"},
        {"line\nbreak.csv", "line_break.csv"},
        {"...", "download"},
        {"", "download"},
        {"name. ", "name"},
        {"Élèves – liste.csv", "Élèves – liste.csv"},
    };
    for (const auto& [suggested, expected] : cases) EXPECT_EQ(safe_download_name(suggested), expected) << suggested;
}

TEST(Handoff, AnExistingFileIsNeverOverwritten) {
    std::set<std::filesystem::path> taken = {"/d/talvo-leads.csv", "/d/talvo-leads (1).csv", "/d/notes", "/d/a.tar.gz"};
    auto exists = [&](const std::filesystem::path& p) { return taken.count(p) > 0; };
    EXPECT_EQ(unique_download_path("/d", "fees.csv", exists), "/d/fees.csv");
    // The plain name and "(1)" are both taken, so counting goes on to 2.
    EXPECT_EQ(unique_download_path("/d", "talvo-leads.csv", exists), "/d/talvo-leads (2).csv");
    EXPECT_EQ(unique_download_path("/d", "notes", exists), "/d/notes (1)");
    // The number goes before the last extension only, hence "a.tar (1).gz".
    EXPECT_EQ(unique_download_path("/d", "a.tar.gz", exists), "/d/a.tar (1).gz");
    // The suggested name is reduced here as well, so the result stays in "/d" even if the caller
    // has not cleaned it.
    EXPECT_EQ(unique_download_path("/d", "../a.tar.gz", exists), "/d/a.tar (1).gz");
}

}  // namespace
}  // namespace talvo
