/*
 * Gives each second student of a school a pair of report remarks for its current term, taken in
 * turn from three fixed texts.
 */
#include "demo/reports_demo.h"

#include <vector>

#include "crypto/random.h"

namespace talvo::demo {

void add_report_remarks(db::Database& db, const std::string& now, const std::string& school_id) {
    auto term = db.query("SELECT id FROM terms WHERE school_id = ?1 AND is_current = 1", {school_id});
    // Remarks hang on a term, so a school without a current one gets none.
    if (term.empty()) return;
    const std::vector<std::pair<std::string, std::string>> remarks = {
        {"Consistent effort this term; keep reading every evening.", "A solid term. Keep it up."},
        {"Participates well in class.\nNeeds to hand in homework on time.", "Good progress; aim higher next term."},
        {"Excellent work in every subject.", ""},
    };
    auto insert = db.prepare(
        "INSERT OR IGNORE INTO report_remarks (id, school_id, student_id, term_id, teacher_remark, "
        "principal_remark, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7)");
    // Every other student of the school, so some cards are still waiting for their remarks.
    auto students =
        db.query("SELECT id FROM students WHERE school_id = ?1 ORDER BY last_name, first_name", {school_id});
    // Students 0, 2, 4 and 6 take remarks 0, 1, 2 and 0: i / 2 counts the chosen students, so
    // stepping by two skips no text.
    for (std::size_t i = 0; i < students.size(); i += 2) {
        const auto& [teacher, principal] = remarks[(i / 2) % remarks.size()];
        // One prepared statement serves the whole loop and must be reset before new values are
        // bound to it.
        insert.reset();
        insert.bind_all({crypto::random_uuid(), school_id, students[i][0], term[0][0], teacher,
                         principal.empty() ? db::Value{} : db::Value{principal}, now});
        insert.step();
    }
}

}  // namespace talvo::demo
