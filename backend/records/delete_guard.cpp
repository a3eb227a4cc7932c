/*
 * Counts the rows of value that hang on a structural row and, when there are some, turns the
 * counts into a refusal. delete_refusal walks a fixed list of holds, runs one count query per
 * matching entry and returns nothing when all of them are zero; it only reads, and the delete
 * itself is left to its caller. refusal_message and refusal_details then render the same
 * DeleteRefusal as an English sentence and as JSON without asking the database again.
 */
#include "records/delete_guard.h"

#include <nlohmann/json.hpp>

namespace talvo::records {

namespace {

// One held kind of a structural kind: the rows that a delete of ?1 would take with it.
struct Hold {
    const char* table;
    const char* held;
    const char* where;  // over the held table, ?1 = the deleted row's id
};

// Kept in step with the desktop mirror's check (client/data/store/delete-holds.ts).
const std::vector<Hold>& holds() {
    // Each entry is a single WHERE clause, so a mark that matches both halves of an OR counts
    // once. List order becomes the order of the counts in the message. A new held kind also needs
    // its word in counted(), which calls a kind it does not know a payment, and a new table needs
    // one in noun().
    static const std::vector<Hold> list = {
        {"academic_years", "marks", "term_id IN (SELECT id FROM terms WHERE academic_year_id = ?1)"},
        {"academic_years", "report_remarks", "term_id IN (SELECT id FROM terms WHERE academic_year_id = ?1)"},
        {"terms", "marks", "term_id = ?1"},
        {"terms", "report_remarks", "term_id = ?1"},
        {"classes", "marks",
         "class_id = ?1 OR assessment_id IN (SELECT a.id FROM assessments a JOIN class_subjects cs ON cs.id = "
         "a.class_subject_id WHERE cs.class_id = ?1)"},
        {"classes", "attendance", "class_id = ?1"},
        {"classes", "student_fees", "fee_item_id IN (SELECT id FROM fee_items WHERE class_id = ?1)"},
        {"subjects", "marks",
         "subject_id = ?1 OR assessment_id IN (SELECT a.id FROM assessments a JOIN class_subjects cs ON cs.id = "
         "a.class_subject_id WHERE cs.subject_id = ?1)"},
        {"class_subjects", "marks", "assessment_id IN (SELECT id FROM assessments WHERE class_subject_id = ?1)"},
        {"assessment_types", "marks", "assessment_type_id = ?1"},
        {"fee_items", "student_fees", "fee_item_id = ?1"},
        {"invoices", "payments", "invoice_id = ?1"},
        {"students", "payments", "student_id = ?1 OR invoice_id IN (SELECT id FROM invoices WHERE student_id = ?1)"},
    };
    return list;
}

const char* noun(const std::string& table) {
    if (table == "academic_years") return "academic year";
    if (table == "terms") return "term";
    if (table == "classes") return "class";
    if (table == "subjects") return "subject";
    if (table == "class_subjects") return "class subject";
    if (table == "assessment_types") return "assessment type";
    if (table == "fee_items") return "fee item";
    if (table == "invoices") return "invoice";
    if (table == "students") return "student";
    return "record";
}

std::string counted(const std::string& held, long long n) {
    const char* one = held == "marks"            ? "mark"
                      : held == "report_remarks" ? "report remark"
                      : held == "attendance"     ? "attendance record"
                      : held == "student_fees"   ? "charge"
                                                 : "payment";
    return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

}  // namespace

std::optional<DeleteRefusal> delete_refusal(db::Database& db, const std::string& table, const std::string& id) {
    DeleteRefusal refusal{table, table == "students" ? "has_payments" : "in_use", {}};
    for (const auto& hold : holds()) {
        if (table != hold.table) continue;
        // The table name and condition come from the static list; only the id varies, and it is
        // bound once even where ?1 appears twice.
        auto rows = db.query(std::string("SELECT count(*) FROM \"") + hold.held + "\" WHERE " + hold.where, {id});
        // count(*) without GROUP BY yields exactly one row, holding 0 when nothing matches, so
        // there is a row to read here.
        auto n = std::get<std::int64_t>(rows.at(0).at(0));
        if (n > 0) refusal.counts.emplace_back(hold.held, n);
    }
    if (refusal.counts.empty()) return std::nullopt;
    return refusal;
}

std::string refusal_message(const DeleteRefusal& refusal) {
    std::string list;
    for (std::size_t i = 0; i < refusal.counts.size(); ++i) {
        // Three counts on a class read "12 marks, 30 attendance records and 5 charges": "and" goes
        // only before the last.
        if (i > 0) list += i + 1 == refusal.counts.size() ? " and " : ", ";
        list += counted(refusal.counts[i].first, refusal.counts[i].second);
    }
    std::string text = std::string("This ") + noun(refusal.table) + " has " + list + ". ";
    if (refusal.reason == "has_payments")
        return text + "Payments stay in the school's accounts, so a student with payments cannot be deleted.";
    return text + "Delete or move them first; they are not deleted with it.";
}

std::string refusal_details(const DeleteRefusal& refusal) {
    // Starts as an object because a default json value would be null. No table lists the same held
    // kind twice, so no count overwrites another.
    nlohmann::json counts = nlohmann::json::object();
    for (const auto& [held, n] : refusal.counts) counts[held] = n;
    return nlohmann::json{{"reason", refusal.reason}, {"table", refusal.table}, {"counts", counts}}.dump();
}

}  // namespace talvo::records
