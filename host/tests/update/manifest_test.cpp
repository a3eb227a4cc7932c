/*
 * Parses release manifests from literal JSON and checks the fields, the rewritten publication
 * date, the JSON kept alongside and, for bad input, the error text. The last test goes on from a
 * parsed manifest to select_platform, which picks the download for a list of target keys.
 * Manifests come in two shapes: one with a `platforms` object, and one with a single download at
 * the top level that is not tied to a platform.
 */
#include "services/update/manifest.hpp"

#include <gtest/gtest.h>

#include "services/update/update_error.hpp"
#include "tests/update/test_support.hpp"

namespace talvo::update {
namespace {

using testing::error_of;

// A body that parses would give error_of's "no error", which matches none of the texts expected
// below.
std::string manifest_error(const std::string& body) {
    return error_of([&] { parse_manifest(body); });
}

TEST(Manifest, ReadsEveryFieldAndKeepsTheWholeJson) {
    Manifest m = parse_manifest(R"({
        "version": "0.6.0", "notes": "Faster sync", "pub_date": "2026-05-01T10:20:30.500+02:00",
        "platforms": {"windows-x86_64": {"url": "https://example.org/a.exe", "signature": "c2ln"}},
        "channel": "stable"})");
    EXPECT_EQ(m.version.to_string(), "0.6.0");
    EXPECT_EQ(m.notes, "Faster sync");
    // The parsed date is rewritten, here from .500 to .5, while raw_json below keeps the text as
    // it came.
    EXPECT_EQ(m.pub_date, "2026-05-01T10:20:30.5+02:00");
    ASSERT_TRUE(m.platforms);
    EXPECT_EQ(m.platforms->at("windows-x86_64").url, "https://example.org/a.exe");
    // Kept whole and in the order received.
    EXPECT_EQ(m.raw_json.dump(),
              R"({"version":"0.6.0","notes":"Faster sync","pub_date":"2026-05-01T10:20:30.500+02:00",)"
              R"("platforms":{"windows-x86_64":{"url":"https://example.org/a.exe","signature":"c2ln"}},)"
              R"("channel":"stable"})");
}

TEST(Manifest, AcceptsNameForVersionAndTopLevelDownload) {
    // `name` takes the place of `version`, and the top-level `url` and `signature` end up in
    // any_platform.
    Manifest m = parse_manifest(R"({"name": "1.0.0", "url": "https://example.org/a.msi", "signature": "c2ln"})");
    EXPECT_EQ(m.version.to_string(), "1.0.0");
    EXPECT_FALSE(m.notes);
    EXPECT_FALSE(m.pub_date);
    ASSERT_TRUE(m.any_platform);
    EXPECT_EQ(m.any_platform->url, "https://example.org/a.msi");
}

TEST(Manifest, PubDateIsWrittenBackInRfc3339) {
    // The letters become upper case, trailing zeros of the fraction go (.120000 becomes .12) and
    // -00:00 turns into Z. Another offset, such as -05:30, is kept and not converted to UTC. The
    // last row is a valid day because 2024 is a leap year.
    const std::pair<const char*, const char*> cases[] = {
        {"2020-06-22T19:25:57Z", "2020-06-22T19:25:57Z"},
        {"2020-06-22t19:25:57z", "2020-06-22T19:25:57Z"},
        {"2020-06-22T19:25:57.120000Z", "2020-06-22T19:25:57.12Z"},
        {"2020-06-22T19:25:57-00:00", "2020-06-22T19:25:57Z"},
        {"2024-02-29T00:00:00-05:30", "2024-02-29T00:00:00-05:30"},
    };
    for (const auto& [given, written] : cases) {
        Manifest m =
            parse_manifest(std::string(R"({"version":"1.0.0","url":"u","signature":"s","pub_date":")") + given + "\"}");
        EXPECT_EQ(m.pub_date, written) << given;
    }
}

TEST(Manifest, ReportsTheFirstMissingOrInvalidField) {
    // Order counts when several fields are missing: with `version` alone, `url` is reported and
    // `signature` is not. 2023-02-29 fails on the day because 2023 is no leap year, and
    // "yesterday" already fails on the year.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"version":"0.4.0"})", "the `url` field was not set on the updater response"},
        {R"({"version":"0.4.0","url":"https://x/a.exe"})", "the `signature` field was not set on the updater response"},
        {R"({"url":"u","signature":"s"})", "missing field `version`"},
        {R"({"version":"0.4","url":"u","signature":"s"})",
         "invalid semantic version `0.4`: expected major.minor.patch"},
        {R"({"version":"1.0.0","url":"u","signature":"s","pub_date":"2023-02-29T00:00:00Z"})",
         "invalid value for `pub_date`: the day is out of range"},
        {R"({"version":"1.0.0","url":"u","signature":"s","pub_date":"yesterday"})",
         "invalid value for `pub_date`: expected 4 digits for the year"},
        {R"({"version":"1.0.0","platforms":{"windows-x86_64":{"signature":"s"}}})",
         "missing field `url` in platform `windows-x86_64`"},
        {R"(["1.0.0"])", "invalid type: array, expected a release manifest object"},
    };
    for (const auto& [body, text] : cases) EXPECT_EQ(manifest_error(body), text) << body;
    // The JSON library words its own syntax errors, so only a fragment of the text is checked.
    EXPECT_NE(manifest_error("{not json").find("parse error"), std::string::npos);
}

TEST(Manifest, SelectsTheFirstTargetKeyPresent) {
    Manifest m = parse_manifest(R"({"version":"0.6.0","platforms":{
        "windows-x86_64":{"url":"plain","signature":"s1"},
        "linux-x86_64":{"url":"linux","signature":"s2"}}})");
    // Keys are tried in the order given: the one ending in -nsis is absent, so the plain target is
    // used.
    EXPECT_EQ(select_platform(m, {"windows-x86_64-nsis", "windows-x86_64"}, false).url, "plain");
    EXPECT_EQ(select_platform(m, {"linux-x86_64"}, true).url, "linux");

    // The flag decides the wording of a failure: false lists all the keys tried, true names the
    // one platform.
    auto error = [&](const std::vector<std::string>& keys, bool single) {
        return error_of([&] { select_platform(m, keys, single); });
    };
    EXPECT_EQ(error({"windows-aarch64-msi", "windows-aarch64"}, false),
              "None of the fallback platforms `[\"windows-aarch64-msi\", \"windows-aarch64\"]` were found in the "
              "response `platforms` object");
    EXPECT_EQ(error({"darwin-aarch64"}, true),
              "the platform `darwin-aarch64` was not found in the response `platforms` object");

    // A top-level download answers even for a key that the manifest does not mention.
    Manifest any = parse_manifest(R"({"version":"0.6.0","url":"everywhere","signature":"s"})");
    EXPECT_EQ(select_platform(any, {"darwin-aarch64"}, true).url, "everywhere");
}

}  // namespace
}  // namespace talvo::update
