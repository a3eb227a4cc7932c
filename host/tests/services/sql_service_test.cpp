/*
 * Tests SQLite storage from the connection string up to the bridge commands. A string such as
 * sqlite:name.db is mapped to a file in one folder, load opens it, and execute and select then
 * find it by that same string until close forgets it. Below the service, ConnectionPool lends out
 * connections together with a StatementCache, and both are also tested directly. Most checks
 * compare exact error texts or dumped JSON, so wording, column order and the difference between 1
 * and 1.0 all count.
 */
#include "services/sql/sql_service.hpp"

#include "tests/bridge/call_command.hpp"
#include "tests/services/temp_folder.hpp"

#include <gtest/gtest.h>

namespace talvo::sql {
namespace {

// Turns an exception into its text so that a test can compare it directly. The marker for a call
// that did not throw is itself a non-empty string, which lets a test expect success as well.
std::string error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(ConnectionString, NamesAPlainFileInTheFolder) {
    EXPECT_EQ(database_file("sqlite:talvo-local.db", "/cfg/app"), "/cfg/app/talvo-local.db");
    EXPECT_EQ(database_file("sqlite:talvo-local-0b7c_9.db", "/cfg/app"), "/cfg/app/talvo-local-0b7c_9.db");
    // These fail on the scheme, which is case-sensitive: SQLITE:x.db is refused although
    // sqlite:x.db would pass. The names in the next list have the right scheme and fail later,
    // with a different message.
    for (const char* bad : {"talvo-local.db", "postgres://x", "SQLITE:x.db", ":x.db"}) {
        EXPECT_EQ(error_of([&] { database_file(bad, "/cfg"); }), std::string("invalid connection url: ") + bad);
    }
    // A page once opened any file: absolute paths, parents, hidden files, odd characters.
    for (const char* bad : {"sqlite:/etc/x.db", "sqlite:../../x.db", "sqlite:sub/x.db", "sqlite:..", "sqlite:.hidden",
                            "sqlite:", "sqlite:a:b.db", "sqlite:x\\y.db", "sqlite:file:x.db?mode=ro"}) {
        EXPECT_EQ(error_of([&] { database_file(bad, "/cfg"); }), std::string("invalid database name: ") + bad);
    }
}

// Members are built in this order and destroyed in reverse, so the service is gone before temp_
// deletes the files beneath it. The order must stay, since folder_ needs temp_ and service_ needs
// folder_. Nothing creates folder_ here; that is left to load.
class SqlServiceTest : public ::testing::Test {
protected:
    testing::TempFolder temp_;
    std::filesystem::path folder_ = temp_.path() / "config" / "org.talvo.lumenfold";
    SqlService service_{folder_};
    const std::string db_ = "sqlite:talvo-local.db";
};

TEST_F(SqlServiceTest, LoadCreatesTheFolderAndANewDatabaseInWalMode) {
    EXPECT_EQ(service_.load(db_), db_);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "talvo-local.db"));
    EXPECT_EQ(service_.select(db_, "PRAGMA journal_mode", Json::array())[0]["journal_mode"], "wal");
    // SQLite normally leaves foreign keys off for a new connection, so a 1 shows that the service
    // switched them on.
    EXPECT_EQ(service_.select(db_, "PRAGMA foreign_keys", Json::array())[0]["foreign_keys"], 1);

    service_.execute(db_, "CREATE TABLE kept (id TEXT)", Json::array());
    service_.load(db_);  // a reload opens the same file again
    EXPECT_EQ(service_.select(db_, "SELECT name FROM sqlite_master", Json::array()),
              Json::parse(R"([{"name":"kept"}])"));
}

// A reloaded page finds its database open: closing it would checkpoint the whole write-ahead log
// (and remove it) while the page's first statement waits.
TEST_F(SqlServiceTest, AReloadKeepsTheOpenDatabase) {
    const auto wal = folder_ / "talvo-local.db-wal";
    service_.load(db_);
    service_.execute(db_, "CREATE TABLE kept (id TEXT); INSERT INTO kept VALUES ('a')", Json::array());
    // Must hold before the reload; otherwise the check after it would say nothing about whether
    // the database stayed open.
    ASSERT_TRUE(std::filesystem::exists(wal));
    service_.load(db_);
    EXPECT_TRUE(std::filesystem::exists(wal));
    EXPECT_EQ(service_.select(db_, "SELECT id FROM kept", Json::array()), Json::parse(R"([{"id":"a"}])"));
}

// Statements stay inside the opened database: a page once attached and wrote any file.
TEST_F(SqlServiceTest, RefusesToReachOtherFiles) {
    service_.load(db_);
    service_.execute(db_, "CREATE TABLE kept (id TEXT)", Json::array());
    const auto outside = (temp_.path() / "outside.db").string();
    for (const std::string& statement :
         {"ATTACH DATABASE '" + outside + "' AS other", "VACUUM INTO '" + outside + "'",
          std::string("SELECT load_extension('/tmp/x.so')"), std::string("DETACH DATABASE main")}) {
        // Only a fragment of the message is compared, because SQLite words the refusal differently
        // for a function than for a statement.
        EXPECT_NE(error_of([&] { service_.execute(db_, statement, Json::array()); }).find("authoriz"),
                  std::string::npos)
            << statement;
    }
    // A VACUUM INTO or ATTACH that got through could have created this file, so its absence
    // confirms the refusals came before any write.
    EXPECT_FALSE(std::filesystem::exists(outside));
    // Compacting the database in place still works.
    EXPECT_NO_THROW(service_.execute(db_, "VACUUM", Json::array()));
}

TEST_F(SqlServiceTest, WritesAndReadsTypedRowsInColumnOrder) {
    service_.load(db_);
    service_.execute(db_, "CREATE TABLE outbox (id INTEGER PRIMARY KEY, payload TEXT NOT NULL, attempts INTEGER)",
                     Json::array());
    auto first =
        service_.execute(db_, "INSERT INTO outbox (payload, attempts) VALUES (?, ?)", Json::array({"{\"a\":1}", 0}));
    EXPECT_EQ(first.rows_affected, 1);
    EXPECT_EQ(first.last_insert_id, 1);
    auto second = service_.execute(db_, "INSERT INTO outbox (payload, attempts) VALUES (?, ?)", Json::array({"b", 4}));
    EXPECT_EQ(second.last_insert_id, 2);
    // Raises attempts from 0 to 1 and from 4 to 5, the values the select below expects.
    EXPECT_EQ(service_.execute(db_, "UPDATE outbox SET attempts = attempts + 1", Json::array()).rows_affected, 2);
    // A statement that changes no rows reports none, not the previous statement's count.
    EXPECT_EQ(service_.execute(db_, "CREATE TABLE IF NOT EXISTS other (x)", Json::array()).rows_affected, 0);

    auto rows = service_.select(db_, "SELECT attempts, payload, id FROM outbox ORDER BY id", Json::array());
    // Comparing the dumped text also checks key order, which must follow the SELECT list and not
    // the alphabet or the table. The attempts come back as integers because the INTEGER column
    // converts the bound numbers.
    EXPECT_EQ(rows.dump(), R"([{"attempts":1,"payload":"{\"a\":1}","id":1},{"attempts":5,"payload":"b","id":2}])");
}

TEST_F(SqlServiceTest, ReportsErrorsAsThePagesSeeThem) {
    service_.load(db_);
    service_.execute(db_, "CREATE TABLE parent (id TEXT PRIMARY KEY)", Json::array());
    service_.execute(db_, "CREATE TABLE child (parent_id TEXT REFERENCES parent(id))", Json::array());
    auto empty = Json::array();
    EXPECT_EQ(error_of([&] { service_.select(db_, "SELECT * FROM missing", empty); }),
              "error returned from database: (code: 1) no such table: missing");
    // 787 is SQLite's extended code for a foreign key failure, 19 + 3 * 256. The plain constraint
    // code would be 19, so this also pins that extended codes are reported.
    EXPECT_EQ(error_of([&] { service_.execute(db_, "INSERT INTO child VALUES ('nobody')", empty); }),
              "error returned from database: (code: 787) FOREIGN KEY constraint failed");
    // One placeholder but two values: the surplus value is an error and is not silently dropped.
    EXPECT_EQ(error_of([&] {
                  service_.execute(db_, "SELECT ?", Json::array({1, 2}));
              }),
              "error returned from database: (code: 25) column index out of range");
    EXPECT_EQ(error_of([&] { service_.execute("sqlite:other.db", "SELECT 1", empty); }),
              "database sqlite:other.db not loaded");
    EXPECT_EQ(error_of([&] { service_.load("mysql:x"); }), "invalid connection url: mysql:x");
    EXPECT_EQ(error_of([&] { service_.load("sqlite:/nonexistent-folder/x.db"); }),
              "invalid database name: sqlite:/nonexistent-folder/x.db");
}

TEST_F(SqlServiceTest, WaitsForADatabaseLockedByAnotherConnection) {
    service_.load(db_);
    service_.execute(db_, "CREATE TABLE t (x)", Json::array());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder_ / "talvo-local.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, so the service's insert is certain to meet a
    // locked database.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread holder([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    // Well inside the busy timeout, the write goes through once the other connection commits.
    EXPECT_EQ(service_.execute(db_, "INSERT INTO t VALUES (2)", Json::array()).rows_affected, 1);
    // The thread still uses the other connection for its COMMIT, so it must be joined before that
    // connection is closed.
    holder.join();
    sqlite3_close(other);
    EXPECT_EQ(service_.select(db_, "SELECT count(*) AS n FROM t", Json::array())[0]["n"], 2);
}

TEST_F(SqlServiceTest, RunsEveryStatementOfAQueryWithItsOwnValues) {
    service_.load(db_);
    // The values are dealt out across the statements in order: CREATE takes none, the first INSERT
    // takes 1, and the second takes 2 and 3.
    auto result =
        service_.execute(db_, "CREATE TABLE t (a, b); INSERT INTO t VALUES (?, 'x'); INSERT INTO t VALUES (?, ?);",
                         Json::array({1, 2, 3}));
    // The count is summed over the whole call: 0 for the CREATE and 1 for each INSERT.
    EXPECT_EQ(result.rows_affected, 2);
    // JSON numbers are bound as reals, and columns without a declared type keep them that way,
    // hence 1.0 and not 1.
    EXPECT_EQ(service_.select(db_, "SELECT a, b FROM t", Json::array()).dump(),
              R"([{"a":1.0,"b":"x"},{"a":2.0,"b":3.0}])");
}

TEST_F(SqlServiceTest, ATransactionCommitsWholeOrLeavesNothing) {
    service_.load(db_);
    service_.execute(db_, "CREATE TABLE t (a UNIQUE)", Json::array());
    service_.execute(db_, "BEGIN IMMEDIATE; INSERT INTO t VALUES (?); INSERT INTO t VALUES (?); COMMIT",
                     Json::array({1, 2}));
    // The second insert fails: the first is rolled back with it and the connection is clean again.
    EXPECT_NE(error_of([&] {
                  service_.execute(db_, "BEGIN IMMEDIATE; INSERT INTO t VALUES (?); INSERT INTO t VALUES (?); COMMIT",
                                   Json::array({3, 1}));
              }),
              "");
    // A transaction left open would leak into whichever call next used the connection, so the call
    // is refused and its insert of 4 undone.
    EXPECT_EQ(error_of([&] { service_.execute(db_, "BEGIN; INSERT INTO t VALUES (4)", Json::array()); }),
              "a transaction must end within the call that began it");
    service_.execute(db_, "INSERT INTO t VALUES (5)", Json::array());
    // Rows 3 and 4 are missing because their transactions were rolled back. The 5 is a literal in
    // the SQL and stays an integer, while the bound 1 and 2 became reals.
    EXPECT_EQ(service_.select(db_, "SELECT a FROM t ORDER BY a", Json::array()).dump(),
              R"([{"a":1.0},{"a":2.0},{"a":5}])");
}

TEST_F(SqlServiceTest, CloseForgetsOneOrEveryDatabase) {
    service_.load(db_);
    service_.load("sqlite:second.db");
    service_.close(db_);
    EXPECT_EQ(error_of([&] { service_.select(db_, "SELECT 1", Json::array()); }),
              "database sqlite:talvo-local.db not loaded");
    // Closing a named database that is not open is an error, unlike closing with no name, which
    // closes whatever is still open.
    EXPECT_EQ(error_of([&] { service_.close(db_); }), "database sqlite:talvo-local.db not loaded");
    service_.close(std::nullopt);
    EXPECT_EQ(error_of([&] { service_.select("sqlite:second.db", "SELECT 1", Json::array()); }),
              "database sqlite:second.db not loaded");
}

TEST_F(SqlServiceTest, CommandsTakeThePagesArguments) {
    bridge::WorkerPool workers{2};
    bridge::Router router{grants::access_grants(), workers};
    start_sql_service(router, service_);
    auto session = bridge::testing::main_session();
    // Sends a command through the router as a page would, so argument names and the JSON shape of
    // results are tested along with the service.
    auto call = [&](const char* command, Json args) {
        return bridge::testing::call(router, session, command, std::move(args));
    };

    EXPECT_EQ(call("plugin:sql|load", {{"db", db_}}).value, db_);
    // The result is a pair of numbers, the affected rows and the last insert id; both are 0 for a
    // CREATE on a new database. Leaving out "values" is allowed.
    EXPECT_EQ(call("plugin:sql|execute", {{"db", db_}, {"query", "CREATE TABLE t (id TEXT, n INTEGER)"}}).value,
              Json::array({0, 0}));
    EXPECT_EQ(
        call("plugin:sql|execute", {{"db", db_}, {"query", "INSERT INTO t VALUES (?, ?)"}, {"values", {"a", 2}}}).value,
        Json::array({1, 1}));
    EXPECT_EQ(call("plugin:sql|select", {{"db", db_}, {"query", "SELECT * FROM t WHERE n = ?"}, {"values", {2}}}).value,
              Json::parse(R"([{"id":"a","n":2}])"));
    EXPECT_EQ(call("plugin:sql|select", {{"db", "sqlite:nope"}, {"query", "SELECT 1"}}).error,
              "database sqlite:nope not loaded");
    EXPECT_EQ(call("plugin:sql|close", {{"db", db_}}).value, true);
    // Without "db" the command closes everything, and it succeeds even though nothing is open any
    // more.
    EXPECT_EQ(call("plugin:sql|close", Json::object()).value, true);
}

TEST(ConnectionPool, GivesUpWaitingForAConnectionAfterTheTimeout) {
    testing::TempFolder temp;
    PoolSettings settings;
    // With a single connection, one holder is enough to make the next caller wait the full 200 ms
    // and fail.
    settings.max_connections = 1;
    settings.acquire_timeout = std::chrono::milliseconds(200);
    ConnectionPool pool(temp.path() / "pool.db", settings);

    std::promise<void> busy, release;
    auto released = release.get_future().share();
    std::thread holder([&] {
        pool.run([&](sqlite3*, StatementCache&) {
            busy.set_value();
            released.wait();
        });
    });
    // Waits until the holder is inside run and owns the connection. Without this the main thread
    // could get it first and no timeout would occur.
    busy.get_future().wait();
    EXPECT_EQ(error_of([&] { pool.run([](sqlite3*, StatementCache&) {}); }),
              "pool timed out while waiting for an open connection");
    release.set_value();
    holder.join();
    // The timeout must not damage the pool: once the connection is returned, the same call
    // succeeds and reuses it.
    EXPECT_EQ(error_of([&] { pool.run([](sqlite3*, StatementCache&) {}); }), "(no error)");
    EXPECT_EQ(pool.open_connections(), 1u);
}

TEST(ConnectionPool, OpensUpToItsSizeAndHandsAFreedConnectionToAWaiter) {
    testing::TempFolder temp;
    PoolSettings settings;
    settings.max_connections = 2;
    ConnectionPool pool(temp.path() / "pool.db", settings);

    // A promise can be set only once, so each holder has its own busy signal, while one shared
    // future lets both wait for the same release.
    std::promise<void> first_busy, second_busy, release;
    auto released = release.get_future().share();
    auto hold = [&](std::promise<void>& busy) {
        return std::thread([&] {
            pool.run([&](sqlite3*, StatementCache&) {
                busy.set_value();
                released.wait();
            });
        });
    };
    auto first = hold(first_busy);
    auto second = hold(second_busy);
    first_busy.get_future().wait();
    second_busy.get_future().wait();
    EXPECT_EQ(pool.open_connections(), 2u);

    auto waiter = std::async(std::launch::async, [&] { pool.run([](sqlite3*, StatementCache&) {}); });
    // Still waiting after 100 ms means the pool neither opened a third connection nor let two
    // callers share one.
    EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    release.set_value();
    // Rethrows whatever the waiter threw, so a timeout inside the pool would fail the test here.
    waiter.get();
    first.join();
    second.join();
    EXPECT_EQ(pool.open_connections(), 2u);
}

TEST(ConnectionPool, RetiresIdleAndOldConnections) {
    testing::TempFolder temp;
    PoolSettings old;
    old.max_lifetime = std::chrono::milliseconds(0);
    ConnectionPool short_lived(temp.path() / "a.db", old);
    short_lived.run([](sqlite3*, StatementCache&) {});
    EXPECT_EQ(short_lived.open_connections(), 0u);  // past its lifetime when it came back

    PoolSettings idle;
    idle.idle_timeout = std::chrono::milliseconds(0);
    idle.sweep_interval = std::chrono::milliseconds(5);
    ConnectionPool idling(temp.path() / "b.db", idle);
    idling.run([](sqlite3*, StatementCache&) {});
    // Idle connections are closed by a periodic sweep and not by the call that returns them, so
    // the test polls for up to about two seconds (400 rounds of 5 ms).
    for (int i = 0; i < 400 && idling.open_connections() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(idling.open_connections(), 0u);
}

TEST(StatementCache, KeepsTheMostRecentlyUsedStatements) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    {
        // The inner scope destroys the cache, and with it the prepared statements, before
        // sqlite3_close, which refuses to close a connection that still has statements.
        StatementCache cache(2);
        auto* first = cache.prepare(db, "SELECT 1").statement.get();
        cache.prepare(db, "SELECT 2");
        // The same pointer means a cache hit. The lookup also makes "SELECT 1" the most recent
        // entry, which is why "SELECT 2" is the one dropped next.
        EXPECT_EQ(cache.prepare(db, "SELECT 1").statement.get(), first);
        cache.prepare(db, "SELECT 3");  // pushes out "SELECT 2", the least recently used
        EXPECT_EQ(cache.size(), 2u);
        EXPECT_EQ(cache.prepare(db, "SELECT 1").statement.get(), first);
    }
    sqlite3_close(db);
}

}  // namespace
}  // namespace talvo::sql
