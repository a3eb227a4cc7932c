#pragma once
// The access policy as data: for each table of the catalogue, which callers may read, insert,
// update and delete which rows. A row's condition is built from a few reusable kinds (the row's
// column names the caller, lies in one of the caller's sets of ids, holds a value ...); the
// sets are the ids a caller is linked to (the classes a teacher teaches, a parent's children).
// policies.cpp turns an entry into SQL. A table without an entry, or a caller no grant names,
// reaches no rows.
#include <string>
#include <string_view>
#include <vector>

namespace talvo::policy {

// Whom a grant is for: a bit per role, any signed-in account (with or without a role), and
// the platform's own staff whatever their role.
enum Who : unsigned {
    kAdmin = 1U << 0U,
    kTeacher = 1U << 1U,
    kParent = 1U << 2U,
    kStudent = 1U << 3U,
    kAnyAccount = 1U << 4U,
    kPlatformStaff = 1U << 5U,
    kFamily = kParent | kStudent,
    kStaff = kAdmin | kTeacher,
    kEveryRole = kStaff | kFamily,
};

// What a grant allows.
enum Access : unsigned {
    kRead = 1U << 0U,
    kInsert = 1U << 1U,
    kUpdate = 1U << 2U,
    kDelete = 1U << 3U,
    kWrite = kInsert | kUpdate | kDelete,
    kAll = kRead | kWrite,
};

// Sets of ids a caller is linked to. ?1 is the caller's account, ?2 the caller's school; the
// last two also depend on the row they are tested against.
enum class Set {
    MyTeacherRecord,          // the caller's own rows in teachers
    TaughtClasses,            // classes the caller teaches as homeroom or subject teacher
    TaughtStudents,           // students enrolled in those classes
    ParentsOfTaughtStudents,  // parent accounts linked to those students
    OwnStudents,              // a parent's linked children; a student account's own record
    OwnClasses,               // classes those students are enrolled in
    OwnInvoices,              // invoices of those students
    TeachersOfOwnClasses,     // accounts of the teachers of those classes
    SchoolProfiles,           // accounts of the caller's school
    SchoolParents,            // parent accounts of the caller's school
    StudentsOfRowClass,       // students enrolled in the class the row names
    TaughtAssessmentsForRow,  // gradebook assessments of a taught class the row's student is
                              // enrolled in, of the row's class when it names one
};

// A condition on a row.
struct Condition {
    enum class Kind { Always, IsCaller, IsCallerRole, In, Is, OneOf, IsNull, AllOf, AnyOf };
    Kind kind = Kind::Always;
    std::string column;
    Set set = Set::MyTeacherRecord;
    std::vector<std::string> values;
    std::vector<Condition> parts;
};

Condition always();
Condition is_caller(std::string column);       // the column holds the caller's account id
Condition is_caller_role(std::string column);  // the column holds the caller's role name
Condition in(std::string column, Set set);
Condition is(std::string column, std::string value);
Condition one_of(std::string column, std::vector<std::string> values);
Condition is_null(std::string column);
Condition all_of(std::vector<Condition> parts);
Condition any_of(std::vector<Condition> parts);

// Where a grant reaches: rows of the caller's own school (the school's own row for `schools`),
// or rows of any school when the condition alone decides.
enum class Reach { School, Anywhere };

struct Grant {
    unsigned who = 0;
    unsigned access = 0;
    Condition when;
    Reach reach = Reach::School;
};

// Columns some callers see only on some rows; elsewhere the column reads as null.
struct ColumnRule {
    unsigned who = 0;
    std::vector<std::string> shown;  // always shown
    Condition others_when;           // when the other columns are shown
};

struct TablePolicy {
    std::string table;
    std::vector<Grant> grants;
    std::vector<Condition> written_rows_also{};      // besides the grant, every written row meets these
    std::vector<std::string> insert_ignores{};       // stored as null whatever an insert sends
    std::vector<std::string> update_changes_only{};  // an update may change only these columns
    std::vector<ColumnRule> column_rules{};
};

// Every table's entry; nullptr for a name without one.
const TablePolicy* access_policy(std::string_view table);
const std::vector<TablePolicy>& access_policies();

}  // namespace talvo::policy
