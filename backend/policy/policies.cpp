/*
 * Turns policy entries into SQL text for one caller. The read and write entry points pick the
 * grants whose role and access bits match the caller, tie school-bound ones to the caller's
 * school, and join them with OR. Conditions are rendered recursively, with id sets as subqueries
 * tested against the row named by the alias. The text refers to the account as ?1 and the school
 * as ?2, so a statement using it must bind both. Where no grant applies, reads become "0" and
 * writes return a rule without allowed set.
 */
#include "policy/policies.h"

#include <algorithm>

namespace talvo::policy {

namespace {

// The grants a caller falls under. Role bits alone never reach a row: every predicate below
// first requires a signed-in caller.
unsigned caller_bits(const Caller& c) {
    // Role bits are set even without a sign-in, so functions that answer for rows must test
    // signed_in themselves. A signed-in teacher gets kAnyAccount | kTeacher; a role text outside
    // the four adds no bit.
    unsigned bits = 0;
    if (c.signed_in) bits |= kAnyAccount;
    if (c.signed_in && c.platform_staff) bits |= kPlatformStaff;
    if (c.is("admin")) bits |= kAdmin;
    if (c.is("teacher")) bits |= kTeacher;
    if (c.is("parent")) bits |= kParent;
    if (c.is("student")) bits |= kStudent;
    return bits;
}

// The caller's role as our own literal (never the caller's text); empty for none.
std::string role_name(const Caller& c) {
    for (const char* role : {"admin", "teacher", "parent", "student"})
        if (c.is(role)) return role;
    return {};
}

// Doubling each quote keeps the value inside its SQL string: O'Brien becomes 'O''Brien'.
std::string literal(const std::string& value) {
    std::string out = "'";
    for (char ch : value) out += ch == '\'' ? std::string("''") : std::string(1, ch);
    return out + "'";
}

// Sets of ids the conditions are written in; ?1 = caller, ?2 = caller's school.
const std::string kMyTeacher = "(SELECT id FROM teachers WHERE profile_id = ?1 AND school_id = ?2)";
// Built by concatenating kMyTeacher, so it must stay below it: these constants initialise in order
// of definition. UNION drops duplicates, so a class taught both as homeroom and as subject teacher
// appears once.
const std::string kTaughtClasses =
    "(SELECT id FROM classes WHERE school_id = ?2 AND teacher_id IN " + kMyTeacher +
    " UNION SELECT class_id FROM class_subjects WHERE school_id = ?2 AND teacher_id IN " + kMyTeacher + ")";
// A student enrolled in two taught classes is listed twice. That makes no difference to IN, but
// read_scope_query then returns the student twice.
const std::string kTaughtStudents =
    "(SELECT student_id FROM enrollments WHERE school_id = ?2 AND class_id IN " + kTaughtClasses + ")";
const std::string kChildren = "(SELECT student_id FROM guardian_links WHERE parent_profile_id = ?1 AND school_id = ?2)";
const std::string kSelf = "(SELECT id FROM students WHERE profile_id = ?1 AND school_id = ?2)";

// The students a parent or student account speaks for: the linked children, or itself.
const std::string& own_students(const Caller& c) { return c.is("parent") ? kChildren : kSelf; }
std::string own_classes(const Caller& c) {
    return "(SELECT class_id FROM enrollments WHERE school_id = ?2 AND student_id IN " + own_students(c) + ")";
}

// Returns a bracketed subquery meant to follow IN. Only the last two sets use the alias; they are
// correlated with the row under test and make no sense outside a query that defines it.
std::string set_sql(Set set, const Caller& c, const std::string& alias) {
    auto row = [&](const char* column) { return alias + "." + column; };
    switch (set) {
        case Set::MyTeacherRecord:
            return kMyTeacher;
        case Set::TaughtClasses:
            return kTaughtClasses;
        case Set::TaughtStudents:
            return kTaughtStudents;
        case Set::ParentsOfTaughtStudents:
            return "(SELECT parent_profile_id FROM guardian_links WHERE school_id = ?2 AND student_id IN " +
                   kTaughtStudents + ")";
        case Set::OwnStudents:
            return own_students(c);
        case Set::OwnClasses:
            return own_classes(c);
        case Set::OwnInvoices:
            return "(SELECT id FROM invoices WHERE school_id = ?2 AND student_id IN " + own_students(c) + ")";
        case Set::TeachersOfOwnClasses:
            // Teachers without an account are left out because a NULL in the list would turn a
            // failed IN into NULL instead of false.
            return "(SELECT profile_id FROM teachers WHERE school_id = ?2 AND profile_id IS NOT NULL AND id IN (SELECT "
                   "teacher_id FROM classes WHERE id IN " +
                   own_classes(c) + " UNION SELECT teacher_id FROM class_subjects WHERE class_id IN " + own_classes(c) +
                   "))";
        case Set::SchoolProfiles:
            return "(SELECT id FROM profiles WHERE school_id = ?2)";
        case Set::SchoolParents:
            return "(SELECT id FROM profiles WHERE school_id = ?2 AND role = 'parent')";
        case Set::StudentsOfRowClass:
            // The alias prefix is essential: a bare class_id would resolve to the enrolment's own
            // column and match every enrolment of the school. A row with a null class_id gets an
            // empty set.
            return "(SELECT student_id FROM enrollments WHERE school_id = ?2 AND class_id = " + row("class_id") + ")";
        case Set::TaughtAssessmentsForRow:
            // Walks from assessment to class subject to enrolment. For an assessment of class 3
            // and a mark for student 5, the caller must teach class 3, student 5 must be enrolled
            // there, and the row's class_id must be null or 3. The alias passed in must not be x,
            // y or e, or the row's columns would bind to the inner tables.
            return "(SELECT x.id FROM assessments x JOIN class_subjects y ON y.id = x.class_subject_id JOIN enrollments "
                   "e ON e.class_id = y.class_id AND e.school_id = ?2 WHERE y.class_id IN " +
                   kTaughtClasses + " AND e.student_id = " + row("student_id") + " AND (" + row("class_id") +
                   " IS NULL OR " + row("class_id") + " = y.class_id))";
    }
    // An empty set, so a value outside the enum matches no row.
    return "(SELECT NULL WHERE 0)";
}

Access access_of(Operation op) {
    switch (op) {
        case Operation::Insert:
            return kInsert;
        case Operation::Update:
            return kUpdate;
        case Operation::Delete:
            return kDelete;
    }
    return kDelete;
}

// The rows the caller's grants for `access` reach, as one disjunction without outer parentheses
// ("1" when a grant reaches every row); nullopt when no grant applies.
struct Granted {
    std::string sql;
    bool several = false;  // an OR of several grants
};

std::optional<Granted> granted_rows(const Caller& c, const schema::Table& table, const TablePolicy& policy,
                                    unsigned access, const std::string& alias) {
    const unsigned bits = caller_bits(c);
    // A table that isn't school-scoped is compared by its own id, which is how `schools` yields
    // just the caller's school.
    const std::string tenant = alias + (table.school_scoped ? ".school_id = ?2" : ".id = ?2");
    struct Term {
        std::string sql;
        bool conjunction;  // bracketed when other terms join it
    };
    std::vector<Term> terms;
    for (const auto& g : policy.grants) {
        if (!(g.who & bits) || !(g.access & access)) continue;
        const bool always = g.when.kind == Condition::Kind::Always;
        // One unconditional grant makes the whole OR true, so the remaining grants need no look.
        if (g.reach == Reach::Anywhere && always) return Granted{"1"};
        // No tenant term here, so the condition alone must limit the rows. It needs no brackets,
        // since condition_sql already brackets its compound results.
        if (g.reach == Reach::Anywhere) terms.push_back({condition_sql(g.when, c, alias), false});
        else if (always) terms.push_back({tenant, false});
        else terms.push_back({tenant + " AND " + condition_sql(g.when, c, alias), true});
    }
    // Distinct from a condition that is false: write_rule refuses the operation outright on
    // nullopt.
    if (terms.empty()) return std::nullopt;
    if (terms.size() == 1) return Granted{terms.front().sql};
    std::string out;
    // A teacher reading profiles under alias p gets: p.id = ?1 OR (p.school_id = ?2 AND (...)).
    for (const auto& t : terms) out += (out.empty() ? "" : " OR ") + (t.conjunction ? "(" + t.sql + ")" : t.sql);
    return Granted{out, true};
}

// The brackets let the result be joined to other conditions with AND without changing its meaning.
std::string predicate(const Granted& rows) { return rows.sql == "1" ? "1" : "(" + rows.sql + ")"; }

// A table without an entry gets a policy with no grants, which denies reads and writes through the
// same path as the others. Both possible results are static, so the reference stays valid.
const TablePolicy& policy_of(const schema::Table& table) {
    static const TablePolicy none;
    const TablePolicy* p = access_policy(table.name);
    return p ? *p : none;
}

}  // namespace

// Compound results come back bracketed, so a part can sit under either operator. Column names go
// in unquoted and must be plain identifiers from the policy table.
std::string condition_sql(const Condition& cond, const Caller& c, const std::string& alias) {
    const std::string column = alias + "." + cond.column;
    switch (cond.kind) {
        case Condition::Kind::Always:
            return "1";
        case Condition::Kind::IsCaller:
            return column + " = ?1";
        case Condition::Kind::IsCallerRole: {
            std::string role = role_name(c);
            // Without a known role the condition is false, so an empty role never matches an empty
            // column.
            return role.empty() ? "0" : column + " = " + literal(role);
        }
        case Condition::Kind::In:
            return column + " IN " + set_sql(cond.set, c, alias);
        case Condition::Kind::Is:
            return column + " = " + literal(cond.values.empty() ? "" : cond.values.front());
        case Condition::Kind::OneOf: {
            std::string list;
            for (const auto& v : cond.values) list += (list.empty() ? "" : ", ") + literal(v);
            return column + " IN (" + list + ")";
        }
        case Condition::Kind::IsNull:
            return column + " IS NULL";
        case Condition::Kind::AllOf:
        case Condition::Kind::AnyOf: {
            // The neutral values of AND and OR: no requirements is true, no alternatives is false.
            if (cond.parts.empty()) return cond.kind == Condition::Kind::AllOf ? "1" : "0";
            const char* join = cond.kind == Condition::Kind::AllOf ? " AND " : " OR ";
            std::string out = "(" + condition_sql(cond.parts.front(), c, alias);
            for (std::size_t i = 1; i < cond.parts.size(); ++i) out += join + condition_sql(cond.parts[i], c, alias);
            return out + ")";
        }
    }
    return "0";
}

std::string read_predicate(const Caller& c, const schema::Table& table, const TablePolicy& policy,
                           const std::string& alias) {
    // Must come before the grants are gathered, as role bits don't depend on the sign-in.
    if (!c.signed_in) return "0";
    auto rows = granted_rows(c, table, policy, kRead, alias);
    return rows ? predicate(*rows) : "0";
}

std::string read_predicate(const Caller& c, const schema::Table& table, const std::string& alias) {
    return read_predicate(c, table, policy_of(table), alias);
}

// Returns the condition under which the column is shown, or nullopt when no rule restricts it. For
// a parent on students, first_name gives nullopt, while an unlisted column gives the test that id
// is among the linked children.
std::optional<std::string> column_condition(const Caller& c, const TablePolicy& policy, const std::string& column,
                                            const std::string& alias) {
    const unsigned bits = caller_bits(c);
    for (const auto& rule : policy.column_rules) {
        if (!(rule.who & bits)) continue;
        // Being listed in one rule doesn't settle it: a later rule for the same caller may still
        // restrict the column.
        if (std::find(rule.shown.begin(), rule.shown.end(), column) != rule.shown.end()) continue;
        return condition_sql(rule.others_when, c, alias);
    }
    return std::nullopt;
}

std::optional<std::string> column_condition(const Caller& c, const schema::Table& table, const std::string& column,
                                            const std::string& alias) {
    return column_condition(c, policy_of(table), column, alias);
}

// rows_using carries the grants alone; for client-writable tables rows_check repeats them and adds
// what a written row must also meet.
WriteRule write_rule(const Caller& c, const schema::Table& table, const TablePolicy& policy, Operation op,
                     const std::string& alias) {
    WriteRule rule;
    // Accounts without a role write nothing, whatever they read.
    if (!c.signed_in || !(caller_bits(c) & kEveryRole)) return rule;

    // Rows written only by the backend: a client may send one back unchanged (a desktop push
    // sends whole rows), which changes nothing; inserting or deleting is refused.
    if (!table.client_writable) {
        if (op != Operation::Update) return rule;
        rule.allowed = true;
        // These tables have no write grants to consult, so the rows a caller may send back are
        // those it can read.
        rule.rows_using = read_predicate(c, table, policy, alias);
        rule.rows_check = "1";
        return rule;
    }

    auto rows = granted_rows(c, table, policy, access_of(op), alias);
    if (!rows) return rule;
    rule.allowed = true;
    rule.rows_using = predicate(*rows);
    // Every reference must point at a row of the caller's own school.
    std::string check = rows->several ? "(" + rows->sql + ")" : rows->sql;
    // AND binds tighter than OR, so several grants are bracketed first. Otherwise "a OR b AND c"
    // would let grant a skip the added conditions.
    for (const auto& also : policy.written_rows_also) check += " AND " + condition_sql(also, c, alias);
    for (const auto& col : table.columns) {
        // school_id is left to the grant's tenant term. The other references are checked through
        // the target's own school_id, so a referenced table must have that column.
        if (col.references.empty() || col.name == "school_id") continue;
        const std::string column = alias + "." + col.name;
        check += " AND (" + column + " IS NULL OR " + column + " IN (SELECT id FROM \"" + col.references +
                 "\" WHERE school_id = ?2))";
    }
    rule.rows_check = "(" + check + ")";
    if (op == Operation::Insert)
        rule.ignored_on_insert.insert(policy.insert_ignores.begin(), policy.insert_ignores.end());
    // Freezes the complement of the list: for messages, every column but read_at. An empty list
    // freezes nothing.
    if (op == Operation::Update && !policy.update_changes_only.empty()) {
        const auto& changeable = policy.update_changes_only;
        for (const auto& col : table.columns)
            if (std::find(changeable.begin(), changeable.end(), col.name) == changeable.end())
                rule.frozen.insert(col.name);
    }
    return rule;
}

WriteRule write_rule(const Caller& c, const schema::Table& table, Operation op, const std::string& alias) {
    return write_rule(c, table, policy_of(table), op, alias);
}

// Lists the caller's links as labelled text such as "class 12" or "student 40", with a teacher's
// own record added. Row order is not defined.
std::string read_scope_query(const Caller& c) {
    if (c.is("teacher"))
        return "WITH classes_(v) AS " + kTaughtClasses + ", students_(v) AS " + kTaughtStudents + ", self_(v) AS " +
               kMyTeacher +
               " SELECT 'class ' || v FROM classes_ UNION ALL SELECT 'student ' || v FROM students_ "
               "UNION ALL SELECT 'teacher ' || v FROM self_";
    if (c.is("parent") || c.is("student"))
        return "WITH classes_(v) AS " + own_classes(c) + ", students_(v) AS " + own_students(c) +
               " SELECT 'class ' || v FROM classes_ UNION ALL SELECT 'student ' || v FROM students_";
    // Administrators and accounts without a role have no such query, so test for an empty string
    // before running it.
    return "";
}

}  // namespace talvo::policy
