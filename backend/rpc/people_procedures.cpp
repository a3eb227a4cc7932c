/*
 * Answers two per-student queries for signed-in callers, each as one SQL statement run inside
 * store.read. The caller's read rules from readable() go into the SQL text and the values from
 * caller_binds are bound to it, so rows are filtered before they are counted or grouped. Any name
 * other than these two yields nullopt, which leaves the caller free to look elsewhere.
 */
#include "rpc/people_procedures.h"

#include <vector>

#include "rest/api_error.h"
#include "rpc/caller_rows.h"

namespace talvo::rpc {

using json = nlohmann::json;
using rest::ApiError;

namespace {

json student_attendance(db::Store& store, const policy::Caller& caller) {
    if (!caller.signed_in) throw ApiError(401, "42501", "permission denied for function student_attendance");
    // A null or other status adds 0 to the sum, so a present, a late and a third record of another
    // status give records 3 and attended 2.
    const std::string sql =
        "SELECT a.student_id, COUNT(*), SUM(CASE WHEN a.status IN ('present', 'late') THEN 1 ELSE 0 END) "
        "FROM attendance a, "
        // Names both caller parameters even when no rule of this caller reads them.
        "(SELECT ?1, ?2) WHERE " +
        readable(caller, "attendance", "a") + " GROUP BY a.student_id ORDER BY a.student_id";
    const std::vector<db::Value> binds = caller_binds(caller);
    return store.read([&](db::Database& db) {
        json rows = json::array();
        for (const auto& r : db.query(sql, binds))
            rows.push_back(
                {{"student_id", value_json(r[0])}, {"records", value_json(r[1])}, {"attended", value_json(r[2])}});
        return rows;
    });
}

json student_classes(db::Store& store, const policy::Caller& caller) {
    if (!caller.signed_in) throw ApiError(401, "42501", "permission denied for function student_classes");
    // Class and enrolment must both be readable: an unreadable class drops out while the student's
    // other classes stay.
    const std::string sql = "SELECT e.student_id, c.name FROM enrollments e JOIN classes c ON c.id = e.class_id AND " +
                            readable(caller, "classes", "c") + ", (SELECT ?1, ?2) WHERE " +
                            readable(caller, "enrollments", "e") +
                            " AND COALESCE(c.name, '') <> '' ORDER BY e.student_id, e.id";
    const std::vector<db::Value> binds = caller_binds(caller);
    return store.read([&](db::Database& db) {
        json rows = json::array();
        for (const auto& r : db.query(sql, binds)) {
            const std::string student = db::as_text(r[0]);
            // Relies on the ORDER BY keeping a student's rows together: (s1, Maths), (s1, Art),
            // (s2, Maths) become s1 with two classes and s2 with one.
            if (rows.empty() || rows.back()["student_id"] != student)
                rows.push_back({{"student_id", student}, {"classes", json::array()}});
            rows.back()["classes"].push_back(db::as_text(r[1]));
        }
        return rows;
    });
}

}  // namespace

std::optional<json> call_people_procedure(db::Store& store, const policy::Caller& caller, const std::string& name) {
    if (name == "student_attendance") return student_attendance(store, caller);
    if (name == "student_classes") return student_classes(store, caller);
    return std::nullopt;
}

}  // namespace talvo::rpc
