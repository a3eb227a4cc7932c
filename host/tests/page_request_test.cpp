/*
 * Checks how a page URL is turned into an answer from a table of embedded files. The first test
 * sends whole URLs through answer_request with the fixture pages and compares status, body, type
 * and allowed origin, and the second does the same with an empty table. The remaining tests call
 * the string helpers request_path, percent_decode, table_key and origin_of directly, with small
 * inputs that pin their edge cases. No test depends on another, so they can run in any order.
 */
#include "config/page_request.hpp"

#include <gtest/gtest.h>

#include "tests/fixture.hpp"

namespace talvo {
namespace {

constexpr std::string_view kOrigin = "talvo://localhost";

struct Case {
    const char* url;
    const char* served;  // fixture file whose bytes answer
    const char* type;
};

TEST(AnswerRequest, ResolvesEveryRequestFormToTheRightFile) {
    // A path that matches no file still expects status 200 with the document, so a wrong lookup
    // shows up only in the body and type. The logo row expects image/webp despite its .png name,
    // and robots.txt expects its own bytes but typed as text/html.
    const Case cases[] = {
        // The document for the root, its own path and every client route.
        {"talvo://localhost/", "index.html", "text/html"},
        {"talvo://localhost", "index.html", "text/html"},
        {"talvo://localhost/index.html", "index.html", "text/html"},
        {"talvo://localhost/auth", "index.html", "text/html"},
        {"talvo://localhost/dashboard/", "index.html", "text/html"},
        {"talvo://localhost/students/6f1c2a4e-0b7d-4c55-9a11-2f3e4d5c6b7a", "index.html", "text/html"},
        {"talvo://localhost/auth?mode=signup#top", "index.html", "text/html"},
        {"talvo://localhost/_serverFn/abc123", "index.html", "text/html"},
        // Hashed assets with their types; a missing script gets the document.
        {"talvo://localhost/assets/app-Ab12Cd34.js", "assets/app-Ab12Cd34.js", "text/javascript"},
        {"talvo://localhost/assets/app-Ab12Cd34.js?v=2", "assets/app-Ab12Cd34.js", "text/javascript"},
        {"talvo://localhost/assets/styles-C0ffee12.css", "assets/styles-C0ffee12.css", "text/css"},
        {"talvo://localhost/assets/styles%2DC0ffee12.css", "assets/styles-C0ffee12.css", "text/css"},
        {"talvo://localhost/assets/missing-00000000.js", "index.html", "text/html"},
        // Types by signature before extension.
        {"talvo://localhost/assets/talvo-logo-Dd55ee66.png", "assets/talvo-logo-Dd55ee66.png", "image/webp"},
        {"talvo://localhost/assets/photo-Ee77ff88.jpg", "assets/photo-Ee77ff88.jpg", "image/jpeg"},
        {"talvo://localhost/favicon.png", "favicon.png", "image/png"},
        {"talvo://localhost/icon.svg", "icon.svg", "image/svg+xml"},
        {"talvo://localhost/downloads/latest.json", "downloads/latest.json", "application/json"},
        {"talvo://localhost/robots.txt", "robots.txt", "text/html"},
        // The ".html" and "/index.html" fallbacks, in that order.
        {"talvo://localhost/about", "about.html", "text/html"},
        {"talvo://localhost/about/", "about.html", "text/html"},
        {"talvo://localhost/help", "help/index.html", "text/html"},
        // Separators: backslashes and empty components.
        {"talvo://localhost//assets///app-Ab12Cd34.js", "assets/app-Ab12Cd34.js", "text/javascript"},
        {"talvo://localhost/assets%5Capp-Ab12Cd34.js", "assets/app-Ab12Cd34.js", "text/javascript"},
        {"talvo://localhost/assets\\app-Ab12Cd34.js", "assets/app-Ab12Cd34.js", "text/javascript"},
        // Percent-decoding of UTF-8, and escapes that are not UTF-8.
        {"talvo://localhost/caf%C3%A9/menu.json", "café/menu.json", "application/json"},
        {"talvo://localhost/caf%E9/menu.json", "index.html", "text/html"},
        // "." and ".." never leave the table: they fall back to the document.
        {"talvo://localhost/assets/../index.html", "index.html", "text/html"},
        {"talvo://localhost/../../etc/passwd", "index.html", "text/html"},
        {"talvo://localhost/%2e%2e/%2e%2e/etc/passwd", "index.html", "text/html"},
        {"talvo://localhost/./assets/app-Ab12Cd34.js", "index.html", "text/html"},
        {"talvo://localhost/..%5C..%5Cwindows%5Cwin.ini", "index.html", "text/html"},
    };
    const EmbeddedPages pages = fixture_pages();
    for (const Case& c : cases) {
        const auto response = answer_request(pages, c.url, kOrigin);
        // The assertion ends the test here because the lines below dereference the optional. They
        // use EXPECT, so one run can report several differing rows, each with its URL.
        ASSERT_TRUE(response.has_value()) << c.url;
        EXPECT_EQ(response->status, 200) << c.url;
        EXPECT_EQ(response->body, fixture_file(c.served)) << c.url;
        EXPECT_EQ(response->content_type, c.type) << c.url;
        EXPECT_EQ(response->allow_origin, kOrigin) << c.url;
    }
}

// With no index.html to fall back on, even the root URL gives an empty optional, not a response
// with an error status.
TEST(AnswerRequest, NothingAnswersWithoutTheDocument) {
    const EmbeddedPages empty(0, {}, {});
    EXPECT_FALSE(answer_request(empty, "talvo://localhost/", kOrigin).has_value());
}

TEST(RequestPath, DropsQueryFragmentOriginAndOneTrailingSlash) {
    // The query and fragment go first, leaving "/a/b/", and then the final slash. Looking for the
    // slash first would miss it, since the full URL ends in "f".
    EXPECT_EQ(request_path("talvo://localhost/a/b/?q=1#f"), "/a/b");
    EXPECT_EQ(request_path("talvo://localhost/a//"), "/a/");
    // A URL without a path gives an empty string, not "/".
    EXPECT_EQ(request_path("talvo://localhost?q"), "");
    // Input without an origin is accepted, and the slash inside the query does not count as part
    // of the path.
    EXPECT_EQ(request_path("/a?x=/y"), "/a");
}

TEST(PercentDecode, ReplacesInvalidUtf8AndKeepsStrayPercents) {
    EXPECT_EQ(percent_decode("%41%62c"), "Abc");
    EXPECT_EQ(percent_decode("100%"), "100%");
    // "zz" is not hexadecimal and "%4" has only one digit, so both stay as written.
    EXPECT_EQ(percent_decode("%zz%4"), "%zz%4");
    EXPECT_EQ(percent_decode("caf%C3%A9"), "café");
    EXPECT_EQ(percent_decode("%FF"), "\uFFFD");
    EXPECT_EQ(percent_decode("%C3"), "\uFFFD");                    // truncated sequence
    // E2 82 starts a three-byte sequence that "x" cannot continue. The two bytes share one mark
    // and "x" survives.
    EXPECT_EQ(percent_decode("%E2%82x"), "\uFFFDx");               // one mark for the broken prefix
    // After ED, UTF-8 allows only 80 to 9F, so A0 already breaks the sequence and each of the
    // three bytes gets its own mark.
    EXPECT_EQ(percent_decode("%ED%A0%80"), "\uFFFD\uFFFD\uFFFD");  // no surrogates
    EXPECT_EQ(percent_decode("%F0%9F%98%80"), "\U0001F600");
}

TEST(TableKey, JoinsComponentsKeepingDotsInPlace) {
    // Backslashes separate like slashes, empty components vanish, and the key gets one leading
    // slash.
    EXPECT_EQ(table_key("a\\b//c/"), "/a/b/c");
    // The ".." is kept as a plain component; resolving it would give "/b", a different key.
    EXPECT_EQ(table_key("a/../b"), "/a/../b");
    EXPECT_EQ(table_key(""), "/");
}

TEST(OriginOf, KeepsSchemeAndAuthority) {
    EXPECT_EQ(origin_of("talvo://localhost/dashboard?x"), "talvo://localhost");
    EXPECT_EQ(origin_of("http://127.0.0.1:8080"), "http://127.0.0.1:8080");
    // There is a scheme but no "//" with an authority, so the origin is empty.
    EXPECT_EQ(origin_of("about:blank"), "");
}

}  // namespace
}  // namespace talvo
