#include "demo/students_demo.h"

#include <chrono>

#include "crypto/random.h"
#include "db/insert.h"
#include "db/timestamp.h"

namespace talvo::demo {

namespace {

// A time `days` from now in the backend's timestamp form (negative goes back).
std::string days_from_now(int days) {
    auto at = std::chrono::system_clock::now() + std::chrono::days{days};
    return db::format_micros(std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count());
}

enum class State { Active, Used, Expired };

// The expiry trigger sets expires_at to created_at + 7 days, so an expired invite is one made 10 days ago.
void invite(db::Database& db, const StudentsDemo& demo, const char* table, const char* target,
            const std::string& target_id, const char* kind, const char* relationship, State state) {
    std::string created = days_from_now(state == State::Expired ? -10 : -1);
    db::Value used = state == State::Used ? db::Value{days_from_now(0)} : db::Value{};
    std::vector<std::pair<std::string, db::Value>> fields{{"id", crypto::random_uuid()},
                                                          {"school_id", demo.school_id},
                                                          {target, target_id},
                                                          {"invite_code", crypto::random_code(8)},
                                                          {"created_by", demo.admin_id},
                                                          {"expires_at", created},
                                                          {"used_at", used},
                                                          {"created_at", created},
                                                          {"updated_at", created}};
    if (kind) {
        fields.emplace_back("kind", std::string(kind));
        fields.emplace_back("relationship", relationship ? db::Value{std::string(relationship)} : db::Value{});
    }
    db::insert(db, table, fields);
}

}  // namespace

void add_invites_and_duplicates(db::Database& db, const StudentsDemo& demo) {
    if (demo.student_ids.size() < 6 || demo.teacher_ids.empty()) return;
    // The first parent's child has its parent invites in every state; the fourth student, who has
    // no login yet, a pending student invite beside an expired one.
    const std::string& child = demo.student_ids[0];
    invite(db, demo, "student_invites", "student_id", child, "parent", "Mother", State::Used);
    invite(db, demo, "student_invites", "student_id", child, "parent", "Uncle", State::Active);
    invite(db, demo, "student_invites", "student_id", child, "parent", nullptr, State::Expired);
    invite(db, demo, "student_invites", "student_id", demo.student_ids[3], "student", nullptr, State::Active);
    invite(db, demo, "student_invites", "student_id", demo.student_ids[3], "student", nullptr, State::Expired);
    const std::string& teacher = demo.teacher_ids.back();
    invite(db, demo, "teacher_invites", "teacher_id", teacher, nullptr, nullptr, State::Active);
    invite(db, demo, "teacher_invites", "teacher_id", teacher, nullptr, nullptr, State::Expired);

    // The fifth student typed in again with stray spaces and capitals, as a re-run import leaves it.
    auto original =
        db.query("SELECT first_name, last_name, grade_level FROM students WHERE id = ?1", {demo.student_ids[4]});
    if (original.empty()) return;
    std::string now = days_from_now(0);
    db.query(
        "INSERT INTO students (id, school_id, first_name, last_name, grade_level, status, email, verification_code, "
        "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, 'active', ?6, ?7, ?8, ?8)",
        {crypto::random_uuid(), demo.school_id, " " + db::as_text(original[0][0]) + " ", db::as_text(original[0][1]),
         original[0][2], std::string("duplicate.record@demo.lumenfold.example"), crypto::random_code(16), now});
}

}  // namespace talvo::demo
