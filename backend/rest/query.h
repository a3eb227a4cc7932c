#pragma once
// Parsing of the PostgREST query dialect: select lists, filters, logic trees, ordering and
// paging. The parser only checks syntax; names are checked against the schema later.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace talvo::rest {

struct SelectItem {
    // Aggregate: `count()` or `column.fn()` (fn one of count, sum, avg, min, max); the rows are then
    // grouped by the list's plain columns.
    enum class Kind { Star, Column, Embed, Aggregate };
    Kind kind = Kind::Column;
    std::string name;   // column, or the related table of an embed; empty for `count()`
    std::string alias;  // output member name; empty = name (an aggregate's function name)
    std::vector<SelectItem> children;
    std::string function;  // an aggregate's function
    std::string output_name() const {
        if (!alias.empty()) return alias;
        return kind == Kind::Aggregate ? function : name;
    }
};

// `*`: every column.
inline SelectItem star_item() {
    SelectItem item;
    item.kind = SelectItem::Kind::Star;
    item.name = "*";
    return item;
}

struct Condition {
    std::string column;
    std::string op;                 // eq, neq, gt, gte, lt, lte, like, ilike, in, is
    std::string value;              // operand (unquoted)
    std::vector<std::string> list;  // operands of `in`
};

struct Logic {
    enum class Kind { Leaf, And, Or };
    Kind kind = Kind::And;
    bool negate = false;
    Condition leaf;
    std::vector<Logic> children;
};

struct OrderItem {
    std::string column;
    bool ascending = true;
    std::optional<bool> nulls_first;
};

struct Query {
    std::vector<SelectItem> select;  // defaults to `*`
    Logic where;                     // an And of every filter
    std::vector<OrderItem> order;
    std::optional<long long> limit;
    std::optional<long long> offset;
    std::vector<std::string> on_conflict;
    std::optional<std::vector<std::string>> columns;
};

std::vector<SelectItem> parse_select(const std::string& text);
// One filter parameter: `column=op.value` or `column=not.op.value`.
Logic parse_filter(const std::string& column, const std::string& expression);
// A logic-tree parameter: key `or`, `and`, `not.or`, `not.and`; value `(…)`.
Logic parse_logic(const std::string& key, const std::string& value);
std::vector<OrderItem> parse_order(const std::string& text);
// The list of a `columns` or `on_conflict` parameter (names may be double-quoted).
std::vector<std::string> parse_name_list(const std::string& text, const std::string& what);
// Every query parameter of a table request, already URL-decoded.
Query parse_query(const std::multimap<std::string, std::string>& params);

}  // namespace talvo::rest
