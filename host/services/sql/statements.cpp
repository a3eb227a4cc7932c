#include "services/sql/statements.hpp"

#include "services/sql/sqlite_error.hpp"
#include "services/sql/value_codec.hpp"

#include <stdexcept>

namespace talvo::sql {

namespace {

bool blank(std::string_view text) { return text.find_first_not_of(" \t\r\n;") == std::string_view::npos; }

template <typename OnRow>
ExecResult run_statements(sqlite3* db, StatementCache& cache, std::string_view query, const Json& values,
                          OnRow on_row) {
    if (!values.is_array()) throw std::runtime_error("invalid type for argument `values`");
    ExecResult result;
    std::size_t next_value = 0;
    while (!query.empty()) {
        auto& prepared = cache.prepare(db, query);
        query.remove_prefix(prepared.consumed);
        sqlite3_stmt* statement = prepared.statement.get();
        if (!statement) continue;  // blanks or a comment

        int parameters = sqlite3_bind_parameter_count(statement);
        for (int index = 1; index <= parameters && next_value < values.size(); ++index) {
            bind_value(statement, index, values[next_value++]);
        }

        // Too many values fail before the last statement runs, so nothing is half done.
        if (next_value < values.size() && blank(query)) throw SqliteError(SQLITE_RANGE, sqlite3_errstr(SQLITE_RANGE));

        auto changes_before = sqlite3_total_changes64(db);
        for (;;) {
            int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) {
                sqlite3_reset(statement);
                throw_last_error(db);
            }
            on_row(statement);
        }
        // sqlite3_changes keeps the count of the last INSERT, UPDATE or DELETE, so a statement
        // that changed nothing must not report it again.
        if (sqlite3_total_changes64(db) != changes_before) result.rows_affected += sqlite3_changes64(db);
        sqlite3_reset(statement);
    }
    if (next_value < values.size()) throw SqliteError(SQLITE_RANGE, sqlite3_errstr(SQLITE_RANGE));
    result.last_insert_id = sqlite3_last_insert_rowid(db);
    return result;
}

// A call may wrap its statements in BEGIN ... COMMIT, but never leaves a transaction open on the
// pooled connection: a failure rolls back everything the call did, so the next call (on this
// connection or another) starts clean.
template <typename OnRow>
ExecResult run_in_call(sqlite3* db, StatementCache& cache, std::string_view query, const Json& values, OnRow on_row) {
    ExecResult result;
    try {
        result = run_statements(db, cache, query, values, on_row);
    } catch (...) {
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    if (!sqlite3_get_autocommit(db)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw std::runtime_error("a transaction must end within the call that began it");
    }
    return result;
}

}  // namespace

ExecResult execute_statements(sqlite3* db, StatementCache& cache, std::string_view query, const Json& values) {
    return run_in_call(db, cache, query, values, [](sqlite3_stmt*) {});
}

Json select_rows(sqlite3* db, StatementCache& cache, std::string_view query, const Json& values) {
    Json rows = Json::array();
    run_in_call(db, cache, query, values, [&rows](sqlite3_stmt* statement) {
        Json row = Json::object();
        int columns = sqlite3_column_count(statement);
        for (int column = 0; column < columns; ++column) {
            row[sqlite3_column_name(statement, column)] = decode_column(statement, column);
        }
        rows.push_back(std::move(row));
    });
    return rows;
}

}  // namespace talvo::sql
