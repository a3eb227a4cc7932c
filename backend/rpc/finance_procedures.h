#pragma once
// Figures of the term ledger that need a clamp per charge, computed where the rows are:
//   term_balances(_term_id) -> [{student_id, first_name, last_name, grade_level, billed, paid}]
// One row per student with a charge in the term the caller may read, in the order of each
// student's first charge (by id): billed is the sum of the charges net of their discount, each
// net at least 0; paid the sum of the student's payments in the term. Rows, charges, payments and
// names follow the caller's read rules, so a family sees only its own children.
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
