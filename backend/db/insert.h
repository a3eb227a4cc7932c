#pragma once
// Inserts whose columns are known only at run time. Names go into the statement text quoted;
// values are always bound. Callers pass names from the catalogue or their own code, never a
// name taken from a request unchecked.
#include <string>
#include <utility>
#include <vector>

#include "db/sqlite.h"

namespace talvo::db {

// `INSERT INTO "table" ("a", "b") VALUES (?1, ?2)`, the values bound in the columns' order.
std::string insert_sql(const std::string& table, const std::vector<std::string>& columns);

// Inserts one row of (column, value) pairs, in any container of pairs; SqlError on failure.
template <class Fields>
void insert(Database& db, const std::string& table, const Fields& fields) {
    std::vector<std::string> columns;
    std::vector<Value> values;
    for (const auto& [name, value] : fields) {
        columns.push_back(name);
        values.push_back(value);
    }
    db.query(insert_sql(table, columns), values);
}

}  // namespace talvo::db
