/*
 * Wraps a SQLite connection, its statements and its transactions so that failures surface as
 * SqlError and handles are released by destructors. Database::query takes a statement from a
 * per-connection cache, binds the values, copies out the rows and resets it for the next use. Two
 * aggregate SQL functions build JSON text row by row and consult the connection's current tally,
 * which a TallyScope sets, so a statement can be stopped while it runs.
 */
#include "db/sqlite.h"

#include <sqlite3.h>

#include <memory>
#include <string_view>
#include <utility>

namespace talvo::db {

namespace {
[[noreturn]] void fail(sqlite3* db, int rc) {
    // Prefers the connection's extended code, and uses `rc` when the connection reports none.
    throw SqlError(sqlite3_extended_errcode(db) ? sqlite3_extended_errcode(db) : rc, sqlite3_errmsg(db));
}
}  // namespace

Statement::Statement(sqlite3* db, const std::string& sql) : db_(db), stmt_(nullptr) {
    int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) fail(db, rc);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// The source is left with a null statement, which sqlite3_finalize ignores, so the handle is
// finalized once.
Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }

void Statement::bind(int index, const Value& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the value may go away before the statement
    // runs. An empty string binds as empty text, not as NULL.
    int rc = std::visit(
        [&](const auto& v) -> int {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) return sqlite3_bind_null(stmt_, index);
            else if constexpr (std::is_same_v<T, std::int64_t>) return sqlite3_bind_int64(stmt_, index, v);
            else if constexpr (std::is_same_v<T, double>) return sqlite3_bind_double(stmt_, index, v);
            else return sqlite3_bind_text(stmt_, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        },
        value);
    if (rc != SQLITE_OK) fail(db_, rc);
}

void Statement::bind_all(const std::vector<Value>& values) {
    // SQLite numbers parameters from 1: values[0] goes to ?1, the order insert_sql writes its
    // marks in.
    for (std::size_t i = 0; i < values.size(); ++i) bind(static_cast<int>(i + 1), values[i]);
}

bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Code and message are taken before the reset, which may itself change the connection's error
    // state.
    int code = sqlite3_extended_errcode(db_);
    std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(stmt_);
    throw SqlError(code, message);
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::column_count() const { return sqlite3_column_count(stmt_); }

Value Statement::column(int index) const {
    switch (sqlite3_column_type(stmt_, index)) {
        case SQLITE_NULL:
            return std::monostate{};
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(stmt_, index));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt_, index);
        default:
            // Blobs come this way too and are returned as a string of their bytes.
            return text(index);
    }
}

std::string Statement::text(int index) const {
    const unsigned char* p = sqlite3_column_text(stmt_, index);
    if (!p) return {};
    // The length is asked for after the text, so it counts the bytes of the UTF-8 form; NULs
    // inside the text are kept.
    return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index)));
}

void Statement::append_text(int index, std::string& out) const {
    const unsigned char* p = sqlite3_column_text(stmt_, index);
    if (p) out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index)));
}

std::int64_t Statement::integer(int index) const { return sqlite3_column_int64(stmt_, index); }

bool Statement::is_null(int index) const { return sqlite3_column_type(stmt_, index) == SQLITE_NULL; }

namespace {

// The group one call of tally_array or tally_object builds.
struct TallyGroup {
    std::string text;
    bool any = false;
};

// Without `create` this returns null for a group that saw no row; with it, null means SQLite had
// no memory for the slot.
TallyGroup* tally_group(sqlite3_context* context, bool create) {
    // SQLite's aggregate memory starts zeroed; it holds an owning pointer to the group.
    auto** slot = static_cast<TallyGroup**>(sqlite3_aggregate_context(context, create ? sizeof(TallyGroup*) : 0));
    if (!slot) return nullptr;
    if (!*slot && create) *slot = std::make_unique<TallyGroup>().release();
    return *slot;
}

void tally_step(sqlite3_context* context, int, sqlite3_value** args) {
    const auto& use = *static_cast<const Database::TallyUse*>(sqlite3_user_data(context));
    TallyGroup* group = tally_group(context, true);
    if (!group) return sqlite3_result_error_nomem(context);
    std::string_view text = "null";
    if (const unsigned char* p = sqlite3_value_text(args[0]))
        text = {reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_value_bytes(args[0]))};
    // The tally is asked before the text is added, so a refused row never grows the group. The
    // extra 1 allows for a separator: `{"a":1}` counts as 8 bytes. With no tally set, rows pass
    // unchecked.
    if (*use.tally && !(*use.tally)(text.size() + 1, sqlite3_value_int(args[1])))
        return sqlite3_result_error(context, "the statement's tally stopped it", -1);
    // With `many`, rows 1 and 2 give "[1" and then "[1,2", and tally_final closes it as "[1,2]".
    // Otherwise a later row replaces the earlier one.
    if (!use.many) group->text.clear();
    else group->text += group->any ? ',' : '[';
    group->text += text;
    group->any = true;
}

void tally_final(sqlite3_context* context) {
    // SQLite calls this once per group, also when the statement stops early: the group ends here.
    const auto& use = *static_cast<const Database::TallyUse*>(sqlite3_user_data(context));
    // Takes ownership back from SQLite's slot, so the group is freed on every way out.
    std::unique_ptr<TallyGroup> group(tally_group(context, false));
    if (!group) {
        // A group without rows still gives a value: an empty array for `many`, NULL otherwise.
        if (use.many) sqlite3_result_text(context, "[]", 2, SQLITE_STATIC);
        else sqlite3_result_null(context);
        return;
    }
    if (use.many) group->text += ']';
    sqlite3_result_text64(context, group->text.data(), group->text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

Database::TallyScope::TallyScope(Database& db, Tally tally) : db_(db) { db_.tally_ = std::move(tally); }

// Clears the tally rather than restoring an earlier one, so scopes on one connection must not be
// nested.
Database::TallyScope::~TallyScope() { db_.tally_ = nullptr; }

Database::Database(const std::string& path) {
    // NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use one Database
    // at the same time.
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "cannot open database";
        // A failed open can still leave a handle, and the destructor does not run when a
        // constructor throws, so it is closed here, after its message is copied.
        sqlite3_close(db_);
        throw SqlError(rc, "cannot open database " + path + ": " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to 5 seconds for another connection's lock before reporting busy.
    sqlite3_busy_timeout(db_, 5000);
    // Foreign keys and the synchronous level belong to the connection, not the file, so they are
    // set on each open.
    exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    for (const auto& [name, use] : {std::pair{"tally_array", &tallyArray_}, std::pair{"tally_object", &tallyObject_}}) {
        // Both names share one step and one final function and differ only in `use`. That points
        // into this object, which must therefore stay in place while the connection is open.
        // DIRECTONLY keeps the functions out of views and triggers.
        rc = sqlite3_create_function_v2(db_, name, 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, use, nullptr, tally_step,
                                        tally_final, nullptr);
        if (rc == SQLITE_OK) continue;
        sqlite3_close(db_);
        throw SqlError(rc, "cannot register the tally functions");
    }
}

Database::~Database() {
    cache_.clear();  // statements first: a connection with statements left does not close
    sqlite3_close(db_);
}

void Database::exec(const std::string& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // SQLite allocated the message, so it is copied before being freed.
        std::string message = err ? err : "SQL error";
        sqlite3_free(err);
        throw SqlError(sqlite3_extended_errcode(db_), message);
    }
}

Statement Database::prepare(const std::string& sql) { return Statement(db_, sql); }

std::vector<std::vector<Value>> Database::query(const std::string& sql, const std::vector<Value>& values) {
    // Writes run the same few statements once per record: each is prepared once per connection.
    auto found = cache_.find(sql);
    if (found == cache_.end()) {
        // A full cache is emptied whole, before the new statement goes in and while no reference
        // into it is held here.
        if (cache_.size() >= kCachedStatements) cache_.clear();
        found = cache_.emplace(sql, prepare(sql)).first;
    }
    Statement& st = found->second;
    // Reset whatever happens, so no finished statement keeps its read snapshot open.
    struct Reset {
        Statement& st;
        ~Reset() { st.reset(); }
    } reset{st};
    // Reset also clears the bindings, so a parameter without a value here is NULL, not a leftover
    // from the previous call.
    st.bind_all(values);
    std::vector<std::vector<Value>> rows;
    while (st.step()) {
        std::vector<Value> row;
        row.reserve(static_cast<std::size_t>(st.column_count()));
        for (int i = 0; i < st.column_count(); ++i) row.push_back(st.column(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

int Database::changes() const { return sqlite3_changes(db_); }

// IMMEDIATE takes the write lock at the start, so contention shows up here and not at the first
// write after some reads. SQLite refuses a second BEGIN inside an open transaction.
Transaction::Transaction(Database& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (!done_) {
        try {
            // A failed rollback is swallowed because a destructor must not throw.
            db_.exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    db_.exec("COMMIT");
    // Set only after COMMIT succeeds; if it throws, the destructor still rolls back.
    done_ = true;
}

}  // namespace talvo::db
