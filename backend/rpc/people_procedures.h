#pragma once
// Per-student figures of the students list, computed where the rows are:
//   student_attendance() -> [{student_id, records, attended}]
//   student_classes() -> [{student_id, classes: [name, ...]}]
// student_attendance counts each student's attendance records, and among them those present or late,
// for the students with any record, in student id order. student_classes names the classes each
// student is enrolled in (enrolments in id order; a class without a name is left out), for the
// students with any. Every row counted follows the caller's read rules.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "db/store.h"
#include "policy/caller.h"

namespace talvo::rpc {

// The result of `name` when it is a people procedure, otherwise nullopt; throws rest::ApiError.
std::optional<nlohmann::json> call_people_procedure(db::Store& store, const policy::Caller& caller,
                                                    const std::string& name);

}  // namespace talvo::rpc
