/*
 * Writes SELECT statements for table requests as text plus numbered binds, with the caller's
 * access rules inside the SQL. Each statement method starts its bind list with the two caller
 * values and then builds the select list and filter; those pieces push onto the same list, so a
 * placeholder's number is settled when its value is pushed. object_expression calls itself for
 * embedded tables, condition for nested filter groups. Columns in replies, filters, orders and
 * aggregates go through visible_column, so a hidden value cannot show through one of them.
 */
#include "rest/sql_builder.h"

#include <algorithm>

#include "policy/policies.h"
#include "rest/api_error.h"
#include "schema/values.h"

namespace talvo::rest {

using schema::Column;
using schema::Table;

// The placeholder carries the value's position, so it may stand anywhere in the statement. With
// the two caller values bound, the first call returns ?3 and the next ?4.
std::string bind_value(std::vector<db::Value>& binds, db::Value value) {
    binds.push_back(std::move(value));
    return "?" + std::to_string(binds.size());
}

// Wildcards become GLOB's * and ?, while characters that GLOB would treat as special are put in
// brackets to match themselves. A backslash makes the next character literal, and one at the very
// end stands for itself. So a\*b%_ becomes a[*]b*?.
std::string like_to_glob(const std::string& pattern) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) c = pattern[++i];
        else if (c == '*' || c == '%') {
            out += '*';
            continue;
        } else if (c == '_') {
            out += '?';
            continue;
        }
        if (c == '*') out += "[*]";
        else if (c == '?') out += "[?]";
        else if (c == '[') out += "[[]";
        else out += c;
    }
    return out;
}

namespace {

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

ApiError bad_value(const schema::ValueError& e) { return ApiError(400, "22P02", e.what()); }

// SQLite by itself sorts nulls as the smallest values, first when ascending, so the clause is
// written out every time. An explicit choice wins: ascending without one gives NULLS LAST,
// ascending with nulls_first true gives NULLS FIRST.
std::string nulls_clause(bool ascending, std::optional<bool> nulls_first) {
    // PostgreSQL's defaults: ascending puts nulls last, descending first.
    bool first = nulls_first.value_or(!ascending);
    return first ? " NULLS FIRST" : " NULLS LAST";
}

}  // namespace

SqlBuilder::SqlBuilder(const policy::Caller& caller, const schema::Catalogue& catalogue)
    : caller_(caller), catalogue_(catalogue) {}

// An empty id is bound as null, not as empty text: a policy testing a column for equality with it
// is then true for no row.
std::vector<db::Value> SqlBuilder::caller_binds() const {
    std::vector<db::Value> binds;
    binds.push_back(caller_.user_id.empty() ? db::Value{} : db::Value{caller_.user_id});
    binds.push_back(caller_.school_id.empty() ? db::Value{} : db::Value{caller_.school_id});
    return binds;
}

// The counter is not reset between embeds or statements, so a table embedded in itself still has
// its own alias at each level.
std::string SqlBuilder::next_alias() { return "t" + std::to_string(aliasCounter_++); }

const Column& SqlBuilder::column(const Table& table, const std::string& name) const {
    const Column* c = table.column(name);
    if (!c) throw ApiError(400, "42703", "column " + table.name + "." + name + " does not exist");
    return *c;
}

std::string SqlBuilder::visible_column(const Table& table, const Column& c, const std::string& alias) const {
    std::string expr = alias + "." + quoted(c.name);
    // A column the caller sees as null is null everywhere: in the reply, filters, order and counts.
    if (auto cond = policy::column_condition(caller_, table, c.name, alias))
        expr = "(CASE WHEN " + *cond + " THEN " + expr + " END)";
    return expr;
}

// Returns one json_object call whose arguments alternate between bound keys and value expressions.
// Selecting id and name from t0, with nothing hidden and only the caller bound, gives
// json_object(?3, t0."id", ?4, t0."name").
std::string SqlBuilder::object_expression(const Table& table, const std::vector<SelectItem>& items,
                                          const std::string& alias, std::vector<db::Value>& binds) {
    std::string args;
    auto add = [&](const std::string& key, const std::string& expr) {
        if (!args.empty()) args += ", ";
        args += bind_value(binds, key) + ", " + expr;
    };
    auto column_expr = [&](const Column& c) {
        std::string expr = visible_column(table, c, alias);
        // Booleans are stored as 1 and 0, which json_object would print as numbers. Null is tested
        // first, because CASE takes a null condition as not true and would give false.
        if (c.type == schema::Type::Bool)
            // json('true') is a constant, computed once per statement rather than parsed per row.
            expr = "(CASE WHEN (" + expr + ") IS NULL THEN NULL WHEN (" + expr +
                   ") THEN json('true') ELSE json('false') END)";
        return expr;
    };
    for (const auto& item : items) {
        switch (item.kind) {
            case SelectItem::Kind::Star:
                for (const auto& c : table.columns) add(c.name, column_expr(c));
                break;
            case SelectItem::Kind::Column:
                add(item.output_name(), column_expr(column(table, item.name)));
                break;
            case SelectItem::Kind::Aggregate:
                add(item.output_name(), aggregate_expression(table, item, alias));
                break;
            case SelectItem::Kind::Embed: {
                // Only select_rows builds a GROUP BY, and only for the outermost list. Deeper
                // lists are checked as the recursion reaches them.
                if (has_aggregate(item.children))
                    throw ApiError(400, "PGRST100", "aggregates are only allowed in the top-level select list");
                const Table* target = catalogue_.table(item.name);
                auto relations = catalogue_.relations(table.name, item.name);
                if (!target || relations.empty())
                    throw ApiError(400, "PGRST200",
                                   "Could not find a relationship between '" + table.name + "' and '" + item.name +
                                       "' in the schema cache",
                                   "Searched for a foreign key relationship between '" + table.name + "' and '" +
                                       item.name + "' in the schema 'public', but no matches were found.");
                if (relations.size() > 1)
                    throw ApiError(300, "PGRST201",
                                   "Could not embed because more than one relationship was found for '" + table.name +
                                       "' and '" + item.name + "'");
                const auto& rel = relations.front();
                std::string inner = next_alias();
                std::vector<SelectItem> children =
                    item.children.empty() ? std::vector<SelectItem>{star_item()} : item.children;
                // Raised before the recursion so that embeds inside this one see a larger depth:
                // an embed in a reply row reports level 1, one inside it level 2. ReplyBudget
                // keeps its pending bytes by these levels.
                ++depth_;
                std::string object = object_expression(*target, children, inner, binds);
                std::string level = std::to_string(depth_);
                --depth_;
                std::string visible = policy::read_predicate(caller_, *target, inner);
                // Embedded rows are gathered by the tally aggregates, which count each row as it
                // is added, so a reply that grows past its bounds stops there rather than after
                // its memory is spent.
                std::string expr;
                // With many, the embedded table holds the foreign key and points at this row's id;
                // otherwise this row holds the key and points at the embedded row's id. The outer
                // json() marks the subquery's text as JSON, which json_object would otherwise
                // insert as a quoted string.
                if (rel.many)
                    expr = "json((SELECT tally_array(" + object + ", " + level + ") FROM " + quoted(target->name) +
                           " AS " + inner + " WHERE " + inner + "." + quoted(rel.fk_column) + " = " + alias +
                           ".id AND " + visible + "))";
                else
                    expr = "json((SELECT tally_object(" + object + ", " + level + ") FROM " + quoted(target->name) +
                           " AS " + inner + " WHERE " + inner + ".id = " + alias + "." + quoted(rel.fk_column) +
                           " AND " + visible + "))";
                add(item.output_name(), expr);
                break;
            }
        }
    }
    return "json_object(" + args + ")";
}

// The result is always in parentheses, so it can be joined with AND or OR without precedence
// changing its meaning. A leaf testing age for eq 5 right after the caller binds gives (t0."age" =
// ?3), negated NOT (t0."age" = ?3). A null column makes both null, so such a row matches neither.
std::string SqlBuilder::condition(const Table& table, const Logic& node, const std::string& alias,
                                  std::vector<db::Value>& binds) {
    std::string sql;
    if (node.kind == Logic::Kind::Leaf) {
        const Condition& c = node.leaf;
        const Column& col = column(table, c.column);
        std::string lhs = visible_column(table, col, alias);
        try {
            if (c.op == "is") {
                if (c.value == "null" || c.value == "unknown") sql = lhs + " IS NULL";
                else {
                    if (col.type != schema::Type::Bool)
                        throw ApiError(
                            400, "42883",
                            "operator does not exist: " + std::string(schema::type_name(col.type)) + " IS " + c.value);
                    sql = lhs + (c.value == "true" ? " = 1" : " = 0");
                }
            } else if (c.op == "in") {
                std::string list;
                for (const auto& v : c.list)
                    list += (list.empty() ? "" : ", ") + bind_value(binds, schema::from_text(col, v));
                // An empty list matches nothing, written as the constant 0; negated, it matches
                // every row.
                sql = list.empty() ? "0" : lhs + " IN (" + list + ")";
            } else if (c.op == "like") {
                // GLOB is used because SQLite's LIKE ignores the case of ASCII letters by default.
                sql = lhs + " GLOB " + bind_value(binds, like_to_glob(c.value));
            } else if (c.op == "ilike") {
                std::string pattern;
                for (char ch : c.value) pattern += ch == '*' ? '%' : ch;
                // SQLite's LIKE has no escape character unless one is named; without the clause a
                // backslash in the pattern would be matched literally.
                sql = lhs + " LIKE " + bind_value(binds, pattern) + " ESCAPE '\\'";
            } else {
                static const std::map<std::string, std::string> ops = {{"eq", "="},   {"neq", "<>"}, {"gt", ">"},
                                                                       {"gte", ">="}, {"lt", "<"},   {"lte", "<="}};
                // The text is converted for the column first, and a failure there ends as a 400.
                // at() throws std::out_of_range for an operator without an entry, so a new
                // operator needs one here or a branch above.
                sql = lhs + " " + ops.at(c.op) + " " + bind_value(binds, schema::from_text(col, c.value));
            }
        } catch (const schema::ValueError& e) {
            throw bad_value(e);
        }
    } else {
        if (node.children.empty()) sql = "1";
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            if (i) sql += node.kind == Logic::Kind::And ? " AND " : " OR ";
            sql += condition(table, node.children[i], alias, binds);
        }
    }
    return node.negate ? "NOT (" + sql + ")" : "(" + sql + ")";
}

std::string SqlBuilder::aggregate_expression(const Table& table, const SelectItem& item,
                                             const std::string& alias) const {
    if (item.name.empty()) return "count(*)";
    const Column& c = column(table, item.name);
    const bool numeric = c.type == schema::Type::Int || c.type == schema::Type::Number;
    // SQLite would add up plain words as 0 instead of failing, so the type is checked here.
    if ((item.function == "sum" || item.function == "avg") && !numeric)
        throw ApiError(400, "42883",
                       "function " + item.function + "(" + schema::type_name(c.type) + ") does not exist");
    // The visible value, so a column hidden from the caller adds nothing.
    return item.function + "(" + visible_column(table, c, alias) + ")";
}

bool has_aggregate(const std::vector<SelectItem>& items) {
    return std::any_of(items.begin(), items.end(),
                       [](const SelectItem& item) { return item.kind == SelectItem::Kind::Aggregate; });
}

Sql SqlBuilder::select_rows(const Table& table, const Query& query) {
    Sql sql;
    sql.binds = caller_binds();
    std::string alias = next_alias();
    const bool aggregate = has_aggregate(query.select);
    // Grouped rows: one per distinct value of the plain columns, as PostgREST's aggregates give them.
    std::string group;
    if (aggregate) {
        for (const auto& item : query.select) {
            if (item.kind == SelectItem::Kind::Star || item.kind == SelectItem::Kind::Embed)
                throw ApiError(400, "PGRST100", "an aggregate select list takes only columns and aggregates");
            // Groups by the value as the caller sees it, so rows whose value is hidden fall into
            // one null group. With aggregates alone no GROUP BY is written, and the statement
            // gives one row even when nothing matches.
            if (item.kind == SelectItem::Kind::Column)
                group += (group.empty() ? " GROUP BY " : ", ") + visible_column(table, column(table, item.name), alias);
        }
    }
    std::string object = object_expression(table, query.select, alias, sql.binds);
    std::string where = condition(table, query.where, alias, sql.binds);
    std::string order;
    for (const auto& o : query.order) {
        const Column& c = column(table, o.column);
        // Each term ends in a comma and a space, so the rowid can follow; the grouped form cuts
        // those two characters off.
        order += visible_column(table, c, alias) + (o.ascending ? " ASC" : " DESC") +
                 nulls_clause(o.ascending, o.nulls_first) + ", ";
    }
    // Stored order last, so paging without an order is stable; groups have no single row to follow.
    std::string tail = aggregate ? (order.empty() ? "" : " ORDER BY " + order.substr(0, order.size() - 2))
                                 : " ORDER BY " + order + alias + ".rowid";
    sql.text = "SELECT " + object + " FROM " + quoted(table.name) + " AS " + alias + " WHERE " +
               policy::read_predicate(caller_, table, alias) + " AND " + where + group + tail;
    if (query.limit || query.offset) {
        // SQLite allows OFFSET only after a LIMIT, so an offset alone is given LIMIT -1, which
        // means no limit.
        sql.text += " LIMIT " + bind_value(sql.binds, static_cast<std::int64_t>(query.limit ? *query.limit : -1));
        sql.text += " OFFSET " + bind_value(sql.binds, static_cast<std::int64_t>(query.offset.value_or(0)));
    }
    return sql;
}

Sql SqlBuilder::count_rows(const Table& table, const Query& query) {
    Sql sql;
    sql.binds = caller_binds();
    std::string alias = next_alias();
    std::string where = condition(table, query.where, alias, sql.binds);
    // The caller's values are selected too, so the statement has both parameters even when the
    // policy uses neither (a caller who sees nothing) and binding them cannot fail.
    sql.text = "SELECT count(*), ?1, ?2 FROM " + quoted(table.name) + " AS " + alias + " WHERE " +
               policy::read_predicate(caller_, table, alias) + " AND " + where;
    return sql;
}

Sql SqlBuilder::row_by_id(const Table& table, const std::vector<SelectItem>& select) {
    if (has_aggregate(select)) throw ApiError(400, "PGRST100", "a write's reply cannot hold aggregates");
    Sql sql;
    sql.binds = caller_binds();
    // This place must be taken before object_expression binds anything: keys then start at ?4, and
    // render_rows overwrites index 2 for each row.
    sql.binds.emplace_back();  // ?3: the rowid, bound per row
    std::string alias = next_alias();
    std::string object = object_expression(table, select, alias, sql.binds);
    sql.text = "SELECT " + object + " FROM " + quoted(table.name) + " AS " + alias + " WHERE " + alias + ".rowid = ?3";
    return sql;
}

// The alias is w because the write policies are asked for with it. Columns are read as stored,
// without hiding, since update_row compares new values with old ones, while the filter still sees
// only what the caller sees. The rowid comes first and the columns follow in catalogue order,
// which Writer::targets relies on.
Sql SqlBuilder::target_rows(const Table& table, const Logic& where, const std::string& using_predicate) {
    Sql sql;
    sql.binds = caller_binds();
    std::string columns;
    for (const auto& c : table.columns) columns += ", w." + quoted(c.name);
    std::string filter = condition(table, where, "w", sql.binds);
    sql.text = "SELECT w.rowid" + columns + " FROM " + quoted(table.name) + " AS w WHERE " + using_predicate + " AND " +
               filter + " ORDER BY w.rowid";
    return sql;
}

}  // namespace talvo::rest
