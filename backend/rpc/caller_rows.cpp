/*
 * Turns the caller into SQL conditions and binds, and result cells into JSON.
 */
#include "rpc/caller_rows.h"

#include <cstdint>
#include <variant>

#include "policy/policies.h"
#include "schema/schema.h"

namespace talvo::rpc {

std::string readable(const policy::Caller& caller, const std::string& table, const std::string& alias) {
    const schema::Table* t = schema::catalogue().table(table);
    // An unknown table gives the condition 0, which keeps no rows. The parentheses hold an OR
    // inside the rule together when callers join the text with AND.
    return t == nullptr ? "0" : "(" + policy::read_predicate(caller, *t, alias) + ")";
}

std::vector<db::Value> caller_binds(const policy::Caller& caller) {
    // Nothing equals null in SQL, so an absent school cannot match rows whose school is an empty
    // string.
    return {caller.user_id.empty() ? db::Value{} : db::Value{caller.user_id},
            caller.school_id.empty() ? db::Value{} : db::Value{caller.school_id}};
}

nlohmann::json value_json(const db::Value& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return nullptr;
}

}  // namespace talvo::rpc
