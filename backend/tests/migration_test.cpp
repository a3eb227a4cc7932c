// Data folders made when records of value went with their term, class or invoice: their keys
// are rebuilt to refuse such deletes, keeping every row.
#include <gtest/gtest.h>

#include "db/sqlite.h"
#include "schema/migration.h"
#include "schema/schema.h"

using namespace talvo;

namespace {

std::string text(const db::Value& v) { return std::get<std::string>(v); }

// The schema as it stood: every key that now refuses a delete took the rows with it.
void create_old_schema(db::Database& db) {
    for (auto table : schema::catalogue().tables()) {
        for (auto& c : table.columns)
            if (!c.references.empty() && c.on_delete.empty()) c.on_delete = "CASCADE";
        db.exec(schema::create_table_sql(table, table.name));
    }
    db.exec(schema::catalogue().ddl());
}

}  // namespace

TEST(KeyMigration, RebuildsChangedTablesKeepingRowsAndTriggers) {
    db::Database db(":memory:");
    create_old_schema(db);
    db.exec(R"sql(
INSERT INTO schools (id, name, created_at, updated_at) VALUES ('sc', 'S', 'x', 'x');
INSERT INTO students (id, school_id, first_name, last_name, status, created_at, updated_at) VALUES ('st', 'sc', 'A', 'B', 'active', 'x', 'x');
INSERT INTO terms (id, school_id, name, is_current, created_at, updated_at) VALUES ('t1', 'sc', 'Term 1', 0, 'x', 'x');
INSERT INTO marks (id, school_id, student_id, term_id, score, created_at, updated_at) VALUES ('m0', 'sc', 'st', 't1', 1, 'x', 'x');
INSERT INTO marks (id, school_id, student_id, term_id, score, created_at, updated_at) VALUES ('m1', 'sc', 'st', 't1', 12, 'x', 'x');
DELETE FROM marks WHERE id = 'm0';
INSERT INTO payments (id, school_id, student_id, amount, method, created_at, updated_at) VALUES ('p1', 'sc', 'st', 5, 'cash', 'x', 'x');
)sql");
    auto rowid_before = db.query("SELECT rowid FROM marks WHERE id = 'm1'").at(0).at(0);

    EXPECT_EQ(schema::rebuild_changed_keys(db, schema::catalogue()),
              5);  // marks, attendance, charges, payments, remarks
    db.exec(schema::catalogue().ddl());

    auto rule = db.query("SELECT on_delete FROM pragma_foreign_key_list('marks') WHERE \"from\" = 'term_id'");
    EXPECT_EQ(text(rule.at(0).at(0)), "NO ACTION");
    auto mark = db.query("SELECT rowid, score FROM marks WHERE id = 'm1'");
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_EQ(mark[0][0], rowid_before);
    EXPECT_EQ(std::get<double>(mark[0][1]), 12.0);
    // Indexes and the deletion feed's trigger come back with the table.
    EXPECT_EQ(db.query("SELECT 1 FROM sqlite_master WHERE name IN ('marks_tombstone', 'marks_term_id')").size(), 2u);
    EXPECT_EQ(db.query("SELECT 1 FROM sqlite_master WHERE name LIKE '%__rebuilt'").size(), 0u);

    // The keys now hold: neither the term nor the student goes while their records remain.
    EXPECT_THROW(db.exec("DELETE FROM terms WHERE id = 't1'"), db::SqlError);
    EXPECT_THROW(db.exec("DELETE FROM students WHERE id = 'st'"), db::SqlError);
    EXPECT_EQ(db.query("SELECT 1 FROM marks").size(), 1u);
    EXPECT_EQ(schema::rebuild_changed_keys(db, schema::catalogue()), 0);
}

TEST(KeyMigration, LeavesAFreshDatabaseAlone) {
    db::Database db(":memory:");
    db.exec(schema::catalogue().ddl());
    EXPECT_EQ(schema::rebuild_changed_keys(db, schema::catalogue()), 0);
}
