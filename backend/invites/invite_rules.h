#pragma once
// The rules of invite codes that the server keeps: an invite expires seven days after the
// backend stored it, whatever the issuing device wrote, and a code is usable only while it
// exists, is unused and has not expired.
#include <stdexcept>
#include <string>

#include "db/sqlite.h"

namespace talvo::invites {

// A code that cannot be used; the message is for the person who typed it.
class InviteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Kind { Teacher, Student, Parent };

struct Invite {
    std::string id;
    std::string school_id;
    std::string target_id;       // the teacher or student record
    std::string target_name;     // the teacher's full name, or the student's first and last name
    std::string target_profile;  // the record's login, empty when none
    std::string relationship;    // parent invites
};

// Creates the trigger that sets `expires_at` on the server (idempotent).
void install(db::Database& db);

// Trims and upper-cases a typed code.
std::string normalize_code(const std::string& code);

// The usable invite of `kind` with `code`; throws InviteError naming why it cannot be used.
Invite find_usable(db::Database& db, Kind kind, const std::string& code, const std::string& now);

// Marks the invite used; throws InviteError when another redemption got there first.
void mark_used(db::Database& db, Kind kind, const std::string& invite_id, const std::string& now);

}  // namespace talvo::invites
