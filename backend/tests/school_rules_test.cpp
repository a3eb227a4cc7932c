// The rules a school's record and a school registration must meet, whatever the client sent.
#include <gtest/gtest.h>

#include "schools/school_rules.h"

using namespace talvo;

namespace {
using Row = std::map<std::string, db::Value>;
// A fixed year is passed to the checks, so the founded_year results stay the same whenever the
// tests run.
constexpr int kYear = 2026;
}  // namespace

TEST(SchoolRegistration, NamesAreTrimmedAndBetweenOneAndTwoHundredCharacters) {
    std::string longest(200, 'a');
    std::string accented;
    // A limit counted in bytes would already refuse this name at its 101st letter.
    for (int i = 0; i < 200; ++i) accented += "é";  // 200 characters, 400 bytes
    // A false result means that no rule was broken; otherwise the result holds the message for the
    // user.
    EXPECT_FALSE(schools::registration_error("  Lycée Ndjo ", " Awa Diop "));
    EXPECT_FALSE(schools::registration_error(longest, longest));
    EXPECT_FALSE(schools::registration_error(accented, "Awa"));
    // Length is judged after trimming, so a name of spaces or tabs counts as empty. The school's
    // name and the person's name have their own messages.
    EXPECT_EQ(schools::registration_error("   ", "Awa"), "Enter your school's name.");
    EXPECT_EQ(schools::registration_error(longest + "b", "Awa"), "The school's name can be at most 200 characters.");
    EXPECT_EQ(schools::registration_error("Lycée", " \t"), "Enter your full name.");
    EXPECT_EQ(schools::registration_error("Lycée", longest + "b"), "Your full name can be at most 200 characters.");
}

TEST(SchoolRecord, AcceptsWhatTheWizardSendsAndNulls) {
    // Several values sit on an edge: an estimate of 0 and a description of exactly 2000 characters
    // still pass, and a null principal_name is accepted as not filled in. The phone number mixes
    // the punctuation that people type: plus, brackets, dash, dot and spaces.
    Row row{{"name", std::string("Lycée Ndjo")},
            {"founded_year", std::int64_t{1998}},
            {"email", std::string("office@lycee.example")},
            {"phone", std::string("+237 (6) 99-00.11")},
            {"website", std::string("https://lycee.example/about")},
            {"student_count_estimate", std::int64_t{0}},
            {"academic_year_start_month", std::int64_t{9}},
            {"principal_name", db::Value{}},
            {"description", std::string(2000, 'x')}};
    EXPECT_FALSE(schools::school_record_error(row, kYear));
}

// Each case breaks one rule in an otherwise valid record, so the error can only be about that
// column.
TEST(SchoolRecord, RefusesEachBrokenRule) {
    struct Case {
        const char* column;
        db::Value value;
        const char* says_start;
    } cases[] = {
        {"name", std::string("  "), "The school's name cannot be empty"},
        {"founded_year", std::int64_t{3000}, "founded_year"},
        {"founded_year", std::int64_t{0}, "founded_year"},
        {"email", std::string("nope"), "email"},
        {"principal_email", std::string("a@b"), "principal_email"},
        {"phone", std::string("not a phone ☎"), "phone"},
        {"proprietor_phone", std::string("12"), "proprietor_phone"},
        {"website", std::string("javascript:alert(1)"), "website"},
        {"website", std::string("HTTPS://"), "website"},
        {"website", std::string("ftp://files.example"), "website"},
        {"student_count_estimate", std::int64_t{-5}, "student_count_estimate"},
        {"academic_year_end_month", std::int64_t{13}, "academic_year_end_month"},
        {"principal_name", std::string(300, 'p'), "principal_name can be at most 200"},
        {"description", std::string(2001, 'd'), "description can be at most 2000"},
    };
    for (const auto& c : cases) {
        Row row{{"name", std::string("Lycée")}};
        // In the first case this replaces the valid name set above; in the others it adds a second
        // column.
        row[c.column] = c.value;
        auto error = schools::school_record_error(row, kYear);
        // The message is dereferenced next, so a missing error has to end the test here.
        ASSERT_TRUE(error) << c.column;
        // rfind with position 0 matches only at the start. This pins which column and rule
        // answered and leaves the rest of the wording free.
        EXPECT_EQ(error->rfind(c.says_start, 0), 0u) << *error;
    }
}
