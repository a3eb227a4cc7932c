/*
 * Dispatches a remote procedure by name: a few are answered here, the rest are offered in turn to
 * the academic, report, finance and people groups, and a name nobody takes ends in a 404. The
 * largest one here folds a duplicate student into another by walking the schema catalogue for
 * columns that reference students, all in one transaction. The others check a role, look up a
 * student by code, and give a mirror the digest and bounds it uses to decide what to read again.
 */
#include "rpc/procedures.h"

#include <sodium.h>
#include <algorithm>
#include <map>

#include "audit/audit_trail.h"
#include "policy/policies.h"
#include "rest/api_error.h"
#include "rpc/academic_procedures.h"
#include "rpc/arguments.h"
#include "rpc/finance_procedures.h"
#include "rpc/people_procedures.h"
#include "rpc/report_procedures.h"

namespace talvo::rpc {

using json = nlohmann::json;
using rest::ApiError;

namespace {

// Rows that mean the same thing for one student although no unique key says so: merging
// must not leave a student enrolled twice in a class or linked twice to one guardian.
const std::map<std::string, std::vector<std::string>> kNaturalKeys = {
    {"enrollments", {"class_id"}},
    {"guardian_links", {"parent_profile_id"}},
    {"student_guardians", {"guardian_id"}},
};

}  // namespace

json Procedures::call(const policy::Caller& caller, const std::string& name, const json& args) {
    if (name == "has_role") {
        if (!caller.signed_in) throw ApiError(401, "42501", "permission denied for function has_role");
        return has_role(caller, text_argument(args, "_user_id", name), text_argument(args, "_role", name));
    }
    if (name == "merge_duplicate_students") {
        merge_duplicate_students(caller, text_argument(args, "keeper_id", name), text_argument(args, "loser_id", name));
        return nullptr;
    }
    if (name == "verify_student_code") return verify_student_code(text_argument(args, "_code", name));
    if (name == "sync_scope") {
        if (!caller.signed_in) throw ApiError(401, "42501", "permission denied for function sync_scope");
        return sync_scope(caller);
    }
    if (name == "sync_horizon") {
        if (!caller.signed_in) throw ApiError(401, "42501", "permission denied for function sync_horizon");
        auto horizon = store_.horizon();
        return json{{"settled", horizon.settled}, {"since", horizon.since}};
    }
    // Each group returns nullopt only for a name it does not know; an empty array is still a
    // result and ends the search.
    if (auto result = call_academic_procedure(store_, caller, name, args)) return *result;
    if (auto result = call_report_procedure(store_, caller, name, args)) return *result;
    if (auto result = call_finance_procedure(store_, caller, name, args)) return *result;
    if (auto result = call_people_procedure(store_, caller, name)) return *result;
    throw ApiError(404, "PGRST202", "Could not find the function public." + name + " in the schema cache");
}

bool Procedures::has_role(const policy::Caller& caller, const std::string& user_id, const std::string& role) {
    // Asking about another account would tell who the platform's staff are.
    if (user_id != caller.user_id) throw ApiError(403, "42501", "has_role answers only for the signed-in user");
    // Platform staff are known by their flag alone, so a profile role spelled "super_admin" would
    // not pass; below, a caller without a role matches nothing, not even an empty role.
    if (role == "super_admin") return caller.platform_staff;
    return !caller.role.empty() && caller.role == role;
}

void Procedures::merge_duplicate_students(const policy::Caller& caller, const std::string& keeper_id,
                                          const std::string& loser_id) {
    if (!caller.signed_in || !caller.is("admin") || caller.school_id.empty())
        throw ApiError(caller.signed_in ? 403 : 401, "42501", "Only administrators of the school can merge students");
    // With equal ids the lookup below would find one row and answer a misleading 404.
    if (keeper_id == loser_id) throw ApiError(400, "22023", "A student cannot be merged into itself");
    store_.write([&](db::Database& db) {
        db::Transaction tx(db);
        // Lives until the lambda ends, so every statement below and the commit run under this
        // actor.
        audit::ActorScope actor(db, caller.user_id);
        auto students =
            db.query("SELECT id, coalesce(profile_id, '') FROM students WHERE school_id = ?1 AND id IN (?2, ?3)",
                     {caller.school_id, keeper_id, loser_id});
        if (students.size() != 2) throw ApiError(404, "P0002", "Both students must be records of your school");
        std::string keeper_profile, loser_profile;
        // The two rows may come back in either order, so each profile is assigned by id; a null
        // profile has become an empty string.
        for (const auto& row : students)
            (db::as_text(row[0]) == keeper_id ? keeper_profile : loser_profile) = db::as_text(row[1]);

        std::string now = store_.now();
        // Tables are found through the catalogue, so a new table that declares its reference to
        // students is merged too. It needs an updated_at column, which the UPDATE below sets.
        for (const auto& table : catalogue_.tables()) {
            for (const auto& column : table.columns) {
                if (column.references != "students") continue;
                const std::string t = "\"" + table.name + "\"", fk = "\"" + column.name + "\"";
                // The keeper's row wins wherever moving the duplicate's row would repeat a key.
                std::vector<std::vector<std::string>> keys;
                // Changing this column can only cause a clash in keys that contain it; the others
                // are left out.
                for (const auto& key : table.unique_keys)
                    if (std::find(key.begin(), key.end(), column.name) != key.end()) keys.push_back(key);
                if (auto natural = kNaturalKeys.find(table.name); natural != kNaturalKeys.end()) {
                    auto key = natural->second;
                    key.push_back(column.name);
                    keys.push_back(key);
                }
                // Must run before the UPDATE, which would otherwise repeat a key. If the keeper is
                // in class A and the duplicate in A and B, the duplicate's A row is deleted and
                // its B row moves. A null never equals a null here, so rows with a null in the key
                // are moved, not deleted; a key of this column alone leaves the condition empty,
                // and any keeper row then wins.
                for (const auto& key : keys) {
                    std::string same;
                    for (const auto& c : key)
                        if (c != column.name) same += " AND k.\"" + c + "\" = " + t + ".\"" + c + "\"";
                    db.query("DELETE FROM " + t + " WHERE " + fk + " = ?2 AND EXISTS (SELECT 1 FROM " + t +
                                 " k WHERE k." + fk + " = ?1" + same + ")",
                             {keeper_id, loser_id});
                }
                db.query("UPDATE " + t + " SET " + fk + " = ?1, updated_at = ?3 WHERE " + fk + " = ?2",
                         {keeper_id, loser_id, now});
            }
        }
        // The duplicate's login follows the record when the keeper has none.
        if (keeper_profile.empty() && !loser_profile.empty()) {
            // Cleared first so that two students never hold the same profile at once, which a
            // unique key on the column would refuse.
            db.query("UPDATE students SET profile_id = NULL WHERE id = ?1", {loser_id});
            db.query("UPDATE students SET profile_id = ?2, updated_at = ?3 WHERE id = ?1",
                     {keeper_id, loser_profile, now});
        }
        // Comes last, once no catalogued reference points to the duplicate any more.
        db.query("DELETE FROM students WHERE id = ?1", {loser_id});
        tx.commit();
    });
}

json Procedures::verify_student_code(const std::string& code) {
    json rows = json::array();
    // An empty code would otherwise match any student stored with an empty one.
    if (code.empty()) return rows;
    store_.read([&](db::Database& db) {
        for (const auto& r :
             db.query("SELECT s.first_name, s.last_name, s.grade_level, sc.name, s.status FROM students s "
                      "JOIN schools sc ON sc.id = s.school_id WHERE s.verification_code = ?1",
                      {code})) {
            // Only text passes through; null and any non-text value become JSON null.
            auto or_null = [](const db::Value& v) {
                return std::holds_alternative<std::string>(v) ? json(std::get<std::string>(v)) : json(nullptr);
            };
            rows.push_back({{"first_name", or_null(r[0])},
                            {"last_name", or_null(r[1])},
                            {"grade_level", or_null(r[2])},
                            {"school_name", or_null(r[3])},
                            {"status", or_null(r[4])}});
        }
    });
    return rows;
}

json Procedures::sync_scope(const policy::Caller& caller) {
    std::vector<std::string> ids;
    // An empty query means no ids take part, and the digest then rests on role and school alone.
    if (std::string query = policy::read_scope_query(caller); !query.empty()) {
        store_.read([&](db::Database& db) {
            for (const auto& row : db.query(query, {caller.user_id, caller.school_id}))
                ids.push_back(db::as_text(row[0]));
        });
    }
    // Sorted so that the same ids give the same digest whatever order the query returns them in.
    std::sort(ids.begin(), ids.end());
    // The line breaks keep neighbours apart: "ab" with "c" must not hash like "a" with "bc".
    std::string scope = caller.role + '\n' + caller.school_id;
    for (const auto& id : ids) scope += '\n' + id;
    // A digest keeps the answer short for a teacher of many students; only equality matters.
    unsigned char digest[crypto_generichash_BYTES];
    // No key is passed, so an unchanged scope gives the same digest after a restart.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(scope.data()), scope.size(),
                       nullptr, 0);
    // Two hex digits per byte plus the closing NUL: 32 bytes need 65 characters.
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(hex);
}

}  // namespace talvo::rpc
