#pragma once

#include "bridge/json.hpp"
#include "services/sql/statement_cache.hpp"

#include <sqlite3.h>

#include <cstdint>
#include <string_view>

namespace talvo::sql {

struct ExecResult {
    std::int64_t rows_affected = 0;
    std::int64_t last_insert_id = 0;
};

// Runs every statement of `query` in turn, in autocommit mode. The positional values are
// taken in order: each statement binds as many as it has parameters.
ExecResult execute_statements(sqlite3* db, StatementCache& cache, std::string_view query, const Json& values);

// Like execute_statements, giving the rows as objects of column name to decoded value.
Json select_rows(sqlite3* db, StatementCache& cache, std::string_view query, const Json& values);

}  // namespace talvo::sql
