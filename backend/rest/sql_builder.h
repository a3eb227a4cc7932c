#pragma once
// Turns a parsed table request into SQL. Identifiers come only from the schema catalogue;
// every value is bound. Each statement binds the caller first (?1 user id, ?2 school id) so
// the access policies can refer to them.
#include <string>
#include <vector>

#include "db/sqlite.h"
#include "policy/caller.h"
#include "rest/query.h"
#include "schema/schema.h"

namespace talvo::rest {

struct Sql {
    std::string text;
    std::vector<db::Value> binds;
};

class SqlBuilder {
public:
    SqlBuilder(const policy::Caller& caller, const schema::Catalogue& catalogue);

    // One JSON object text per row, in the requested order (then storage order, so paging
    // without an order is stable). Embedded rows are gathered by `tally_array` and `tally_object`.
    Sql select_rows(const schema::Table& table, const Query& query);
    // The number of rows the filters match, ignoring limit and offset.
    Sql count_rows(const schema::Table& table, const Query& query);
    // Rows rendered with a select list, limited to one rowid (?3): used for write replies.
    Sql row_by_id(const schema::Table& table, const std::vector<SelectItem>& select);
    // rowid and every column of the rows an update or delete would touch.
    Sql target_rows(const schema::Table& table, const Logic& where, const std::string& using_predicate);

    // A JSON object expression for `items` of `table` under `alias` (exposed for tests).
    std::string object_expression(const schema::Table& table, const std::vector<SelectItem>& items,
                                  const std::string& alias, std::vector<db::Value>& binds);
    std::string condition(const schema::Table& table, const Logic& node, const std::string& alias,
                          std::vector<db::Value>& binds);

private:
    std::vector<db::Value> caller_binds() const;
    std::string next_alias();
    const schema::Column& column(const schema::Table& table, const std::string& name) const;
    // The column as the caller may see it: null where a policy hides it.
    std::string visible_column(const schema::Table& table, const schema::Column& c, const std::string& alias) const;
    // `count(*)`, or the function over the column as the caller sees it.
    std::string aggregate_expression(const schema::Table& table, const SelectItem& item,
                                     const std::string& alias) const;

    const policy::Caller& caller_;
    const schema::Catalogue& catalogue_;
    int aliasCounter_ = 0;
    int depth_ = 0;  // how deep object_expression is in embeds
};

// Whether a select list holds an aggregate (`count()`, `column.sum()`, …).
bool has_aggregate(const std::vector<SelectItem>& items);
// A value-placeholder for the next bind.
std::string bind_value(std::vector<db::Value>& binds, db::Value value);
// Translates a PostgREST LIKE pattern (`*` or `%` any run, `_` one character) into a
// case-sensitive SQLite GLOB pattern.
std::string like_to_glob(const std::string& pattern);

}  // namespace talvo::rest
