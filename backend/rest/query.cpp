/*
 * Turns decoded query parameters into a Query by recursive descent, throwing a 400 ApiError at the
 * first piece of bad syntax. parse_query dispatches on the parameter key; select lists, logic
 * trees, ordering and name lists are all cut by split_top_level, and the pieces go to parsers that
 * may recurse into what stands in parentheses. Names pass through identifier and conditions
 * through parse_condition, so plain filters and logic trees share one set of operators. Nothing is
 * kept between calls, and both recursions are bounded by kMaxDepth.
 */
#include "rest/query.h"

#include <cctype>
#include <optional>
#include <set>

#include "rest/api_error.h"

namespace talvo::rest {

namespace {

// Deeper nesting than this serves no request and would only cost stack.
constexpr int kMaxDepth = 16;

bool is_ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Splits `text` at commas that are outside parentheses and double quotes.
std::vector<std::string> split_top_level(const std::string& text, const std::string& what) {
    // For a,b(c,d),"e,f" this gives three parts: a, then b(c,d), then "e,f" with its quotes still
    // on. Empty text gives one empty part and a trailing comma an empty last part, so callers must
    // reject or handle empties themselves.
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            current += c;
            // The escaped character is copied together with its backslash, so \" does not end the
            // quoted stretch; unquote removes the backslash later.
            if (c == '\\' && i + 1 < text.size()) current += text[++i];
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == '(') ++depth;
        else if (c == ')') {
            // Checked at once rather than at the end, because )( would come back to depth 0 and
            // look balanced.
            if (--depth < 0) throw parse_error(what, "unexpected \")\" in \"" + text + "\"");
        } else if (c == ',' && depth == 0) {
            parts.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    if (quoted || depth != 0) throw parse_error(what, "unbalanced quotes or parentheses in \"" + text + "\"");
    parts.push_back(current);
    return parts;
}

// Removes surrounding double quotes and backslash escapes, if the text is quoted.
std::string unquote(const std::string& s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return s;
    std::string out;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        // The bound keeps the closing quote out of reach: a backslash directly before it is kept
        // as an ordinary character.
        if (s[i] == '\\' && i + 2 < s.size()) ++i;
        out += s[i];
    }
    return out;
}

// A bare name may hold only letters, digits and underscores, while a double-quoted one may hold
// other characters too. The emptiness test comes first because raw.front() needs at least one
// character.
std::string identifier(const std::string& raw, const std::string& what) {
    std::string name = unquote(raw);
    if (name.empty()) throw parse_error(what, "empty name");
    if (raw.front() != '"') {
        for (char c : name)
            if (!is_ident_char(c))
                throw parse_error(what, "unexpected \"" + std::string(1, c) + "\" in \"" + raw + "\"");
    }
    return name;
}

std::vector<std::string> parse_in_list(const std::string& operand, const std::string& what) {
    if (operand.size() < 2 || operand.front() != '(' || operand.back() != ')')
        throw parse_error(what, "the in operator expects a list in parentheses, got \"" + operand + "\"");
    std::string inner = operand.substr(1, operand.size() - 2);
    std::vector<std::string> values;
    // Without this, () would be split into one empty string and match empty values instead of
    // being an empty list.
    if (inner.empty()) return values;
    for (auto& v : split_top_level(inner, what)) values.push_back(unquote(v));
    return values;
}

// Reads [not.]op.value. Negation goes out through the reference because it belongs to the Logic
// node, not to the Condition. With quoted_values, as in logic trees, double quotes around the
// operand are syntax and are removed; in a plain filter they stay part of the value. The operands
// of in are unquoted either way.
Condition parse_condition(const std::string& column, const std::string& op_and_value, bool& negate, bool quoted_values,
                          const std::string& what) {
    std::string rest = op_and_value;
    negate = false;
    // Removed once only: not.not.eq.1 leaves "not" as the operator, which is refused as unknown.
    if (rest.rfind("not.", 0) == 0) {
        negate = true;
        rest = rest.substr(4);
    }
    // Only the first dot separates, so eq.1.5 gives the operator eq and the value 1.5.
    auto dot = rest.find('.');
    if (dot == std::string::npos)
        throw parse_error(what, "expected \"operator.value\" but got \"" + op_and_value + "\"");
    Condition c;
    c.column = column;
    c.op = rest.substr(0, dot);
    std::string operand = rest.substr(dot + 1);
    static const char* known[] = {"eq", "neq", "gt", "gte", "lt", "lte", "like", "ilike", "in", "is"};
    bool ok = false;
    for (auto k : known) ok = ok || c.op == k;
    if (!ok) throw parse_error(what, "unknown or unsupported operator \"" + c.op + "\"");
    if (c.op == "in") c.list = parse_in_list(operand, what);
    else c.value = quoted_values ? unquote(operand) : operand;
    if (c.op == "is" && c.value != "null" && c.value != "true" && c.value != "false" && c.value != "unknown")
        throw parse_error(what, "the is operator takes null, true, false or unknown, got \"" + c.value + "\"");
    return c;
}

Logic parse_tree(const std::string& body, Logic::Kind kind, bool negate, int depth);

Logic parse_tree_element(const std::string& element, int depth) {
    const std::string what = "logic tree (" + element + ")";
    // The opening parenthesis is part of each prefix, so or.eq.1 is still read as a condition on a
    // column named or.
    for (const char* prefix : {"and(", "or(", "not.and(", "not.or("}) {
        std::string p = prefix;
        if (element.rfind(p, 0) == 0) {
            // Balanced parentheses do not prove this: and(a.eq.1)x gets through the split and is
            // stopped here.
            if (element.back() != ')') throw parse_error(what, "missing \")\"");
            bool negate = p.rfind("not.", 0) == 0;
            Logic::Kind kind = p.find("and") != std::string::npos ? Logic::Kind::And : Logic::Kind::Or;
            return parse_tree(element.substr(p.size(), element.size() - p.size() - 1), kind, negate, depth + 1);
        }
    }
    std::size_t dot = element.find('.');
    if (element.rfind('"', 0) == 0) {
        // A quoted column may contain dots, so in "a.b".eq.1 the search for the separator starts
        // at the closing quote.
        auto close = element.find('"', 1);
        dot = close == std::string::npos ? close : element.find('.', close);
    }
    if (dot == std::string::npos) throw parse_error(what, "expected \"column.operator.value\"");
    Logic leaf;
    leaf.kind = Logic::Kind::Leaf;
    std::string column = identifier(element.substr(0, dot), what);
    leaf.leaf = parse_condition(column, element.substr(dot + 1), leaf.negate, true, what);
    return leaf;
}

Logic parse_tree(const std::string& body, Logic::Kind kind, bool negate, int depth) {
    // parse_logic starts at 1 and each nested group adds 1, so 16 levels pass and the 17th is
    // refused before it is split.
    if (depth > kMaxDepth) throw parse_error("logic tree", "conditions are nested too deeply");
    Logic node;
    node.kind = kind;
    node.negate = negate;
    if (body.empty()) throw parse_error("logic tree", "empty condition list");
    for (auto& part : split_top_level(body, "logic tree (" + body + ")"))
        node.children.push_back(parse_tree_element(part, depth));
    return node;
}

std::vector<SelectItem> parse_select_list(const std::string& compact, int depth);

// `count()` or `column.fn()`: an aggregate of the rows, grouped by the select list's plain columns.
std::optional<SelectItem> aggregate_item(const std::string& head, const std::string& parens, const std::string& what) {
    static const std::set<std::string> functions = {"count", "sum", "avg", "min", "max"};
    auto dot = head.rfind('.');
    std::string function = dot == std::string::npos ? head : head.substr(dot + 1);
    // sum() without a column is no aggregate and goes on to be read as an embed named sum. count()
    // needs no column, so the bare name count is reserved for the aggregate.
    if (dot == std::string::npos && function != "count") return std::nullopt;
    if (!functions.contains(function)) {
        if (dot == std::string::npos) return std::nullopt;
        throw parse_error(what, "unknown aggregate function \"" + function + "\"");
    }
    if (parens != "()") throw parse_error(what, "an aggregate takes no arguments");
    SelectItem item;
    item.kind = SelectItem::Kind::Aggregate;
    item.function = function;
    if (dot != std::string::npos) item.name = identifier(head.substr(0, dot), what);
    return item;
}

SelectItem parse_select_item(const std::string& raw, int depth) {
    const std::string what = "the select parameter (" + raw + ")";
    if (raw.empty()) throw parse_error(what, "empty select item");
    if (raw == "*") return star_item();
    SelectItem item;
    std::string rest = raw;
    // An alias is a name followed by ":" (but not the "::" of a cast).
    auto colon = rest.find(':');
    auto paren = rest.find('(');
    // The colon must come before any parenthesis: in classes(n:name) it belongs to the inner list,
    // whereas in c:classes(name) it sets the alias c.
    if (colon != std::string::npos && (paren == std::string::npos || colon < paren) &&
        rest.compare(colon, 2, "::") != 0) {
        item.alias = identifier(rest.substr(0, colon), what);
        rest = rest.substr(colon + 1);
    }
    // Searched again because cutting off the alias has shifted the positions.
    paren = rest.find('(');
    if (paren != std::string::npos) {
        if (rest.back() != ')') throw parse_error(what, "missing \")\"");
        std::string head = rest.substr(0, paren);
        if (head.find('!') != std::string::npos) throw parse_error(what, "embedding hints (\"!\") are not supported");
        // Tried before the embed, since both have the form name(...). The aggregate is built as a
        // fresh item, so the alias read above has to be copied over.
        if (auto aggregate = aggregate_item(head, rest.substr(paren), what)) {
            aggregate->alias = item.alias;
            return *aggregate;
        }
        item.kind = SelectItem::Kind::Embed;
        item.name = identifier(head, what);
        // For classes(id,name) the parenthesis is at 7 and the size is 16, so 7 characters are
        // taken: id,name.
        std::string inner = rest.substr(paren + 1, rest.size() - paren - 2);
        if (depth >= kMaxDepth) throw parse_error(what, "embedded rows are nested too deeply");
        // Empty parentheses are a valid embed without children; parsing them as a list would fail
        // on an empty item.
        item.children = inner.empty() ? std::vector<SelectItem>{} : parse_select_list(inner, depth + 1);
        return item;
    }
    if (rest.find("::") != std::string::npos) throw parse_error(what, "casts (\"::\") are not supported");
    if (rest.find("->") != std::string::npos) throw parse_error(what, "JSON paths are not supported");
    item.kind = SelectItem::Kind::Column;
    item.name = identifier(rest, what);
    return item;
}

long long non_negative(const std::string& key, const std::string& value) {
    // Fifteen digits always fit in a long long, so std::stoll below cannot overflow. A sign is
    // refused by the digit check.
    if (value.empty() || value.size() > 15)
        throw parse_error(key, "\"" + value + "\" is not a non-negative whole number");
    for (char c : value)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            throw parse_error(key, "\"" + value + "\" is not a non-negative whole number");
    return std::stoll(value);
}

std::vector<SelectItem> parse_select_list(const std::string& compact, int depth) {
    std::vector<SelectItem> items;
    for (auto& part : split_top_level(compact, "the select parameter (" + compact + ")"))
        items.push_back(parse_select_item(part, depth));
    return items;
}

}  // namespace

std::vector<SelectItem> parse_select(const std::string& text) {
    std::string compact;
    bool quoted = false;
    // Spaces outside quotes go before splitting, so the item parsers need not trim; those inside a
    // quoted name are kept. A blank list then means every column.
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (!quoted && std::isspace(static_cast<unsigned char>(c))) continue;
        compact += c;
    }
    if (compact.empty()) return {star_item()};
    return parse_select_list(compact, 1);
}

Logic parse_filter(const std::string& column, const std::string& expression) {
    const std::string what = "filter (" + column + "=" + expression + ")";
    Logic leaf;
    leaf.kind = Logic::Kind::Leaf;
    leaf.leaf = parse_condition(identifier(column, what), expression, leaf.negate, false, what);
    return leaf;
}

Logic parse_logic(const std::string& key, const std::string& value) {
    const std::string what = "logic tree (" + key + "=" + value + ")";
    bool negate = key.rfind("not.", 0) == 0;
    std::string op = negate ? key.substr(4) : key;
    if (value.size() < 2 || value.front() != '(' || value.back() != ')')
        throw parse_error(what, "expected a list in parentheses");
    // Any key other than and becomes Or here, so callers must pass only the four keys that
    // parse_query tests for.
    return parse_tree(value.substr(1, value.size() - 2), op == "and" ? Logic::Kind::And : Logic::Kind::Or, negate, 1);
}

std::vector<OrderItem> parse_order(const std::string& text) {
    std::vector<OrderItem> items;
    for (auto& part : split_top_level(text, "the order parameter (" + text + ")")) {
        const std::string what = "the order parameter (" + part + ")";
        std::vector<std::string> pieces;
        std::size_t start = 0;
        while (true) {
            auto dot = part.find('.', start);
            // For the last piece dot is npos, and the oversized count simply makes substr run to
            // the end of the text.
            pieces.push_back(part.substr(start, dot - start));
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        OrderItem item;
        item.column = identifier(pieces[0], what);
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            const auto& p = pieces[i];
            // Modifiers may come in any order and a later one overrides an earlier one:
            // due.asc.desc sorts descending. Without a nulls modifier nulls_first stays unset,
            // which keeps "not given" apart from either choice.
            if (p == "asc") item.ascending = true;
            else if (p == "desc") item.ascending = false;
            else if (p == "nullsfirst") item.nulls_first = true;
            else if (p == "nullslast") item.nulls_first = false;
            else throw parse_error(what, "unexpected \"" + p + "\"");
        }
        items.push_back(item);
    }
    return items;
}

std::vector<std::string> parse_name_list(const std::string& text, const std::string& what) {
    std::vector<std::string> names;
    for (auto& part : split_top_level(text, what)) names.push_back(identifier(part, what));
    return names;
}

// The multimap is walked in key order, not request order, and values of a repeated key keep their
// insertion order. Repeated filters and order lists accumulate, while for select, limit, offset,
// on_conflict and columns the last value wins. These keys are reserved, so a column with such a
// name cannot be filtered by a plain parameter.
Query parse_query(const std::multimap<std::string, std::string>& params) {
    Query q;
    q.where.kind = Logic::Kind::And;
    bool has_select = false;
    for (const auto& [key, value] : params) {
        if (key == "select") {
            q.select = parse_select(value);
            has_select = true;
        } else if (key == "order") {
            auto items = parse_order(value);
            q.order.insert(q.order.end(), items.begin(), items.end());
        } else if (key == "limit") {
            q.limit = non_negative("the limit parameter", value);
        } else if (key == "offset") {
            q.offset = non_negative("the offset parameter", value);
        } else if (key == "on_conflict") {
            q.on_conflict = parse_name_list(value, "the on_conflict parameter (" + value + ")");
        } else if (key == "columns") {
            // Assigned only when the parameter is present, so an absent columns stays distinct
            // from a given list.
            q.columns = parse_name_list(value, "the columns parameter (" + value + ")");
        } else if (key == "or" || key == "and" || key == "not.or" || key == "not.and") {
            // This branch must precede the dot test below, which would otherwise refuse not.or and
            // not.and as filters on embedded rows.
            q.where.children.push_back(parse_logic(key, value));
        } else if (key.find('.') != std::string::npos) {
            throw parse_error("filter (" + key + ")",
                              "filters, ordering and paging of embedded rows are not supported");
        } else {
            q.where.children.push_back(parse_filter(key, value));
        }
    }
    if (!has_select) q.select = {star_item()};
    return q;
}

}  // namespace talvo::rest
