#pragma once
// What the figure procedures share: the caller's read rules as a condition on a table's rows, the
// caller's two parameters that every such condition binds, and a stored value as JSON.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "db/sqlite.h"
#include "policy/caller.h"

namespace talvo::rpc {

// The condition keeping the rows of `table` (under `alias`) the caller may read; binds ?1 and ?2.
std::string readable(const policy::Caller& caller, const std::string& table, const std::string& alias);

// ?1 and ?2 of a statement built with `readable`: the caller's user and school (null when absent).
std::vector<db::Value> caller_binds(const policy::Caller& caller);

nlohmann::json value_json(const db::Value& v);

}  // namespace talvo::rpc
