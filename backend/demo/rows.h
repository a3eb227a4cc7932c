#pragma once
// How the demonstration school writes its records: each row gets a new id and is stamped
// created and updated at one moment.
#include <string>
#include <utility>
#include <vector>

#include "db/sqlite.h"

namespace talvo::demo {

using Fields = std::vector<std::pair<std::string, db::Value>>;

// Inserts `fields` into `table` with a new id, created and updated at `at`; returns the id.
std::string add_row(db::Database& db, const std::string& table, Fields fields, const std::string& at);

}  // namespace talvo::demo
