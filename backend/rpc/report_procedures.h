#pragma once
// Results that need the whole class's marks, computed here so that parents and students, who read
// only their own children's marks, still get a class rank and the honour roll:
//   student_class_rank(_student_id, _class_id, _term_id) -> {rank, graded}
//   honour_roll(_term_id[, _per_class]) -> [{class_id, class_name, entries: [{student_id, name, average, rank}]}]
// Averages follow the client's grading engine: percentages weighted per mark, coefficient-weighted
// overall, both rounded to 2 decimals; an empty term id takes every mark.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "db/store.h"
#include "policy/caller.h"

namespace talvo::rpc {

// The result of `name` when it is a report procedure, otherwise nullopt; throws rest::ApiError.
std::optional<nlohmann::json> call_report_procedure(db::Store& store, const policy::Caller& caller,
                                                    const std::string& name, const nlohmann::json& args);

}  // namespace talvo::rpc
