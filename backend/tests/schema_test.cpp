// The stored schema: unique keys the client relies on, and versions that always move.
#include <gtest/gtest.h>

#include "db/sqlite.h"
#include "schema/schema.h"

using namespace talvo;

namespace {

// Google Test builds a new fixture object for each test, and so a new in-memory database: rows
// stored by one test are not there in the next.
class SchemaTest : public ::testing::Test {
protected:
    SchemaTest() : db_(":memory:") {
        db_.exec(schema::catalogue().ddl());
        db_.exec(schema::catalogue().ddl());  // creating twice is harmless
        // The tests store rows whose parents, such as school 'sc' or student 'st', do not exist.
        // With foreign keys enforced those inserts would fail as constraint errors too, and
        // inserts() would answer false for the wrong reason.
        db_.exec("PRAGMA foreign_keys = OFF");
    }
    // True when the statement ran, false when the database refused it. An SQL error of another
    // kind, such as a misspelled column, also gives false but fails the test as well, so an
    // EXPECT_FALSE on the result cannot pass because of broken SQL.
    bool inserts(const std::string& sql) {
        try {
            db_.exec(sql);
            return true;
        } catch (const db::SqlError& e) {
            EXPECT_TRUE(e.is_constraint()) << e.what();
            return false;
        }
    }
    db::Database db_;
};

}  // namespace

// The rows of each refused pair have different ids and otherwise equal values, so the refusal
// comes from the unique key over the other columns and not from the primary key.
TEST_F(SchemaTest, EnforcesTheUniqueKeysTheClientUpsertsOn) {
    auto attendance = [&](const char* id, const char* date) {
        return inserts(
            std::string(
                "INSERT INTO attendance (id, school_id, student_id, class_id, date, status, created_at, updated_at) VALUES ('") +
            id + "', 'sc', 'st', 'c', '" + date + "', 'present', 'x', 'x')");
    };
    EXPECT_TRUE(attendance("1", "2026-01-01"));
    // Same student, class and date as row 1, so it is refused; row 3 changes just the date and is
    // accepted.
    EXPECT_FALSE(attendance("2", "2026-01-01"));
    EXPECT_TRUE(attendance("3", "2026-01-02"));

    // Gradebook marks leave the per-term key empty and per-term marks the assessment: nulls
    // never collide, so both shapes live side by side.
    auto mark = [&](const char* id, const char* assessment, const char* subject) {
        // `assessment` and `subject` are pasted as raw SQL, so a caller passes either NULL or a
        // value with its own quotes. The term and the assessment type follow the subject: "'sub'"
        // brings 't' and 'at', while "NULL" makes both of them NULL.
        return inserts(
            std::string(
                "INSERT INTO marks (id, school_id, student_id, assessment_id, subject_id, term_id, assessment_type_id, created_at, updated_at) VALUES ('") +
            id + "', 'sc', 'st', " + assessment + ", " + subject + ", " +
            (std::string(subject) == "NULL" ? "NULL" : "'t'") + ", " +
            (std::string(subject) == "NULL" ? "NULL" : "'at'") + ", 'x', 'x')");
    };
    EXPECT_TRUE(mark("m1", "'a1'", "NULL"));
    EXPECT_FALSE(mark("m2", "'a1'", "NULL"));
    EXPECT_TRUE(mark("m3", "NULL", "'sub'"));
    EXPECT_FALSE(mark("m4", "NULL", "'sub'"));
    // With both keys empty two such rows are still accepted, as SQLite counts nulls in a unique
    // index as distinct.
    EXPECT_TRUE(mark("m5", "NULL", "NULL"));
    EXPECT_TRUE(mark("m6", "NULL", "NULL"));

    EXPECT_TRUE(inserts(
        "INSERT INTO report_remarks (id, school_id, student_id, term_id, created_at, updated_at) VALUES ('r1', 'sc', 'st', 't', 'x', 'x')"));
    EXPECT_FALSE(inserts(
        "INSERT INTO report_remarks (id, school_id, student_id, term_id, created_at, updated_at) VALUES ('r2', 'sc', 'st', 't', 'x', 'x')"));
    EXPECT_TRUE(inserts(
        "INSERT INTO student_fees (id, school_id, student_id, fee_item_id, term_id, amount_due, created_at, updated_at) VALUES ('f1', 'sc', 'st', 'fi', 't', 1, 'x', 'x')"));
    EXPECT_FALSE(inserts(
        "INSERT INTO student_fees (id, school_id, student_id, fee_item_id, term_id, amount_due, created_at, updated_at) VALUES ('f2', 'sc', 'st', 'fi', 't', 1, 'x', 'x')"));
}

TEST_F(SchemaTest, EveryUpdateMovesTheVersion) {
    // 'old' cannot be mistaken for a timestamp, so the check below does not depend on the clock
    // moving between the insert and the update.
    db_.exec(
        "INSERT INTO guardians (id, school_id, full_name, created_at, updated_at) VALUES ('g', 'sc', 'A', 'x', 'old')");
    // The statement does not name updated_at, so a new value there can only come from the schema
    // itself.
    db_.exec("UPDATE guardians SET full_name = 'B'");
    auto version = [&] { return std::get<std::string>(db_.query("SELECT updated_at FROM guardians")[0][0]); };
    EXPECT_NE(version(), "old");
    // The time of the run is not known, so just the width is compared: 32 characters, with six
    // digits of fraction and a numeric offset.
    EXPECT_EQ(version().size(), std::string("2026-01-01T00:00:00.000000+00:00").size());
    // An update that sets the version itself keeps its own value; the automatic one must not
    // overwrite it.
    db_.exec("UPDATE guardians SET full_name = 'C', updated_at = 'set by the request'");
    EXPECT_EQ(version(), "set by the request");
}

TEST(Relations, ResolveEveryEmbedTheClientUsesToExactlyOneForeignKey) {
    struct Case {
        const char* from;
        const char* member;
        bool many;
    } cases[] = {
        {"profiles", "schools", false},
        {"classes", "teachers", false},
        {"classes", "enrollments", true},
        {"enrollments", "students", false},
        {"enrollments", "classes", false},
        {"students", "enrollments", true},
        {"students", "guardian_links", true},
        {"guardian_links", "students", false},
        {"guardian_links", "profiles", false},
        {"class_subjects", "subjects", false},
        {"class_subjects", "teachers", false},
        {"class_subjects", "classes", false},
        {"timetable_slots", "classes", false},
        {"timetable_slots", "subjects", false},
        {"timetable_slots", "teachers", false},
        {"attendance", "classes", false},
        {"announcements", "classes", false},
        {"fee_items", "classes", false},
        {"student_fees", "fee_items", false},
        {"student_fees", "students", false},
        {"payments", "students", false},
        {"payments", "terms", false},
        {"invoices", "students", false},
        {"student_guardians", "students", false},
        {"student_guardians", "guardians", false},
    };
    for (const auto& c : cases) {
        // The same key gives `many` from one side only: classes to enrollments is true,
        // enrollments to classes is false.
        auto relations = schema::catalogue().relations(c.from, c.member);
        // An empty result would make relations[0] invalid and two results would make the embed
        // ambiguous, so the test stops here at the first such case.
        ASSERT_EQ(relations.size(), 1u) << c.from << " -> " << c.member;
        EXPECT_EQ(relations[0].many, c.many) << c.from << " -> " << c.member;
    }
}

TEST_F(SchemaTest, KeepsOneCurrentTermPerSchoolAndMendsDataStoredBefore) {
    auto term = [&](const char* id, const char* school, const char* start, int current) {
        return inserts(
            std::string(
                "INSERT INTO terms (id, school_id, name, start_date, is_current, created_at, updated_at) VALUES ('") +
            id + "', '" + school + "', 'T', '" + start + "', " + std::to_string(current) + ", 'x', 'x')");
    };
    // A folder from before the rule: two current terms in one school.
    db_.exec("DROP INDEX terms_one_current");
    // The later term is stored first, so a repair that simply kept the first stored row would
    // leave 'late' and fail below.
    EXPECT_TRUE(term("late", "sc", "2027-01-05", 1));
    EXPECT_TRUE(term("early", "sc", "2026-09-01", 1));
    EXPECT_TRUE(term("other", "sc2", "2026-09-01", 1));
    // SQLite cannot create a unique index over rows that already break it, so running the schema
    // again has to clear the extra flag before the index comes back.
    db_.exec(schema::catalogue().ddl());
    auto current = db_.query("SELECT id FROM terms WHERE is_current = 1 ORDER BY id");
    ASSERT_EQ(current.size(), 2u);
    // Of the two terms in 'sc', the one starting 2026-09-01 stays current and the one starting
    // 2027-01-05 loses the flag. School 'sc2' had one current term and keeps it.
    EXPECT_EQ(std::get<std::string>(current[0][0]), "early");
    EXPECT_EQ(std::get<std::string>(current[1][0]), "other");
    // The index is in force again: a second current term is refused, while the same start date
    // with the flag off is accepted.
    EXPECT_FALSE(term("again", "sc", "2027-04-15", 1));
    EXPECT_TRUE(term("next", "sc", "2027-04-15", 0));
}
