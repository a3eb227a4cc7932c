#pragma once
// What the students, invites and duplicates pages of the demonstration school show: invites in
// each state (active, used, expired) for parents, students and teachers, and one pair of
// student records typed twice.
#include <string>
#include <vector>

#include "db/sqlite.h"

namespace talvo::demo {

struct StudentsDemo {
    std::string school_id;
    std::string admin_id;
    std::vector<std::string> student_ids;  // in creation order; the first three have family logins
    std::vector<std::string> teacher_ids;
};

void add_invites_and_duplicates(db::Database& db, const StudentsDemo& demo);

}  // namespace talvo::demo
