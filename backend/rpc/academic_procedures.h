#pragma once
// Procedures of the academic structure. set_current_period makes one academic year or term the
// school's current one and clears the flag on every other row of that kind, in one transaction.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "db/store.h"
#include "policy/caller.h"

namespace talvo::rpc {

// The result of `name` when it is an academic procedure, otherwise nullopt; throws rest::ApiError.
std::optional<nlohmann::json> call_academic_procedure(db::Store& store, const policy::Caller& caller,
                                                      const std::string& name, const nlohmann::json& args);

// Returns every row of the kind in the caller's school as {id, is_current, updated_at}.
nlohmann::json set_current_period(db::Store& store, const policy::Caller& caller, const std::string& kind,
                                  const std::string& id);

}  // namespace talvo::rpc
