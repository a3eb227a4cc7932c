#pragma once
// Who is making a request, as the access policies see it.
#include <string>

namespace talvo::policy {

struct Caller {
    bool signed_in = false;  // false: the public (anon) key only
    std::string user_id;     // the account id (= profiles.id)
    std::string email;
    std::string session_id;
    std::string role;       // profiles.role: admin, teacher, parent, student, or empty
    std::string school_id;  // profiles.school_id, empty when none
    bool platform_staff = false;

    bool is(const char* r) const { return role == r; }
};

}  // namespace talvo::policy
