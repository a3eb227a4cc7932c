// The access table turned into SQL: each condition kind, how grants for a caller add up, the
// write rules built around them, and the table itself covering the catalogue.
#include <gtest/gtest.h>

#include <algorithm>

#include "policy/access.h"
#include "policy/policies.h"
#include "schema/schema.h"

using namespace talvo;
using namespace talvo::policy;

namespace {

// Every caller has the same account and school, so results differ only by role, staff flag and
// sign-in. The two ids never show up in the expected SQL: it refers to them as ?1 (account) and ?2
// (school).
Caller caller(const char* role, bool staff = false, bool signed_in = true) {
    Caller c;
    c.signed_in = signed_in;
    c.user_id = "11111111-1111-4111-8111-111111111111";
    c.school_id = "22222222-2222-4222-8222-222222222222";
    c.role = role;
    c.platform_staff = staff;
    return c;
}

// The same set, OwnStudents, becomes one of two subqueries: a parent reaches students through
// guardian_links, a student through the profile on the student row. Both are held to the caller's
// school.
const std::string kChildren = "(SELECT student_id FROM guardian_links WHERE parent_profile_id = ?1 AND school_id = ?2)";
const std::string kSelf = "(SELECT id FROM students WHERE profile_id = ?1 AND school_id = ?2)";

}  // namespace

// The SQL is compared as whole text, so a change of spacing or brackets fails here even where its
// meaning is the same.
TEST(PolicyConditions, EachKindBecomesItsSql) {
    struct Case {
        const char* name;
        Condition condition;
        const char* role;
        std::string sql;
    };
    // Values written in the policy are quoted into the SQL, with a quote doubled, while the
    // caller's ids stay parameters. An empty all_of is true (1) and an empty any_of false (0), as
    // for any empty AND or OR. In the set naming the row, r.class_id inside the subquery points to
    // the outer row.
    const Case cases[] = {
        {"always", always(), "admin", "1"},
        {"caller's account", is_caller("sender_id"), "teacher", "r.sender_id = ?1"},
        {"value", is("audience", "school"), "parent", "r.audience = 'school'"},
        {"quote in a value", is("note", "it's"), "parent", "r.note = 'it''s'"},
        {"values", one_of("role", {"admin", "teacher"}), "parent", "r.role IN ('admin', 'teacher')"},
        {"null", is_null("read_at"), "student", "r.read_at IS NULL"},
        {"parent's role", is_caller_role("target_role"), "parent", "r.target_role = 'parent'"},
        {"student's role", is_caller_role("target_role"), "student", "r.target_role = 'student'"},
        // A role the policy does not know is never pasted into the SQL.
        {"unknown role", is_caller_role("target_role"), "x' OR 1=1 --", "0"},
        {"parent's children", in("student_id", Set::OwnStudents), "parent", "r.student_id IN " + kChildren},
        {"student's own record", in("id", Set::OwnStudents), "student", "r.id IN " + kSelf},
        {"set naming the row", in("student_id", Set::StudentsOfRowClass), "teacher",
         "r.student_id IN (SELECT student_id FROM enrollments WHERE school_id = ?2 AND class_id = r.class_id)"},
        {"nested", any_of({is_null("a"), all_of({is("b", "x"), is_caller("c")})}), "admin",
         "(r.a IS NULL OR (r.b = 'x' AND r.c = ?1))"},
        {"empty all", all_of({}), "admin", "1"},
        {"empty any", any_of({}), "admin", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(condition_sql(c.condition, caller(c.role), "r"), c.sql) << c.name;
}

namespace {

// A small table: an owner column referring to profiles, and a note.
schema::Table things(bool school_scoped = true, bool client_writable = true) {
    // The references drive the write checks: owner_id, pointing at profiles, brings in the
    // kOwnerInSchool test. school_id gets no such test, being held equal to the caller's school
    // already.
    schema::Table t;
    t.name = "things";
    schema::Column id;
    id.name = "id";
    schema::Column school;
    school.name = "school_id";
    school.references = "schools";
    schema::Column owner;
    owner.name = "owner_id";
    owner.references = "profiles";
    schema::Column note;
    note.name = "note";
    t.columns = {id, school, owner, note};
    // Without this flag the table counts as the school itself, and its own id is compared with ?2
    // in place of school_id.
    t.school_scoped = school_scoped;
    t.client_writable = client_writable;
    return t;
}

// Each grant shows one case: a read that ignores the school, full access, a conditional read and
// update, an insert of one's own rows, and staff reading everywhere. Grants without
// Reach::Anywhere gain the school test, and written_rows_also applies to every role's writes.
const TablePolicy kThings{
    .table = "things",
    .grants = {{kAnyAccount, kRead, is_caller("owner_id"), Reach::Anywhere},
               {kAdmin, kAll, always()},
               {kTeacher, kRead | kUpdate, is_null("note")},
               {kStudent, kInsert, is_caller("owner_id")},
               {kPlatformStaff, kRead, always(), Reach::Anywhere}},
    .written_rows_also = {is_null("note")},
    .insert_ignores = {"note"},
    .update_changes_only = {"note"},
};

// An empty owner passes, since there is nothing to look up; one that is set must be a profile of
// the caller's school.
const std::string kOwnerInSchool =
    "(w.owner_id IS NULL OR w.owner_id IN (SELECT id FROM \"profiles\" WHERE school_id = ?2))";

}  // namespace

TEST(PolicyGrants, ReadsAddUpTheGrantsOfTheCallersRole) {
    struct Case {
        const char* name;
        Caller who;
        std::string sql;
    };
    // A teacher matches two grants, joined by OR: the account-wide one without a school test, and
    // the teacher's own, where the school test is joined to note IS NULL. An administrator's
    // always() adds nothing beyond the school test. For platform staff one grant is true for every
    // row, so the whole predicate shrinks to 1. Signed out gives 0 whatever the role and staff
    // flag say.
    const Case cases[] = {
        {"signed out", caller("admin", true, false), "0"},
        {"administrator", caller("admin"), "(w.owner_id = ?1 OR w.school_id = ?2)"},
        {"teacher", caller("teacher"), "(w.owner_id = ?1 OR (w.school_id = ?2 AND w.note IS NULL))"},
        {"parent: only the account-wide grant", caller("parent"), "(w.owner_id = ?1)"},
        {"no role", caller(""), "(w.owner_id = ?1)"},
        {"platform staff reach every row", caller("parent", true), "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_predicate(c.who, things(), kThings, "w"), c.sql) << c.name;
    EXPECT_EQ(read_predicate(caller("admin"), things(false), kThings, "w"), "(w.owner_id = ?1 OR w.id = ?2)")
        << "a table that is the school itself is reached by its own id";
    EXPECT_EQ(read_predicate(caller("admin"), things(), TablePolicy{}, "w"), "0") << "a table without grants";
}

TEST(PolicyGrants, WritesStayInTheSchoolAndCheckEveryReference) {
    struct Case {
        const char* name;
        Caller who;
        Operation op;
        bool allowed;
        std::string using_sql;
        std::string check_sql;
    };
    // Three parts in a fixed order: the grant with its school test, the rule from
    // written_rows_also, and the reference test for owner_id.
    const std::string admin_check = "(w.school_id = ?2 AND w.note IS NULL AND " + kOwnerInSchool + ")";
    // For teachers note IS NULL stands twice in the check, once from their grant and once from
    // written_rows_also; the parts are joined without removing repeats. A refused write leaves
    // both predicates empty, so allowed has to be looked at before either is used.
    const Case cases[] = {
        {"administrator inserts", caller("admin"), Operation::Insert, true, "(w.school_id = ?2)", admin_check},
        {"administrator deletes", caller("admin"), Operation::Delete, true, "(w.school_id = ?2)", admin_check},
        {"teacher updates", caller("teacher"), Operation::Update, true, "(w.school_id = ?2 AND w.note IS NULL)",
         "(w.school_id = ?2 AND w.note IS NULL AND w.note IS NULL AND " + kOwnerInSchool + ")"},
        {"teacher may not delete", caller("teacher"), Operation::Delete, false, "", ""},
        {"student inserts own", caller("student"), Operation::Insert, true, "(w.school_id = ?2 AND w.owner_id = ?1)",
         "(w.school_id = ?2 AND w.owner_id = ?1 AND w.note IS NULL AND " + kOwnerInSchool + ")"},
        {"parent has no write grant", caller("parent"), Operation::Insert, false, "", ""},
        // Read grants for any account, or for platform staff, never let anyone write.
        {"no role writes nothing", caller("", true), Operation::Update, false, "", ""},
        {"signed out", caller("admin", false, false), Operation::Insert, false, "", ""},
    };
    for (const auto& c : cases) {
        WriteRule rule = write_rule(c.who, things(), kThings, c.op, "w");
        // rows_using holds the grants' conditions alone; rows_check starts from the same
        // conditions and adds what written rows must also satisfy.
        EXPECT_EQ(rule.allowed, c.allowed) << c.name;
        EXPECT_EQ(rule.rows_using, c.using_sql) << c.name;
        EXPECT_EQ(rule.rows_check, c.check_sql) << c.name;
    }

    // Two grants for the same write are either one, each within the school.
    TablePolicy two = kThings;
    // A second update grant for the same role widens it: a teacher may now also change rows that
    // have a note, if they own them.
    two.grants.push_back({kTeacher, kUpdate, is_caller("owner_id")});
    WriteRule either = write_rule(caller("teacher"), things(), two, Operation::Update, "w");
    // Each alternative carries its own school test, so neither one can reach into another school.
    EXPECT_EQ(either.rows_using, "((w.school_id = ?2 AND w.note IS NULL) OR (w.school_id = ?2 AND w.owner_id = ?1))");
    // The OR needs its own brackets here. AND binds tighter, so without them the note and owner
    // tests would apply to the second alternative only.
    EXPECT_EQ(either.rows_check,
              "(((w.school_id = ?2 AND w.note IS NULL) OR (w.school_id = ?2 AND w.owner_id = ?1)) "
              "AND w.note IS NULL AND " +
                  kOwnerInSchool + ")");
}

TEST(PolicyGrants, ColumnRulesShapeWhatAWriteKeeps) {
    WriteRule insert = write_rule(caller("admin"), things(), kThings, Operation::Insert, "w");
    // Each list belongs to one operation: insert fills ignored_on_insert and leaves frozen empty,
    // and update does the opposite.
    EXPECT_EQ(insert.ignored_on_insert, (std::set<std::string>{"note"}));
    EXPECT_TRUE(insert.frozen.empty());
    WriteRule update = write_rule(caller("admin"), things(), kThings, Operation::Update, "w");
    // Derived, not listed in the policy: the four columns of things minus update_changes_only,
    // which is note, leave these three.
    EXPECT_EQ(update.frozen, (std::set<std::string>{"id", "school_id", "owner_id"}));
    EXPECT_TRUE(update.ignored_on_insert.empty());

    TablePolicy hidden = kThings;
    // The rule lists the columns that stay visible; any other column is shown to a family caller
    // only where the condition holds.
    hidden.column_rules = {{kFamily, {"id", "note"}, is_caller("owner_id")}};
    EXPECT_EQ(column_condition(caller("parent"), hidden, "owner_id", "w"), "w.owner_id = ?1");
    // No value means no condition on the column. note is on the shown list, and a teacher, in the
    // last check, is not someone the rule is about.
    EXPECT_EQ(column_condition(caller("parent"), hidden, "note", "w"), std::nullopt);
    EXPECT_EQ(column_condition(caller("teacher"), hidden, "owner_id", "w"), std::nullopt);
}

TEST(PolicyGrants, RowsOnlyTheBackendWritesMaySendBackWhatTheCallerReads) {
    const schema::Table table = things(true, false);
    // An administrator holds kAll in kThings, and still the table's own flag wins over the grant.
    EXPECT_FALSE(write_rule(caller("admin"), table, kThings, Operation::Insert, "w").allowed);
    EXPECT_FALSE(write_rule(caller("admin"), table, kThings, Operation::Delete, "w").allowed);
    WriteRule update = write_rule(caller("teacher"), table, kThings, Operation::Update, "w");
    EXPECT_TRUE(update.allowed);
    // Compared with read_predicate itself and not with fixed text, so the two must go on agreeing
    // when the read rules change.
    EXPECT_EQ(update.rows_using, read_predicate(caller("teacher"), table, kThings, "w"));
    // No test is put on the row here, not even the note rule or the owner reference.
    EXPECT_EQ(update.rows_check, "1");
}

// Every table of the catalogue has exactly one entry, and every entry names columns its table has;
// write grants on a table only the backend writes would be ignored, so there are none.
TEST(AccessTable, CoversTheCatalogue) {
    const auto& catalogue = schema::catalogue();
    for (const auto& table : catalogue.tables()) {
        // Counting, where a lookup would stop at the first match, catches a doubled entry as well
        // as a missing one.
        auto entries = std::count_if(access_policies().begin(), access_policies().end(),
                                     [&](const TablePolicy& p) { return p.table == table.name; });
        EXPECT_EQ(entries, 1) << table.name;
    }
    for (const auto& policy : access_policies()) {
        const schema::Table* table = catalogue.table(policy.table);
        // This has to be ASSERT: table is dereferenced below, and an EXPECT would carry on with a
        // null pointer.
        ASSERT_NE(table, nullptr) << policy.table;
        for (const auto& grant : policy.grants) {
            // who and access are bit sets; a grant with either at zero would apply to nobody or
            // allow nothing.
            EXPECT_NE(grant.who, 0U) << policy.table;
            EXPECT_NE(grant.access, 0U) << policy.table;
            if (!table->client_writable) {
                EXPECT_EQ(grant.access & kWrite, 0U) << policy.table;
            }
        }
        // Gathers the column names from three separate lists, so that one loop can check them all
        // against the table.
        std::vector<std::string> named = policy.insert_ignores;
        named.insert(named.end(), policy.update_changes_only.begin(), policy.update_changes_only.end());
        for (const auto& rule : policy.column_rules) named.insert(named.end(), rule.shown.begin(), rule.shown.end());
        for (const auto& column : named) EXPECT_TRUE(table->has_column(column)) << policy.table << "." << column;
    }
}
