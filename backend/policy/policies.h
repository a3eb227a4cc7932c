#pragma once
// Row-level access policies: the entries of access_table.cpp turned into SQL for one caller.
// Every predicate is SQL over a table alias and may use the two caller parameters every
// statement binds first: ?1 = the caller's user id, ?2 = the caller's school id (NULL when the
// caller has none). Nothing from the request is pasted in.
#include <optional>
#include <set>
#include <string>

#include "policy/access.h"
#include "policy/caller.h"
#include "schema/schema.h"

namespace talvo::policy {

enum class Operation { Insert, Update, Delete };

// Rows the caller may read ("0" when none).
std::string read_predicate(const Caller& caller, const schema::Table& table, const std::string& alias);

// When a column of a readable row is shown only under a condition, that condition; the column
// reads as null otherwise. nullopt when the column is always shown.
std::optional<std::string> column_condition(const Caller& caller, const schema::Table& table, const std::string& column,
                                            const std::string& alias);

struct WriteRule {
    bool allowed = false;
    std::string rows_using;                   // existing rows the operation may touch (update, delete)
    std::string rows_check;                   // every written row must satisfy this (insert, update)
    std::set<std::string> frozen;             // columns this caller may send back only unchanged
    std::set<std::string> ignored_on_insert;  // columns an insert stores as null whatever was sent
};

// A query giving one text per id, beyond the role, that decides which rows the caller reads (its
// classes and students), with ?1 and ?2 bound as everywhere; empty when the role alone decides.
// When its answer changes, rows the caller could not read before may be readable now without
// having changed themselves, so an incremental mirror must walk every kind again.
std::string read_scope_query(const Caller& caller);

WriteRule write_rule(const Caller& caller, const schema::Table& table, Operation op, const std::string& alias);

// The same, from a given entry rather than the table's own.
std::string read_predicate(const Caller& caller, const schema::Table& table, const TablePolicy& policy,
                           const std::string& alias);
WriteRule write_rule(const Caller& caller, const schema::Table& table, const TablePolicy& policy, Operation op,
                     const std::string& alias);
std::optional<std::string> column_condition(const Caller& caller, const TablePolicy& policy, const std::string& column,
                                            const std::string& alias);

// One condition as SQL over `alias` for this caller.
std::string condition_sql(const Condition& condition, const Caller& caller, const std::string& alias);

}  // namespace talvo::policy
