#pragma once
// What the students, invites and duplicates pages of the demonstration school show: invites in
// each state (active, used, expired) for parents, students and teachers, and one pair of
// student records typed twice.
#include <string>
#include <vector>

#include "db/sqlite.h"

namespace talvo::demo {

struct StudentsDemo {
    std::string schoolId;
    std::string adminId;
    std::vector<std::string> studentIds;  // in creation order; the first three have family logins
    std::vector<std::string> teacherIds;
};

void addInvitesAndDuplicates(db::Database& db, const StudentsDemo& demo);

}  // namespace talvo::demo
