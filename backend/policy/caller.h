#pragma once
// Who is making a request, as the access policies see it.
#include <string>

namespace talvo::policy {

struct Caller {
    bool signedIn = false;        // false: the public (anon) key only
    std::string userId;           // the account id (= profiles.id)
    std::string email;
    std::string sessionId;
    std::string role;             // profiles.role: admin, teacher, parent, student, or empty
    std::string schoolId;         // profiles.school_id, empty when none
    bool platformStaff = false;

    bool is(const char* r) const { return role == r; }
};

}  // namespace talvo::policy
