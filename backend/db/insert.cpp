/*
 * Builds the INSERT text with one numbered mark per column, in the same order; SQLite rejects the
 * result when there are no columns.
 */
#include "db/insert.h"

namespace talvo::db {

std::string insert_sql(const std::string& table, const std::vector<std::string>& columns) {
    std::string names, marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names += (i ? ", \"" : "\"") + columns[i] + "\"";
        marks += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    return "INSERT INTO \"" + table + "\" (" + names + ") VALUES (" + marks + ")";
}

}  // namespace talvo::db
