// The planner's choice for a class's register of one day, as the table interface asks for it
// (the school's policy, the filters, then id order): with the rows counted it reads through the
// class's index; uncounted, it walks the whole school's records in id order.
#include <gtest/gtest.h>

#include <string>

#include "db/sqlite.h"
#include "policy/policies.h"
#include "rest/query.h"
#include "rest/sql_builder.h"
#include "schema/migration.h"
#include "schema/schema.h"

using namespace talvo;

namespace {

constexpr const char* kSchool = "22222222-2222-4222-8222-222222222222";

// Forty classes with fifty days of twenty learners each: one class's day is 20 of 40,000 rows.
void add_attendance(db::Database& db) {
    db.exec("PRAGMA foreign_keys=OFF;");  // the learners and classes themselves play no part
    db.exec(std::string("INSERT INTO schools (id, name, created_at, updated_at) VALUES ('") + kSchool +
            "', 's', 'x', 'x');");
    db.exec(
        std::string(R"sql(
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39999)
INSERT INTO attendance (id, school_id, student_id, class_id, date, status, created_at, updated_at)
SELECT printf('a0000000-0000-4000-8000-%012d', i), ')sql") +
        kSchool +
        R"sql(', printf('b0000000-0000-4000-8000-%012d', i % 800), printf('c0000000-0000-4000-8000-%012d', i / 1000),
       printf('2026-01-%02d', 1 + (i / 20) % 50), 'present', 'x', 'x' FROM n;)sql");
}

std::string register_plan(db::Database& db) {
    policy::Caller admin;
    admin.signed_in = true;
    admin.user_id = "11111111-1111-4111-8111-111111111111";
    admin.role = "admin";
    admin.school_id = kSchool;
    rest::SqlBuilder builder(admin, schema::catalogue());
    rest::Sql sql = builder.select_rows(*schema::catalogue().table("attendance"),
                                        rest::parse_query({{"select", "*"},
                                                           {"class_id", "eq.c0000000-0000-4000-8000-000000000007"},
                                                           {"date", "eq.2026-01-09"},
                                                           {"order", "id.asc"},
                                                           {"limit", "1000"}}));
    std::string plan;
    for (const auto& row : db.query("EXPLAIN QUERY PLAN " + sql.text, sql.binds)) plan += db::as_text(row[3]) + "\n";
    EXPECT_EQ(db.query(sql.text, sql.binds).size(), 20U);
    return plan;
}

}  // namespace

TEST(Statistics, ARegisterDayIsReadThroughTheClassOnceCounted) {
    db::Database db(":memory:");
    db.exec(schema::catalogue().ddl());
    add_attendance(db);
    EXPECT_NE(register_plan(db).find("attendance_school_id"), std::string::npos) << "the fault this guards against";
    schema::refresh_statistics(db);
    std::string plan = register_plan(db);
    EXPECT_EQ(plan.find("attendance_school_id"), std::string::npos) << plan;
    EXPECT_NE(plan.find("attendance_class_id"), std::string::npos) << plan;
}
