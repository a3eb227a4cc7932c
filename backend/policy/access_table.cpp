// Who may read and write which rows, table by table. Grants add up: a caller reaches the rows
// any grant for its role allows. Tables the catalogue marks as written only by the backend take
// no client writes; a caller may send back unchanged a row it reads (a desktop push sends whole
// rows), so no write grant appears for them here.
#include <utility>

#include "policy/access.h"
#include "schema/schema.h"

namespace talvo::policy {

namespace {

Condition make(Condition::Kind kind, std::string column = {}) {
    Condition c;
    c.kind = kind;
    c.column = std::move(column);
    return c;
}

}  // namespace

Condition always() { return {}; }
Condition is_caller(std::string column) { return make(Condition::Kind::IsCaller, std::move(column)); }
Condition is_caller_role(std::string column) { return make(Condition::Kind::IsCallerRole, std::move(column)); }
Condition in(std::string column, Set set) {
    Condition c = make(Condition::Kind::In, std::move(column));
    c.set = set;
    return c;
}
Condition is(std::string column, std::string value) {
    Condition c = make(Condition::Kind::Is, std::move(column));
    c.values = {std::move(value)};
    return c;
}
Condition one_of(std::string column, std::vector<std::string> values) {
    Condition c = make(Condition::Kind::OneOf, std::move(column));
    c.values = std::move(values);
    return c;
}
Condition is_null(std::string column) { return make(Condition::Kind::IsNull, std::move(column)); }
Condition all_of(std::vector<Condition> parts) {
    Condition c = make(Condition::Kind::AllOf);
    c.parts = std::move(parts);
    return c;
}
Condition any_of(std::vector<Condition> parts) {
    Condition c = make(Condition::Kind::AnyOf);
    c.parts = std::move(parts);
    return c;
}

namespace {

// Reference data of the school: everyone reads it, administrators keep it.
TablePolicy school_reference(std::string table) {
    return {std::move(table), {{kEveryRole, kRead, always()}, {kAdmin, kWrite, always()}}};
}

// Records about students: administrators keep them, families read their own children's.
TablePolicy family_record(std::string table, Condition own) {
    return {std::move(table), {{kAdmin, kAll, always()}, {kFamily, kRead, std::move(own)}}};
}

// Records only the office works with.
TablePolicy office_only(std::string table) { return {std::move(table), {{kAdmin, kAll, always()}}}; }

std::vector<TablePolicy> build() {
    // Attendance and per-term marks name the class directly: a teacher writes them only for
    // students enrolled in that class, and only in a class the teacher teaches.
    Condition taught_enrolment =
        all_of({in("class_id", Set::TaughtClasses), in("student_id", Set::StudentsOfRowClass)});
    // A gradebook mark's assessment must belong to a class the teacher teaches, whatever class
    // the row itself names (and a class it names must be the assessment's).
    Condition taught_mark = any_of({all_of({is_null("assessment_id"), in("class_id", Set::TaughtClasses),
                                            in("student_id", Set::StudentsOfRowClass)}),
                                    in("assessment_id", Set::TaughtAssessmentsForRow)});
    Condition staff_role = one_of("role", {"admin", "teacher"});

    return {
        {"schools", {{kEveryRole, kRead, always()}, {kAdmin, kUpdate, always()}}},
        // Everyone reads their own account, also before it belongs to a school.
        {"profiles",
         {{kAnyAccount, kRead, is_caller("id"), Reach::Anywhere},
          {kAdmin, kRead, always()},
          {kTeacher, kRead, any_of({staff_role, in("id", Set::ParentsOfTaughtStudents)})},
          {kFamily, kRead, staff_role}}},
        // Families read only their own children. Class rank and the honour roll come from the
        // report procedures, which answer with figures and the top three's names only.
        {.table = "students",
         .grants = {{kAdmin, kAll, always()},
                    {kTeacher, kRead, always()},
                    {kFamily, kRead, in("id", Set::OwnStudents)}},
         // Should family reads ever widen, other children show no more than these columns.
         .column_rules = {{kFamily,
                           {"id", "school_id", "first_name", "last_name", "grade_level", "status", "created_at",
                            "updated_at"},
                           in("id", Set::OwnStudents)}}},
        school_reference("teachers"),
        {"classes",
         {{kAdmin, kAll, always()}, {kTeacher, kRead, in("id", Set::TaughtClasses)}, {kFamily, kRead, always()}}},
        school_reference("subjects"),
        school_reference("class_subjects"),
        school_reference("academic_years"),
        school_reference("terms"),
        school_reference("enrollments"),
        {"attendance",
         {{kAdmin, kAll, always()},
          {kTeacher, kRead, in("class_id", Set::TaughtClasses)},
          {kTeacher, kInsert | kUpdate, taught_enrolment},
          {kFamily, kRead, in("student_id", Set::OwnStudents)}}},
        school_reference("assessment_types"),
        school_reference("assessments"),
        // Staff read the school's marks; families only their own (ranks come from procedures).
        {"marks",
         {{kStaff, kRead, always()},
          {kAdmin, kWrite, always()},
          {kTeacher, kInsert | kUpdate, taught_mark},
          {kFamily, kRead, in("student_id", Set::OwnStudents)}}},
        school_reference("grade_bands"),
        {"announcements",
         {{kAdmin, kAll, always()},
          {kTeacher, kRead,
           any_of({is("audience", "school"), is_caller("created_by"),
                   all_of({is("audience", "class"), in("class_id", Set::TaughtClasses)}),
                   all_of({is("audience", "role"), one_of("target_role", {"teacher", "admin"})})})},
          {kFamily, kRead,
           any_of({is("audience", "school"), all_of({is("audience", "class"), in("class_id", Set::OwnClasses)}),
                   all_of({is("audience", "role"), is_caller_role("target_role")})})}}},
        {"fee_items", {{kAdmin, kAll, always()}, {kFamily, kRead, always()}}},
        family_record("student_fees", in("student_id", Set::OwnStudents)),
        family_record("invoices", in("student_id", Set::OwnStudents)),
        family_record("invoice_items", in("invoice_id", Set::OwnInvoices)),
        family_record("payments", in("student_id", Set::OwnStudents)),
        office_only("guardians"),
        office_only("student_guardians"),
        {"guardian_links",
         {{kAdmin, kRead, always()},
          {kTeacher, kRead, in("student_id", Set::TaughtStudents)},
          {kParent, kRead, is_caller("parent_profile_id")}}},
        {"timetable_slots",
         {{kAdmin, kAll, always()},
          {kTeacher, kRead, in("teacher_id", Set::MyTeacherRecord)},
          {kFamily, kRead, in("class_id", Set::OwnClasses)}}},
        {"report_remarks",
         {{kAdmin, kAll, always()},
          {kTeacher, kRead, in("student_id", Set::TaughtStudents)},
          {kFamily, kRead, in("student_id", Set::OwnStudents)}}},
        // Teachers and parents meet over a child: a parent writes to the teachers of their
        // children's classes (or to the office), a teacher to the parents of their students;
        // administrators write to anyone of their school, answer a parent in the office thread
        // and write to platform support. Students send nothing. A parent's office messages have
        // no recipient: they are the office's shared inbox, which any administrator marks read.
        {.table = "messages",
         .grants = {{kAnyAccount, kRead, any_of({is_caller("sender_id"), is_caller("recipient_id")})},
                    {kAdmin, kRead, one_of("thread_type", {"admin_parent", "talvo_support"})},
                    {kPlatformStaff, kRead, is("thread_type", "talvo_support"), Reach::Anywhere},
                    {kAdmin, kInsert,
                     any_of({all_of({is_null("thread_type"), in("recipient_id", Set::SchoolProfiles)}),
                             all_of({is("thread_type", "admin_parent"), in("recipient_id", Set::SchoolParents)}),
                             all_of({is("thread_type", "talvo_support"), is_null("recipient_id")})})},
                    {kTeacher, kInsert,
                     all_of({is_null("thread_type"), in("recipient_id", Set::ParentsOfTaughtStudents)})},
                    {kParent, kInsert,
                     any_of({all_of({is_null("thread_type"), in("recipient_id", Set::TeachersOfOwnClasses)}),
                             all_of({is("thread_type", "admin_parent"), is_null("recipient_id")})})},
                    {kAdmin, kUpdate,
                     any_of({is_caller("recipient_id"),
                             all_of({is_null("recipient_id"), is("thread_type", "admin_parent")})})},
                    {kTeacher | kFamily, kUpdate, is_caller("recipient_id")}},
         .written_rows_also = {any_of({is_null("recipient_id"), in("recipient_id", Set::SchoolProfiles)})},
         // Only the recipient marks a message read: a sender's read_at is not stored.
         .insert_ignores = {"read_at"},
         .update_changes_only = {"read_at"}},
        office_only("student_invites"),
        office_only("teacher_invites"),
        {"library_resources",
         {{kEveryRole, kRead, always()},
          {kAdmin, kWrite, always()},
          {kTeacher, kInsert, always()},
          {kTeacher, kDelete, is_caller("uploaded_by")}}},
        {"audit_log", {{kAdmin, kRead, always()}}},
        {"marketing_leads", {{kPlatformStaff, kRead, always(), Reach::Anywhere}}},
        // The deletion feed names only ids; each member's mirror needs it.
        {schema::kDeletionFeed, {{kEveryRole, kRead, always()}}},
    };
}

}  // namespace

const std::vector<TablePolicy>& access_policies() {
    static const std::vector<TablePolicy> policies = build();
    return policies;
}

const TablePolicy* access_policy(std::string_view table) {
    for (const auto& p : access_policies())
        if (p.table == table) return &p;
    return nullptr;
}

}  // namespace talvo::policy
