// The SQL produced for table requests: names only from the schema, values always bound, and
// every statement (policies included) valid for SQLite.
#include <gtest/gtest.h>

#include "db/sqlite.h"
#include "policy/policies.h"
#include "rest/api_error.h"
#include "rest/sql_builder.h"
#include "schema/schema.h"

using namespace talvo;
using namespace talvo::rest;

namespace {

// A signed-in administrator with fixed ids. Other tests copy it and change the role, so the school
// stays the same and only the permissions differ.
policy::Caller admin() {
    policy::Caller c;
    c.signed_in = true;
    c.user_id = "11111111-1111-4111-8111-111111111111";
    c.role = "admin";
    c.school_id = "22222222-2222-4222-8222-222222222222";
    return c;
}

class SqlBuilderTest : public ::testing::Test {
protected:
    SqlBuilderTest() : db_(":memory:") { db_.exec(schema::catalogue().ddl()); }

    // `table` must be a name the catalogue knows, as the lookup's result is dereferenced directly.
    // Refused input leaves here as an ApiError, whether parsing or building found it.
    Sql build(const std::string& table, const std::multimap<std::string, std::string>& params,
              const policy::Caller& caller) {
        SqlBuilder builder(caller, schema::catalogue());
        return builder.select_rows(*schema::catalogue().table(table), parse_query(params));
    }

    // Builds, then proves the statement prepares and runs.
    Sql build_and_run(const std::string& table, const std::multimap<std::string, std::string>& params,
                      const policy::Caller& caller = admin()) {
        Sql sql = build(table, params, caller);
        // Running the statement makes SQLite check its syntax, its table and column names and the
        // number of bound values, which comparing text could not show.
        db_.query(sql.text, sql.binds);
        return sql;
    }

    // Compares whole strings, so a pattern must be looked for with its percent signs. Values that
    // are not strings are skipped.
    bool bound(const Sql& sql, const std::string& value) {
        for (const auto& v : sql.binds)
            if (auto s = std::get_if<std::string>(&v); s && *s == value) return true;
        return false;
    }

    db::Database db_;
};

}  // namespace

// The tables are empty here, so the cases prove the form of the SQL and not which rows it picks.
TEST_F(SqlBuilderTest, ProducesRunnableSqlForEveryQueryForm) {
    // The requested table is t0 and nested embeds count on from there: classes is t0, enrollments
    // t1, students t2 and guardian_links t3. Case-sensitive `like` becomes GLOB because SQLite's
    // LIKE ignores ASCII case by default, and `ilike` becomes LIKE. An empty `in.()` list becomes
    // the constant 0, which matches no row. The null order is spelled out because SQLite sorts
    // nulls as the smallest values, so a plain DESC would put them last.
    struct Case {
        const char* table;
        std::multimap<std::string, std::string> params;
        std::vector<std::string> fragments;  // must all appear in the SQL text
    } cases[] = {
        {"profiles",
         {{"select", "id,full_name,schools(id,name)"}, {"id", "eq.11111111-1111-4111-8111-111111111111"}},
         {"FROM \"schools\" AS t1 WHERE t1.id = t0.\"school_id\"", "t0.\"id\" = ?"}},
        {"classes",
         {{"select", "name,enrollments(students(first_name,guardian_links(profiles(full_name))))"}},
         {"tally_array(", "t1.\"class_id\" = t0.id", "t2.id = t1.\"student_id\"", "t3.\"student_id\" = t2.id"}},
        {"terms",
         {{"is_current", "eq.true"}, {"order", "start_date"}},
         {"t0.\"is_current\" = ?", "ORDER BY t0.\"start_date\" ASC NULLS LAST, t0.rowid"}},
        {"announcements", {{"order", "published_at.desc"}}, {"DESC NULLS FIRST"}},
        {"grade_bands",
         {{"order", "min_score.desc.nullslast"}, {"limit", "200"}, {"offset", "10"}},
         {"DESC NULLS LAST", "LIMIT ?", "OFFSET ?"}},
        {"messages",
         {{"or",
           "(and(sender_id.eq.aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa,recipient_id.eq.bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb),and(sender_id.eq.bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb,recipient_id.eq.aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa))"}},
         {"((t0.\"sender_id\" = ?", ") OR ("}},
        {"messages",
         {{"read_at", "is.null"},
          {"sender_id", "in.(aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa,bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb)"}},
         {"t0.\"read_at\" IS NULL", "t0.\"sender_id\" IN (?"}},
        {"students", {{"last_name", "like.*an*"}, {"first_name", "ilike.A*"}}, {" GLOB ?", " LIKE ?", "ESCAPE '\\'"}},
        {"students", {{"status", "not.eq.active"}}, {"NOT (t0.\"status\" = ?"}},
        {"students", {{"id", "in.()"}}, {"(0)"}},
        {"timetable_slots",
         {{"select", "*,classes(id,name),subjects(id,name),teachers(id,full_name)"},
          {"order", "day_of_week,start_time"}},
         {"t0.\"day_of_week\" ASC NULLS LAST, t0.\"start_time\" ASC"}},
    };
    for (auto& c : cases) {
        Sql sql = build_and_run(c.table, c.params);
        // Fragments are searched for separately, so a case does not depend on the order or on the
        // text between them.
        for (const auto& f : c.fragments)
            EXPECT_NE(sql.text.find(f), std::string::npos) << c.table << ": " << f << "\n" << sql.text;
    }
}

TEST_F(SqlBuilderTest, HostileInputNeverReachesTheSqlText) {
    // The quote and bracket would close a pasted string literal, and the dashes would comment out
    // what follows it.
    const std::string payload = "'); DROP TABLE students; --";
    // bound_value is the input after decoding: in the `in` list, a\",b within quotes is the one
    // value a",b, because the escaped quote and the comma belong to it. For `ilike` the stars have
    // already become percent signs.
    struct Case {
        const char* table;
        std::multimap<std::string, std::string> params;
        std::string bound_value;  // must be bound, never pasted
    } values[] = {
        {"students", {{"last_name", "eq." + payload}}, payload},
        {"students", {{"last_name", "in.(\"" + std::string("a\\\",b") + "\",x)"}}, "a\",b"},
        {"students", {{"or", "(last_name.eq.\"" + payload + "\",first_name.eq.x)"}}, payload},
        {"students", {{"email", "ilike.*" + payload + "*"}}, "%" + payload + "%"},
        {"students", {{"select", "\"first_name\""}, {"first_name", "eq.\"; DROP"}}, "\"; DROP"},
    };
    for (auto& c : values) {
        Sql sql = build_and_run(c.table, c.params);
        EXPECT_EQ(sql.text.find("DROP"), std::string::npos) << sql.text;
        EXPECT_TRUE(bound(sql, c.bound_value)) << c.bound_value;
    }
    // The codes tell two kinds of refusal apart. Text that breaks the query syntax gives PGRST100.
    // A properly quoted name is read as a name and then not found, giving 42703: "first_name""x"
    // is one name with a quote inside. An id that is no UUID gives 22P02, and an embed without a
    // relation gives PGRST200.
    struct Refusal {
        std::multimap<std::string, std::string> params;
        const char* code;
    } refusals[] = {
        {{{"select", "first_name\";DROP TABLE students;--"}}, "PGRST100"},
        {{{"select", "\"first_name\"\"x\""}}, "42703"},
        {{{"select", "\"x\" FROM students; --\""}}, "PGRST100"},
        {{{"id;DROP TABLE students", "eq.1"}}, "PGRST100"},
        {{{"order", "last_name;DROP TABLE students"}}, "PGRST100"},
        {{{"order", "\"password\""}}, "42703"},
        {{{"id", "eq.1 OR 1=1"}}, "22P02"},
        {{{"status", "is.true"}}, "42883"},
        {{{"select", "first_name,terms(id)"}}, "PGRST200"},
        {{{"select", "first_name,nonexistent(id)"}}, "PGRST200"},
        {{{"limit", "1;DROP"}}, "PGRST100"},
    };
    for (auto& r : refusals) {
        try {
            // The statement is only built, not run, so the refusal has to come before SQLite sees
            // anything.
            build("students", r.params, admin());
            // Reached only when no exception was thrown, which means that the input was accepted.
            ADD_FAILURE() << "accepted " << r.params.begin()->first << "=" << r.params.begin()->second;
        } catch (const ApiError& e) {
            EXPECT_EQ(e.code, r.code) << r.params.begin()->second << ": " << e.what();
        }
    }
    // The accepted payloads above did run as bound values, and the table they tried to drop is
    // still there.
    EXPECT_FALSE(db_.query("SELECT name FROM sqlite_master WHERE name = 'students'").empty());
}

TEST_F(SqlBuilderTest, OutputsBooleansAsJsonAndHidesOtherChildrenFromFamilies) {
    // The school has the id that admin() carries, so these rows belong to the caller's own school.
    db_.exec(
        "INSERT INTO schools (id, name, created_at, updated_at) VALUES ('22222222-2222-4222-8222-222222222222', 's', 'x', 'x');"
        "INSERT INTO academic_years (id, school_id, name, is_current, created_at, updated_at) VALUES "
        "('33333333-3333-4333-8333-333333333333', '22222222-2222-4222-8222-222222222222', 'y', 1, 'x', 'x');"
        "INSERT INTO students (id, school_id, first_name, last_name, status, email, created_at, updated_at) VALUES "
        "('44444444-4444-4444-8444-444444444444', '22222222-2222-4222-8222-222222222222', 'A', 'B', 'active', 'a@b', 'x', 'x');");
    Sql years = build_and_run("academic_years", {{"select", "is_current"}});
    // A row comes back as one JSON text in a single column. The stored integer 1 must appear there
    // as true and not as 1.
    EXPECT_EQ(std::get<std::string>(db_.query(years.text, years.binds)[0][0]), "{\"is_current\":true}");

    policy::Caller parent = admin();
    parent.role = "parent";
    Sql students = build_and_run("students", {{"select", "first_name,email"}}, parent);
    // The parent belongs to the student's school, but no link to the student was stored. Sharing a
    // school is not enough, so the result is empty.
    EXPECT_TRUE(db_.query(students.text, students.binds).empty());
}

// A hidden column must not leak through the rows or the count a filter, an or/not tree or an
// order selects: a student once read another child's code by prefix search.
TEST_F(SqlBuilderTest, HiddenColumnsTakeNoPartInFiltersOrderOrCounts) {
    db_.exec(
        "INSERT INTO schools (id, name, created_at, updated_at) VALUES ('22222222-2222-4222-8222-222222222222', 's', 'x', 'x');"
        "INSERT INTO students (id, school_id, first_name, last_name, status, email, created_at, updated_at) VALUES "
        "('44444444-4444-4444-8444-444444444444', '22222222-2222-4222-8222-222222222222', 'A', 'B', 'active', 'secret@x', 'x', 'x'),"
        "('55555555-5555-4555-8555-555555555555', '22222222-2222-4222-8222-222222222222', 'C', 'D', 'active', 'zz@x', 'x', 'x');");
    policy::Caller student = admin();
    student.role = "student";  // linked to neither row
    SqlBuilder builder(student, schema::catalogue());
    const auto& table = *schema::catalogue().table("students");
    // The count is a single row with one integer. Rows and counts are built by the same builder
    // for the same caller, so both are held to the same rules.
    auto count = [&](const std::multimap<std::string, std::string>& params) {
        Sql sql = builder.count_rows(table, parse_query(params));
        return std::get<std::int64_t>(db_.query(sql.text, sql.binds)[0][0]);
    };
    // Other children are not read at all; no filter, tree or order brings them back.
    EXPECT_EQ(count({}), 0);
    // Without the limit on rows this prefix would match secret@x and count 1, which would let a
    // caller find the address letter by letter.
    EXPECT_EQ(count({{"email", "like.secret*"}}), 0);
    EXPECT_EQ(count({{"or", "(email.eq.secret@x,first_name.eq.nobody)"}}), 0);
    EXPECT_EQ(count({{"email", "not.is.null"}}), 0);
    // Neither stored email is null. A count of 2 here would mean that the hidden values were
    // replaced by null but the rows were still counted.
    EXPECT_EQ(count({{"email", "is.null"}}), 0);
    // Ordering by the hidden column is not an error; the statement runs and simply returns
    // nothing.
    Sql ordered = builder.select_rows(table, parse_query({{"select", "first_name"}, {"order", "email.desc"}}));
    EXPECT_TRUE(db_.query(ordered.text, ordered.binds).empty());
}

TEST_F(SqlBuilderTest, EveryPolicyIsValidSqlForEveryRoleAndTable) {
    // The empty role and "janitor" stand for accounts without a known role: their predicates must
    // be valid SQL too.
    for (const char* role : {"admin", "teacher", "parent", "student", "", "janitor"}) {
        for (bool staff : {false, true}) {
            policy::Caller c = admin();
            c.role = role;
            c.platform_staff = staff;
            for (const auto& table : schema::catalogue().tables()) {
                // The user id is ?1 and the school id ?2, which leaves ?3 for this query's own row
                // id. Naming ?3 also makes SQLite count three parameters even when a predicate
                // uses neither of the first two, so binding three values does not fail.
                std::vector<db::Value> binds{c.user_id, c.school_id, std::int64_t{1}};
                auto run = [&](const std::string& predicate) {
                    // An empty predicate has nothing to check, and pasting it after AND would be a
                    // syntax error.
                    if (predicate.empty()) return;
                    // No rows were stored, so this tests that the predicate can be prepared, not
                    // what it allows. The alias must be the "w" given to the policy functions
                    // below.
                    EXPECT_NO_THROW(db_.query(
                        "SELECT 1 FROM \"" + table.name + "\" AS w WHERE w.rowid = ?3 AND " + predicate, binds))
                        << role << " " << table.name << ": " << predicate;
                };
                run(policy::read_predicate(c, table, "w"));
                // A write rule can hold two predicates, rows_using and rows_check, and both are
                // run for each operation.
                for (auto op : {policy::Operation::Insert, policy::Operation::Update, policy::Operation::Delete}) {
                    auto rule = policy::write_rule(c, table, op, "w");
                    run(rule.rows_using);
                    run(rule.rows_check);
                }
            }
        }
    }
}

// Found by fuzzing: an account without a role asking for an exact count once got a 500, as the
// count statement had no parameters for the caller's values.
TEST_F(SqlBuilderTest, CountsRunForCallersWhoSeeNothing) {
    for (const char* role : {"", "janitor"}) {
        policy::Caller c = admin();
        c.role = role;
        SqlBuilder builder(c, schema::catalogue());
        for (const auto& table : schema::catalogue().tables()) {
            // With no filters in the request, the statement and its values come only from the
            // caller's rules, the case in which the number of parameters and of bound values can
            // drift apart.
            Sql sql = builder.count_rows(table, parse_query({}));
            EXPECT_NO_THROW(db_.query(sql.text, sql.binds)) << role << " " << table.name;
        }
    }
}

TEST(LikePatterns, TranslateToCaseSensitiveGlobs) {
    // Unescaped % and * both become *, and _ becomes ?. Characters that are special only to GLOB
    // are put in brackets to stay literal: [x]? gives [[]x][?], where the lone ] needs no bracket.
    // A backslash makes the next character literal, so 50\% ends in a plain percent sign and a\*b
    // gives a[*]b.
    struct Case {
        const char* like;
        const char* glob;
    } cases[] = {{"*an*", "*an*"}, {"a%b_c", "a*b?c"}, {"50\\%", "50%"}, {"[x]?", "[[]x][?]"}, {"a\\*b", "a[*]b"}};
    for (const auto& c : cases) EXPECT_EQ(like_to_glob(c.like), c.glob) << c.like;
}
