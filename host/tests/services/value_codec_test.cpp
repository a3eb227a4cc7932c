/*
 * Pins down how values cross between JSON and SQLite in both directions. Binding is tested by
 * sending JSON values through select_rows on an in-memory database and asking SQLite what it
 * received. Decoding is tested through whole rows and, with decode_as, one value at a time under a
 * chosen type name. The two directions are not symmetric: an integer goes in as a real and a
 * boolean as text.
 */
#include "services/sql/value_codec.hpp"
#include "services/sql/statements.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace talvo::sql {
namespace {

struct MemoryDatabase {
    MemoryDatabase() { sqlite3_open(":memory:", &db); }
    ~MemoryDatabase() {
        // The cache member would be destroyed only after this body has run, so its statements are
        // released by hand first; sqlite3_close fails while any of them exist.
        cache.clear();
        sqlite3_close(db);
    }
    Json select(std::string_view query, const Json& values = Json::array()) {
        return select_rows(db, cache, query, values);
    }

    sqlite3* db = nullptr;
    StatementCache cache{100};
};

TEST(Binding, MapsJsonValuesToSqliteTypes) {
    MemoryDatabase memory;
    struct Case {
        Json value;
        const char* type;
        Json read_back;
    };
    const Case cases[] = {
        {nullptr, "null", nullptr},
        {"text", "text", "text"},
        {3, "real", 3.0},
        {-2.5, "real", -2.5},
        {true, "text", "true"},
        {false, "text", "false"},
        {Json::array({1, "a"}), "text", R"([1,"a"])"},
        {Json({{"b", 2}, {"a", 1}}), "text", R"({"b":2,"a":1})"},
    };
    for (const auto& c : cases) {
        // The value is bound twice, once for typeof and once to be read back. No column is
        // involved, so no column type can convert it on the way.
        auto rows = memory.select("SELECT typeof(?) AS type, ? AS value", Json::array({c.value, c.value}));
        EXPECT_EQ(rows, Json::array({{{"type", c.type}, {"value", c.read_back}}})) << c.value;
    }
}

TEST(Binding, ANumberMatchesAnIntegerColumnButTrueDoesNotMatchAJsonBoolean) {
    MemoryDatabase memory;
    memory.select("CREATE TABLE t (n INTEGER, data TEXT)");
    memory.select(R"(INSERT INTO t VALUES (3, '{"active":true}'))");
    // The bound 3.0 equals the stored integer 3, because SQLite compares numbers by value.
    EXPECT_EQ(memory.select("SELECT count(*) AS c FROM t WHERE n = ?", Json::array({3}))[0]["c"], 1);
    // json_extract gives the integer 1 for a JSON true, while the bound value is the text "true".
    // The two never compare equal, so a query has to be written with this in mind.
    EXPECT_EQ(memory.select("SELECT count(*) AS c FROM t WHERE json_extract(data, '$.active') = ?",
                            Json::array({true}))[0]["c"],
              0);
}

TEST(Decoding, FollowsTheStorageClassOfEachValue) {
    MemoryDatabase memory;
    memory.select("CREATE TABLE t (i INTEGER, r REAL, s TEXT, b BLOB, n NUMERIC, anything)");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the exact result proves that
    // integers are not routed through floating point.
    memory.select("INSERT INTO t VALUES (9007199254740993, 1.5, 'é', x'00ff10', NULL, 'x')");
    // The byte ff is not valid UTF-8, so the broken text must decode to null and not fail the row.
    auto rows = memory.select("SELECT *, count(*) AS total, CAST(x'ff' AS TEXT) AS broken FROM t");
    EXPECT_EQ(
        rows.dump(),
        R"([{"i":9007199254740993,"r":1.5,"s":"é","b":[0,255,16],"n":null,"anything":"x","total":1,"broken":null}])");
}

// Decodes `expression` as if SQLite had reported the type `type_name` for it.
Json decode_as(const char* type_name, const char* expression) {
    MemoryDatabase memory;
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(memory.db, (std::string("SELECT ") + expression).c_str(), -1, &raw, nullptr);
    // Declared after the database so that it is finalized first, before the connection is closed.
    std::unique_ptr<sqlite3_stmt, StatementDeleter> statement(raw);
    sqlite3_step(raw);
    return decode_value(type_name, sqlite3_column_value(raw, 0));
}

TEST(Decoding, KnowsEveryTypeNameOfTheTable) {
    // The type name decides here, not the stored value: 1 reported as NULL decodes to null.
    EXPECT_EQ(decode_as("NULL", "1"), nullptr);
    EXPECT_EQ(decode_as("TEXT", "'a'"), "a");
    EXPECT_EQ(decode_as("REAL", "2.25"), 2.25);
    EXPECT_EQ(decode_as("INTEGER", "-7"), -7);
    EXPECT_EQ(decode_as("NUMERIC", "42"), 42);
    EXPECT_EQ(decode_as("BOOLEAN", "1"), true);
    EXPECT_EQ(decode_as("BOOLEAN", "0"), false);
    // A NULL value stays null under a typed name and does not turn into false.
    EXPECT_EQ(decode_as("BOOLEAN", "NULL"), nullptr);
    EXPECT_EQ(decode_as("DATE", "'2026-01-31'"), "2026-01-31");
    EXPECT_EQ(decode_as("TIME", "'08:30:00'"), "08:30:00");
    EXPECT_EQ(decode_as("DATETIME", "'2026-01-31T08:30:00.000Z'"), "2026-01-31T08:30:00.000Z");
    EXPECT_EQ(decode_as("BLOB", "x''"), Json::array());
    EXPECT_EQ(decode_as("text", "'lower-case names too'"), "lower-case names too");
}

TEST(Decoding, RefusesUnknownTypeNames) {
    for (const char* type : {"JSONB", "VARCHAR(10)", ""}) {
        try {
            decode_as(type, "'x'");
            FAIL() << type;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), std::string("unsupported datatype: ") + type);
        }
    }
}

}  // namespace
}  // namespace talvo::sql
