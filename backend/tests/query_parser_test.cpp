// The PostgREST query dialect: select lists, filters, logic trees and ordering.
#include <gtest/gtest.h>

#include "rest/api_error.h"
#include "rest/query.h"

using namespace talvo::rest;

namespace {

// Renders a select list back to text, to compare structure compactly.
std::string show(const std::vector<SelectItem>& items) {
    // Names, aliases and nesting all show in the text, so one string comparison covers the whole
    // tree. Spaces from the input are gone, which is why the expected texts have none.
    std::string out;
    for (const auto& i : items) {
        if (!out.empty()) out += ",";
        if (!i.alias.empty()) out += i.alias + ":";
        out += i.name;
        // The kind decides on the brackets, not the number of children, so students() with an
        // empty list stays distinct from a plain column named students.
        if (i.kind == SelectItem::Kind::Embed) out += "(" + show(i.children) + ")";
    }
    return out;
}

std::string show(const Logic& l) {
    if (l.kind == Logic::Kind::Leaf) {
        std::string v = l.leaf.value;
        // Each element gets its own square brackets: in.(a,"b,c",d) shows as ([a][b,c][d]), where
        // a comma-joined list would look like four elements.
        if (l.leaf.op == "in") {
            v = "(";
            for (const auto& x : l.leaf.list) v += "[" + x + "]";
            v += ")";
        }
        return (l.negate ? "not " : "") + l.leaf.column + " " + l.leaf.op + " " + v;
    }
    // The first operand has to be a std::string, as two string literals cannot be joined with +.
    std::string out = std::string(l.negate ? "not " : "") + (l.kind == Logic::Kind::And ? "and{" : "or{");
    for (std::size_t i = 0; i < l.children.size(); ++i) out += (i ? "; " : "") + show(l.children[i]);
    return out + "}";
}

}  // namespace

TEST(SelectList, ParsesTheFormsTheClientSends) {
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        {"*", "*"},
        {"", "*"},
        {"id, full_name, email, role, school_id, schools(id, name)",
         "id,full_name,email,role,school_id,schools(id,name)"},
        {"*, teachers(id, full_name)", "*,teachers(id,full_name)"},
        {"id, classes(*, teachers(id, full_name))", "id,classes(*,teachers(id,full_name))"},
        {"name, enrollments(students(first_name, last_name, guardian_links(parent_profile_id, profiles(full_name))))",
         "name,enrollments(students(first_name,last_name,guardian_links(parent_profile_id,profiles(full_name))))"},
        {"students(enrollments(classes(name)))", "students(enrollments(classes(name)))"},
        {"label:name,homeroom:teachers(who:full_name)", "label:name,homeroom:teachers(who:full_name)"},
        {"\"odd name\"", "odd name"},
        {"students()", "students()"},
    };
    // An empty select list comes back as *, the same as asking for every column.
    for (const auto& c : cases) EXPECT_EQ(show(parse_select(c.input)), c.expected) << c.input;
}

TEST(SelectList, RefusesWhatItCannotServe) {
    // Casts, JSON paths and !inner are valid PostgREST but are refused here, so a client gets an
    // error and not a result that silently ignores part of its request.
    for (const char* bad : {"id,(x", "id)", "a::text", "data->x", "teachers!inner(id)", "na-me", "id;drop table x",
                            "a,,b", "x:", "\"unterminated"}) {
        try {
            parse_select(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const ApiError& e) {
            // PGRST100 is the code PostgREST itself uses for a query it cannot parse, so client
            // code can treat both alike.
            EXPECT_EQ(e.code, "PGRST100") << bad;
            EXPECT_EQ(e.status, 400);
        }
    }
}

TEST(Filters, ParsesOperatorsAndOperands) {
    // Only the dot after the operator separates, with not. taken off first: like.*a.b* gives the
    // operator like and the value *a.b*, inner dot included.
    struct Case {
        const char* column;
        const char* expression;
        const char* expected;
    } cases[] = {
        {"id", "eq.5", "id eq 5"},
        {"date", "gte.2026-01-01", "date gte 2026-01-01"},
        {"remark", "like.*a.b*", "remark like *a.b*"},
        {"status", "not.eq.active", "not status eq active"},
        {"read_at", "is.null", "read_at is null"},
        {"id", "in.(a,\"b,c\",d)", "id in ([a][b,c][d])"},
        {"id", "in.()", "id in ()"},
        {"name", "eq.\"quoted\"", "name eq \"quoted\""},  // top-level values are taken as they are
        {"name", "eq.", "name eq "},
    };
    for (const auto& c : cases) EXPECT_EQ(show(parse_filter(c.column, c.expression)), c.expected) << c.expression;
    // In turn: no operator, an unknown one, one that is not supported, a list without brackets, a
    // word that is does not take, and not with no operator after it.
    for (const char* bad : {"5", "xx.5", "cs.{1}", "in.a,b", "is.maybe", "not.5"})
        EXPECT_THROW(parse_filter("id", bad), ApiError) << bad;
    // The column name is checked as well as the expression, so a stray character in it is refused
    // before any SQL is built.
    EXPECT_THROW(parse_filter("id;drop", "eq.1"), ApiError);
}

TEST(LogicTrees, ParseNestedAndNegatedGroups) {
    EXPECT_EQ(show(parse_logic("or", "(sender_id.eq.a,and(sender_id.eq.b,recipient_id.eq.c))")),
              "or{sender_id eq a; and{sender_id eq b; recipient_id eq c}}");
    // Inside a group the quotes are syntax: they keep the comma in "x,y" from splitting the
    // condition and are then dropped. A top-level filter such as eq."quoted" keeps its quotes as
    // part of the value.
    EXPECT_EQ(show(parse_logic("not.and", "(a.eq.1,not.or(b.is.null,c.neq.\"x,y\"))")),
              "not and{a eq 1; not or{b is null; c neq x,y}}");
    // The comma in (1,2) belongs to the list, so the group has two conditions and not three.
    EXPECT_EQ(show(parse_logic("or", "(id.in.(1,2),name.not.like.*z*)")), "or{id in ([1][2]); not name like *z*}");
    for (const char* bad : {"a.eq.1", "()", "(a.eq.1", "(a.eq.1))", "(and(a.eq.1)", "(a)", "(a.zz.1)"})
        EXPECT_THROW(parse_logic("or", bad), ApiError) << bad;
}

TEST(Ordering, ParsesDirectionsAndNullPlacement) {
    auto items = parse_order("day_of_week,start_time.desc.nullsfirst,name.asc.nullslast");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0].ascending);
    // A placement that was not asked for stays unset, which differs from false: nullslast, in the
    // third item, is what gives false.
    EXPECT_FALSE(items[0].nulls_first.has_value());
    EXPECT_FALSE(items[1].ascending);
    EXPECT_EQ(items[1].nulls_first, true);
    EXPECT_EQ(items[2].nulls_first, false);
    for (const char* bad : {"name.up", "name;drop", "", "a,,b"}) EXPECT_THROW(parse_order(bad), ApiError) << bad;
}

TEST(QueryString, CollectsEveryParameter) {
    std::multimap<std::string, std::string> params = {
        {"select", "id"},
        {"date", "gte.2026-01-01"},
        {"date", "lte.2026-12-31"},
        {"or", "(a.eq.1,b.eq.2)"},
        {"order", "name.desc"},
        {"limit", "200"},
        {"offset", "1000"},
        {"on_conflict", "student_id,class_id,date"},
        {"columns", "\"id\",\"name\""},
    };
    Query q = parse_query(params);
    // Three conditions: the two date filters, kept apart though they share a name, and the or
    // group. The other parameters steer the query and must not be read as column filters.
    EXPECT_EQ(q.where.children.size(), 3u);
    EXPECT_EQ(q.limit, 200);
    EXPECT_EQ(q.offset, 1000);
    EXPECT_EQ(q.on_conflict, (std::vector<std::string>{"student_id", "class_id", "date"}));
    // The quotes around the column names are removed, so they can be compared with the table's own
    // names.
    EXPECT_EQ(*q.columns, (std::vector<std::string>{"id", "name"}));
    // Numbers must be whole and not negative: 1e3 is refused, not read as 1 with the rest dropped.
    // A filter on an embedded table's column, classes.name, is refused too.
    for (const auto& bad : std::vector<std::multimap<std::string, std::string>>{{{"limit", "-1"}},
                                                                                {{"limit", "ten"}},
                                                                                {{"offset", "1e3"}},
                                                                                {{"classes.name", "eq.x"}},
                                                                                {{"columns", "a;b"}}})
        EXPECT_THROW(parse_query(bad), ApiError);
}

TEST(Nesting, DeepInputIsRefusedInsteadOfExhaustingTheStack) {
    std::string select, tree;
    for (int i = 0; i < 5000; ++i) select += "students(";
    // The brackets are balanced, so depth is the only thing wrong with this input; an unclosed one
    // would be refused for another reason and prove nothing.
    select += "id" + std::string(5000, ')');
    EXPECT_THROW(parse_select(select), ApiError);
    for (int i = 0; i < 5000; ++i) tree += "and(";
    tree += "a.eq.1" + std::string(5000, ')');
    EXPECT_THROW(parse_logic("or", "(" + tree + ")"), ApiError);
    // Six levels must still parse, so the limit cannot be tightened to the point of refusing
    // ordinary nested selects.
    EXPECT_NO_THROW(parse_select("a(b(c(d(e(f(id))))))"));
}
