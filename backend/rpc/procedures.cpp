#include "rpc/procedures.h"

#include <algorithm>
#include <map>
#include <sodium.h>

#include "audit/audit_trail.h"
#include "policy/policies.h"
#include "rpc/academic_procedures.h"
#include "rpc/report_procedures.h"
#include "rest/api_error.h"

namespace talvo::rpc {

using json = nlohmann::json;
using rest::ApiError;

namespace {

std::string textArgument(const json& args, const std::string& name, const std::string& procedure) {
    if (!args.is_object() || !args.contains(name) || !args[name].is_string())
        throw ApiError(404, "PGRST202", "Could not find the function public." + procedure + " with the given arguments",
                       "Expected the argument " + name + " as text.");
    return args[name].get<std::string>();
}

// Rows that mean the same thing for one student although no unique key says so: merging
// must not leave a student enrolled twice in a class or linked twice to one guardian.
const std::map<std::string, std::vector<std::string>> kNaturalKeys = {
    {"enrollments", {"class_id"}},
    {"guardian_links", {"parent_profile_id"}},
    {"student_guardians", {"guardian_id"}},
};

std::string text(const db::Value& v) { return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : ""; }

}  // namespace

json Procedures::call(const policy::Caller& caller, const std::string& name, const json& args) {
    if (name == "has_role") {
        if (!caller.signedIn) throw ApiError(401, "42501", "permission denied for function has_role");
        return hasRole(caller, textArgument(args, "_user_id", name), textArgument(args, "_role", name));
    }
    if (name == "merge_duplicate_students") {
        mergeDuplicateStudents(caller, textArgument(args, "keeper_id", name), textArgument(args, "loser_id", name));
        return nullptr;
    }
    if (name == "verify_student_code") return verifyStudentCode(textArgument(args, "_code", name));
    if (name == "sync_scope") {
        if (!caller.signedIn) throw ApiError(401, "42501", "permission denied for function sync_scope");
        return syncScope(caller);
    }
    if (auto result = callAcademicProcedure(store_, caller, name, args)) return *result;
    if (auto result = callReportProcedure(store_, caller, name, args)) return *result;
    throw ApiError(404, "PGRST202", "Could not find the function public." + name + " in the schema cache");
}

bool Procedures::hasRole(const policy::Caller& caller, const std::string& userId, const std::string& role) {
    // Asking about another account would tell who the platform's staff are.
    if (userId != caller.userId) throw ApiError(403, "42501", "has_role answers only for the signed-in user");
    if (role == "super_admin") return caller.platformStaff;
    return !caller.role.empty() && caller.role == role;
}

void Procedures::mergeDuplicateStudents(const policy::Caller& caller, const std::string& keeperId, const std::string& loserId) {
    if (!caller.signedIn || !caller.is("admin") || caller.schoolId.empty())
        throw ApiError(caller.signedIn ? 403 : 401, "42501", "Only administrators of the school can merge students");
    if (keeperId == loserId) throw ApiError(400, "22023", "A student cannot be merged into itself");
    store_.write([&](db::Database& db) {
        db::Transaction tx(db);
        audit::ActorScope actor(db, caller.userId);
        auto students = db.query("SELECT id, coalesce(profile_id, '') FROM students WHERE school_id = ?1 AND id IN (?2, ?3)",
                                 {caller.schoolId, keeperId, loserId});
        if (students.size() != 2) throw ApiError(404, "P0002", "Both students must be records of your school");
        std::string keeperProfile, loserProfile;
        for (const auto& row : students) (text(row[0]) == keeperId ? keeperProfile : loserProfile) = text(row[1]);

        std::string now = store_.now();
        for (const auto& table : catalogue_.tables()) {
            for (const auto& column : table.columns) {
                if (column.references != "students") continue;
                const std::string t = "\"" + table.name + "\"", fk = "\"" + column.name + "\"";
                // The keeper's row wins wherever moving the duplicate's row would repeat a key.
                std::vector<std::vector<std::string>> keys;
                for (const auto& key : table.uniqueKeys)
                    if (std::find(key.begin(), key.end(), column.name) != key.end()) keys.push_back(key);
                if (auto natural = kNaturalKeys.find(table.name); natural != kNaturalKeys.end()) {
                    auto key = natural->second;
                    key.push_back(column.name);
                    keys.push_back(key);
                }
                for (const auto& key : keys) {
                    std::string same;
                    for (const auto& c : key)
                        if (c != column.name) same += " AND k.\"" + c + "\" = " + t + ".\"" + c + "\"";
                    db.query("DELETE FROM " + t + " WHERE " + fk + " = ?2 AND EXISTS (SELECT 1 FROM " + t + " k WHERE k." + fk +
                                 " = ?1" + same + ")",
                             {keeperId, loserId});
                }
                db.query("UPDATE " + t + " SET " + fk + " = ?1, updated_at = ?3 WHERE " + fk + " = ?2", {keeperId, loserId, now});
            }
        }
        // The duplicate's login follows the record when the keeper has none.
        if (keeperProfile.empty() && !loserProfile.empty()) {
            db.query("UPDATE students SET profile_id = NULL WHERE id = ?1", {loserId});
            db.query("UPDATE students SET profile_id = ?2, updated_at = ?3 WHERE id = ?1", {keeperId, loserProfile, now});
        }
        db.query("DELETE FROM students WHERE id = ?1", {loserId});
        tx.commit();
    });
}

json Procedures::verifyStudentCode(const std::string& code) {
    json rows = json::array();
    if (code.empty()) return rows;
    store_.read([&](db::Database& db) {
        for (const auto& r : db.query("SELECT s.first_name, s.last_name, s.grade_level, sc.name, s.status FROM students s "
                                      "JOIN schools sc ON sc.id = s.school_id WHERE s.verification_code = ?1",
                                      {code})) {
            auto orNull = [](const db::Value& v) { return std::holds_alternative<std::string>(v) ? json(std::get<std::string>(v)) : json(nullptr); };
            rows.push_back({{"first_name", orNull(r[0])}, {"last_name", orNull(r[1])}, {"grade_level", orNull(r[2])},
                            {"school_name", orNull(r[3])}, {"status", orNull(r[4])}});
        }
    });
    return rows;
}

json Procedures::syncScope(const policy::Caller& caller) {
    std::vector<std::string> ids;
    if (std::string query = policy::readScopeQuery(caller); !query.empty()) {
        store_.read([&](db::Database& db) {
            for (const auto& row : db.query(query, {caller.userId, caller.schoolId})) ids.push_back(text(row[0]));
        });
    }
    std::sort(ids.begin(), ids.end());
    std::string scope = caller.role + '\n' + caller.schoolId;
    for (const auto& id : ids) scope += '\n' + id;
    // A digest keeps the answer short for a teacher of many students; only equality matters.
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(scope.data()), scope.size(), nullptr, 0);
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(hex);
}

}  // namespace talvo::rpc
