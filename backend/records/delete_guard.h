#pragma once
// Records of value (marks, report remarks, attendance, charges, payments) never leave as a side
// effect of deleting the structure they hang on: such a delete is refused, naming what holds it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/sqlite.h"

namespace talvo::records {

struct DeleteRefusal {
    std::string table;   // the kind whose delete was refused
    std::string reason;  // "in_use": records of value hang on it; "has_payments": a student's payments
    std::vector<std::pair<std::string, long long>> counts;  // held kind -> how many, non-zero only
};

// Why deleting the row `id` of `table` would take records of value with it, if it would.
std::optional<DeleteRefusal> delete_refusal(db::Database& db, const std::string& table, const std::string& id);

// The refusal in the system's words (English), e.g. "This term has 480 marks and 20 report remarks. …"
std::string refusal_message(const DeleteRefusal& refusal);

// {"reason","table","counts":{kind:n}} as JSON text, for clients that word the refusal themselves.
std::string refusal_details(const DeleteRefusal& refusal);

}  // namespace talvo::records
