#pragma once
// The fee ledgers' rules kept by the server: receipt numbers and invoice references are
// issued here from a per-school sequence (never by a client, never twice in a school), and
// payment amounts and discounts are checked whatever the client sent.
#include <string>

#include "db/sqlite.h"

namespace talvo::finance {

// Creates the sequence table and the amount checks (idempotent; rules are recreated).
void install(db::Database& db);

// The school's next unused number for `table`.`column` (catalogue names): `prefix` and at least
// six digits ("RCP-000042"). Runs inside the caller's write, so two inserts never draw the same one.
std::string next_number(db::Database& db, const std::string& school_id, const std::string& table,
                        const std::string& column, const std::string& prefix);

}  // namespace talvo::finance
