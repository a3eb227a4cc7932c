#pragma once
// Fee figures that need a clamp per charge, computed where the rows are:
//   term_balances(_term_id) -> [{student_id, first_name, last_name, grade_level, billed, paid}]
//   fee_collection() -> {invoiced, invoice_collected, term_billed, term_collected}
//   student_balances() -> [{student_id, billed, paid}]
// term_balances: one row per student with a charge in the term, in the order of each student's
// first charge (by id); billed is the sum of the charges net of their discount, each net at least
// 0, and paid the sum of the student's payments in the term. fee_collection sums the school's two
// ledgers: invoices against the payments made on an invoice, term charges (netted the same way)
// against the term payments on no invoice. student_balances gives each student's term charges
// (netted the same way) and payments on no invoice over every term. Every row counted follows the
// caller's read rules, so a family sees only its own children's.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "db/store.h"
#include "policy/caller.h"

namespace talvo::rpc {

// The result of `name` when it is a finance procedure, otherwise nullopt; throws rest::ApiError.
std::optional<nlohmann::json> call_finance_procedure(db::Store& store, const policy::Caller& caller,
                                                     const std::string& name, const nlohmann::json& args);

}  // namespace talvo::rpc
