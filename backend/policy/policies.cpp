#include "policy/policies.h"

#include <map>

namespace talvo::policy {

namespace {

// Sets of ids the policies below are written in. ?1 = caller, ?2 = caller's school.
const std::string kMyTeacher = "(SELECT id FROM teachers WHERE profile_id = ?1 AND school_id = ?2)";
const std::string kTeacherClasses =
    "(SELECT id FROM classes WHERE school_id = ?2 AND teacher_id IN " + kMyTeacher +
    " UNION SELECT class_id FROM class_subjects WHERE school_id = ?2 AND teacher_id IN " + kMyTeacher + ")";
const std::string kTeacherStudents =
    "(SELECT student_id FROM enrollments WHERE school_id = ?2 AND class_id IN " + kTeacherClasses + ")";
const std::string kChildren = "(SELECT student_id FROM guardian_links WHERE parent_profile_id = ?1 AND school_id = ?2)";
const std::string kSelf = "(SELECT id FROM students WHERE profile_id = ?1 AND school_id = ?2)";

// The students a parent or student account speaks for: the linked children, or itself.
const std::string& own(const Caller& c) { return c.is("parent") ? kChildren : kSelf; }
std::string own_classes(const Caller& c) {
    return "(SELECT class_id FROM enrollments WHERE school_id = ?2 AND student_id IN " + own(c) + ")";
}

std::string replace_alias(const std::string& sql, const std::string& alias) {
    std::string out;
    for (char ch : sql) {
        if (ch == '@') out += alias + ".";
        else out += ch;
    }
    return out;
}

bool family_role(const Caller& c) { return c.is("parent") || c.is("student"); }
bool known_role(const Caller& c) { return c.is("admin") || c.is("teacher") || family_role(c); }

// The read rule within the caller's own school, before the tenant condition is added.
std::string read_within_school(const Caller& c, const std::string& t) {
    if (c.is("admin")) {
        if (t == "marketing_leads") return "0";
        return "1";
    }
    // The deletion feed names only ids; each member's mirror needs it.
    if (t == schema::kDeletionFeed) return "1";
    static const std::set<std::string> everyRole = {
        "teachers", "subjects",       "class_subjects", "assessment_types",  "assessments", "grade_bands",
        "terms",    "academic_years", "enrollments",    "library_resources", "schools"};
    // Marks: staff read the school's; parents and students only their own (ranks come from procedures).
    if (t == "marks" && !family_role(c)) return "1";
    if (everyRole.count(t)) return "1";
    if (c.is("teacher")) {
        if (t == "students") return "1";
        if (t == "classes") return "@id IN " + kTeacherClasses;
        if (t == "attendance") return "@class_id IN " + kTeacherClasses;
        if (t == "report_remarks") return "@student_id IN " + kTeacherStudents;
        if (t == "guardian_links") return "@student_id IN " + kTeacherStudents;
        if (t == "timetable_slots") return "@teacher_id IN " + kMyTeacher;
        if (t == "announcements")
            return "(@audience = 'school' OR @created_by = ?1 OR (@audience = 'class' AND @class_id IN " +
                   kTeacherClasses + ") OR (@audience = 'role' AND @target_role IN ('teacher', 'admin')))";
        return "0";
    }
    if (family_role(c)) {
        // Other children are not read at all: class rank and the honour roll come from the
        // report procedures, which answer with figures and the top three's names only.
        if (t == "classes" || t == "fee_items") return "1";
        if (t == "students") return "@id IN " + own(c);
        if (t == "marks" || t == "attendance" || t == "student_fees" || t == "invoices" || t == "payments" ||
            t == "report_remarks")
            return "@student_id IN " + own(c);
        if (t == "invoice_items")
            return "@invoice_id IN (SELECT id FROM invoices WHERE school_id = ?2 AND student_id IN " + own(c) + ")";
        if (t == "guardian_links") return c.is("parent") ? "@parent_profile_id = ?1" : "0";
        if (t == "timetable_slots") return "@class_id IN " + own_classes(c);
        if (t == "announcements")
            return "(@audience = 'school' OR (@audience = 'class' AND @class_id IN " + own_classes(c) +
                   ") OR (@audience = 'role' AND @target_role = '" + (c.is("parent") ? "parent" : "student") + "'))";
        return "0";
    }
    return "0";
}

// Whom each role may write to. Teachers and parents meet over a child: a parent writes to the
// teachers of their children's classes (or to the office), a teacher to the parents of their
// students; administrators write to anyone of their school, answer a parent in the office thread
// and write to platform support. Students send nothing.
std::string message_insert_scope(const Caller& c) {
    const std::string parents_of =
        "(SELECT parent_profile_id FROM guardian_links WHERE school_id = ?2 AND student_id IN ";
    if (c.is("admin"))
        return "((@thread_type IS NULL AND @recipient_id IN (SELECT id FROM profiles WHERE school_id = ?2)) OR "
               "(@thread_type = 'admin_parent' AND @recipient_id IN (SELECT id FROM profiles WHERE school_id = ?2 AND "
               "role = 'parent')) OR (@thread_type = 'talvo_support' AND @recipient_id IS NULL))";
    if (c.is("teacher")) return "(@thread_type IS NULL AND @recipient_id IN " + parents_of + kTeacherStudents + "))";
    if (c.is("parent")) {
        const std::string child_teachers =
            "(SELECT profile_id FROM teachers WHERE school_id = ?2 AND profile_id IS NOT NULL AND id IN (SELECT teacher_id "
            "FROM classes WHERE id IN " +
            own_classes(c) + " UNION SELECT teacher_id FROM class_subjects WHERE class_id IN " + own_classes(c) + "))";
        return "((@thread_type IS NULL AND @recipient_id IN " + child_teachers +
               ") OR (@thread_type = 'admin_parent' AND @recipient_id IS NULL))";
    }
    return "";
}

}  // namespace

std::string read_predicate(const Caller& c, const schema::Table& table, const std::string& alias) {
    const std::string& t = table.name;
    if (!c.signed_in) return "0";
    if (t == "marketing_leads") return c.platform_staff ? "1" : "0";
    if (t == "profiles") {
        std::string rule = "@id = ?1";
        if (c.is("admin")) rule += " OR @school_id = ?2";
        else if (c.is("teacher"))
            rule +=
                " OR (@school_id = ?2 AND (@role IN ('admin', 'teacher') OR @id IN (SELECT parent_profile_id FROM "
                "guardian_links WHERE school_id = ?2 AND student_id IN " +
                kTeacherStudents + ")))";
        else if (family_role(c)) rule += " OR (@school_id = ?2 AND @role IN ('admin', 'teacher'))";
        return replace_alias("(" + rule + ")", alias);
    }
    if (t == "messages") {
        std::string rule = "(@school_id = ?2 AND (@sender_id = ?1 OR @recipient_id = ?1";
        if (c.is("admin")) rule += " OR @thread_type IN ('admin_parent', 'talvo_support')";
        rule += "))";
        if (c.platform_staff) rule += " OR @thread_type = 'talvo_support'";
        return replace_alias("(" + rule + ")", alias);
    }
    if (!known_role(c)) return "0";
    std::string within = read_within_school(c, t);
    if (within == "0") return "0";
    std::string tenant = table.school_scoped ? "@school_id = ?2" : "@id = ?2";
    return replace_alias("(" + tenant + (within == "1" ? "" : " AND " + within) + ")", alias);
}

std::optional<std::string> column_condition(const Caller& c, const schema::Table& table, const std::string& column,
                                            const std::string& alias) {
    if (table.name != "students" || !family_role(c)) return std::nullopt;
    // Family accounts read only their own children (readWithinSchool); should that widen, other
    // children show no more than this.
    static const std::set<std::string> shown = {"id",          "school_id", "first_name", "last_name",
                                                "grade_level", "status",    "created_at", "updated_at"};
    if (shown.count(column)) return std::nullopt;
    return replace_alias("@id IN " + own(c), alias);
}

WriteRule write_rule(const Caller& c, const schema::Table& table, Operation op, const std::string& alias) {
    WriteRule rule;
    const std::string& t = table.name;
    if (!c.signed_in || !known_role(c)) return rule;
    const std::string tenant = table.school_scoped ? "@school_id = ?2" : "@id = ?2";

    // Rows written only by the backend: a client may send one back unchanged (a desktop push
    // sends whole rows), which changes nothing; inserting or deleting is refused.
    if (!table.client_writable) {
        if (op != Operation::Update) return rule;
        rule.allowed = true;
        rule.rows_using = read_predicate(c, table, alias);
        rule.rows_check = "1";
        return rule;
    }

    std::string scope;  // extra condition within the tenant; empty = not allowed
    if (c.is("admin")) {
        if (t == "schools") scope = op == Operation::Update ? "1" : "";
        else if (t == "messages") {
            if (op == Operation::Insert) scope = message_insert_scope(c);
            // A parent's office messages have no recipient: they are the office's shared inbox,
            // which any administrator marks read.
            if (op == Operation::Update)
                scope = "(@recipient_id = ?1 OR (@recipient_id IS NULL AND @thread_type = 'admin_parent'))";
        } else scope = "1";
    } else if (c.is("teacher")) {
        // Attendance and marks only for students enrolled in the class the teacher teaches that
        // the row names (directly, or through a gradebook assessment's class subject).
        const std::string enrolled_here =
            "@student_id IN (SELECT student_id FROM enrollments WHERE school_id = ?2 AND class_id = @class_id)";
        if (t == "attendance" && op != Operation::Delete)
            scope = "(@class_id IN " + kTeacherClasses + " AND " + enrolled_here + ")";
        // A gradebook mark's assessment must belong to a class the teacher teaches, whatever
        // class the row itself names (and a class it names must be the assessment's).
        if (t == "marks" && op != Operation::Delete)
            scope = "((@assessment_id IS NULL AND @class_id IN " + kTeacherClasses + " AND " + enrolled_here +
                    ") OR @assessment_id IN (SELECT x.id FROM assessments x JOIN class_subjects y ON y.id = "
                    "x.class_subject_id JOIN enrollments e ON e.class_id = y.class_id AND e.school_id = ?2 "
                    "WHERE y.class_id IN " +
                    kTeacherClasses +
                    " AND e.student_id = @student_id AND (@class_id IS NULL OR @class_id = "
                    "y.class_id)))";
        if (t == "library_resources") {
            if (op == Operation::Insert) scope = "1";
            if (op == Operation::Delete) scope = "@uploaded_by = ?1";
        }
        if (t == "messages") {
            if (op == Operation::Insert) scope = message_insert_scope(c);
            if (op == Operation::Update) scope = "@recipient_id = ?1";
        }
    } else if (c.is("parent")) {
        if (t == "messages") {
            if (op == Operation::Insert) scope = message_insert_scope(c);
            if (op == Operation::Update) scope = "@recipient_id = ?1";
        }
    } else if (c.is("student")) {
        if (t == "messages" && op == Operation::Update) scope = "@recipient_id = ?1";
    }
    if (scope.empty()) return rule;

    rule.allowed = true;
    std::string base = tenant + (scope == "1" ? "" : " AND " + scope);
    rule.rows_using = replace_alias("(" + base + ")", alias);
    // Every reference must point at a row of the caller's own school.
    std::string check = base;
    if (t == "messages")
        check += " AND (@recipient_id IS NULL OR @recipient_id IN (SELECT id FROM profiles WHERE school_id = ?2))";
    for (const auto& col : table.columns) {
        if (col.references.empty() || col.name == "school_id") continue;
        check += " AND (@" + col.name + " IS NULL OR @" + col.name + " IN (SELECT id FROM \"" + col.references +
                 "\" WHERE school_id = ?2))";
    }
    rule.rows_check = replace_alias("(" + check + ")", alias);
    // Only the recipient marks a message read: a sender's read_at is not stored.
    if (t == "messages" && op == Operation::Insert) rule.ignored_on_insert.insert("read_at");
    if (t == "messages" && op == Operation::Update)
        for (const auto& col : table.columns)
            if (col.name != "read_at") rule.frozen.insert(col.name);
    return rule;
}

std::string read_scope_query(const Caller& c) {
    if (c.is("teacher"))
        return "WITH classes_(v) AS " + kTeacherClasses + ", students_(v) AS " + kTeacherStudents + ", self_(v) AS " +
               kMyTeacher +
               " SELECT 'class ' || v FROM classes_ UNION ALL SELECT 'student ' || v FROM students_ "
               "UNION ALL SELECT 'teacher ' || v FROM self_";
    if (family_role(c))
        return "WITH classes_(v) AS " + own_classes(c) + ", students_(v) AS " + own(c) +
               " SELECT 'class ' || v FROM classes_ UNION ALL SELECT 'student ' || v FROM students_";
    return "";
}

}  // namespace talvo::policy
