/*
 * Checks how versions are parsed and ordered, and when a candidate counts as an update for the
 * running version.
 */
#include "services/update/version.hpp"

#include <gtest/gtest.h>

#include "services/update/update_error.hpp"

namespace talvo::update {
namespace {

// Each row lists versions in strictly increasing precedence.
TEST(Version, OrdersBySemanticPrecedence) {
    const std::vector<std::vector<const char*>> chains = {
        {"0.4.0", "0.5.0", "0.5.1", "0.6.0-alpha", "0.6.0-alpha.1", "0.6.0-alpha.beta", "0.6.0-beta", "0.6.0-beta.2",
         "0.6.0-beta.11", "0.6.0-rc.1", "0.6.0", "0.10.0", "1.0.0"},
        {"1.9.9", "1.10.0", "2.0.0"},
    };
    // Only neighbours are compared, so a new entry must go in at its right place. Numeric parts
    // compare as numbers: beta.2 comes before beta.11.
    for (const auto& chain : chains)
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
            EXPECT_LT(Version::parse(chain[i]), Version::parse(chain[i + 1])) << chain[i] << " < " << chain[i + 1];
    // Build metadata does not affect the order, yet to_string() keeps it.
    EXPECT_EQ(Version::parse("1.0.0+build.1") <=> Version::parse("1.0.0+build.2"), std::strong_ordering::equal);
    EXPECT_EQ(Version::parse("1.2.3-rc.1+b7").to_string(), "1.2.3-rc.1+b7");
}

TEST(Version, UpdateRuleAgainstRunningVersion) {
    struct Case {
        const char* candidate;
        bool allow_downgrades;
        bool expected;
    };
    // Allowing downgrades admits 0.4.0 but not 0.5.0 itself, since an equal version is no update.
    // 0.5.0-rc.1 ranks below 0.5.0.
    const Case cases[] = {
        {"0.5.0", false, false},     {"0.4.0", false, false},      {"0.5.1", false, true}, {"0.6.0", false, true},
        {"0.6.0-beta", false, true}, {"0.5.0-rc.1", false, false}, {"0.4.0", true, true},  {"0.5.0", true, false},
    };
    const Version current = Version::parse("0.5.0");
    for (const auto& c : cases)
        EXPECT_EQ(is_update(current, Version::parse(c.candidate), c.allow_downgrades), c.expected)
            << c.candidate << " allowDowngrades=" << c.allow_downgrades;
}

TEST(Version, RejectsWhatIsNotASemanticVersion) {
    // Covers missing and extra parts, leading zeros, empty identifiers and a number too large for
    // 64 bits.
    for (const char* text : {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.2.x", "v1.2.3", "1.2.3-", "1.2.3-01", "1.2.3-a..b",
                             "1.2.3+", "1.2.3-a_b", "99999999999999999999.0.0"}) {
        EXPECT_THROW(Version::parse(text), UpdateError) << text;
    }
}

}  // namespace
}  // namespace talvo::update
