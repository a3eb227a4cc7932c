/*
 * Moves a school's current academic year or term and replies with the updated list. The name is
 * matched first, then the arguments are read, then the caller is checked, and only then is the
 * store touched. Inside one write the target is looked up, the old current row is cleared, the new
 * one is set and the list is read back. Each statement is limited to the caller's own school, so
 * an id from another school is answered like an unknown one.
 */
#include "rpc/academic_procedures.h"

#include "audit/audit_trail.h"
#include "rest/api_error.h"
#include "rpc/arguments.h"

namespace talvo::rpc {

using json = nlohmann::json;
using rest::ApiError;

std::optional<json> call_academic_procedure(db::Store& store, const policy::Caller& caller, const std::string& name,
                                            const json& args) {
    if (name != "set_current_period") return std::nullopt;
    // Both arguments are read before the caller is checked, so a malformed call gets the 404 of
    // text_argument even when nobody is signed in.
    return set_current_period(store, caller, text_argument(args, "_kind", name), text_argument(args, "_id", name));
}

json set_current_period(db::Store& store, const policy::Caller& caller, const std::string& kind,
                        const std::string& id) {
    if (!caller.signed_in || !caller.is("admin") || caller.school_id.empty())
        throw ApiError(caller.signed_in ? 403 : 401, "42501",
                       "Only administrators of the school can set the current period");
    // The kind picks a fixed table name; nothing the caller sends reaches the statement text.
    std::string table;
    if (kind == "academic_years") table = "academic_years";
    else if (kind == "terms") table = "terms";
    else throw ApiError(400, "22023", "The kind must be academic_years or terms");

    json rows = json::array();
    store.write([&](db::Database& db) {
        db::Transaction tx(db);
        audit::ActorScope actor(db, caller.user_id);
        if (db.query("SELECT 1 FROM " + table + " WHERE id = ?1 AND school_id = ?2", {id, caller.school_id}).empty())
            throw ApiError(404, "P0002",
                           "No such " + std::string(table == "terms" ? "term" : "academic year") + " in your school");
        std::string now = store.now();
        // Clear first: the partial unique index allows one current row per school at any moment.
        db.query("UPDATE " + table +
                     " SET is_current = 0, updated_at = ?3 WHERE school_id = ?1 AND is_current = 1 AND id <> ?2",
                 {caller.school_id, id, now});
        // A row that is already current matches neither update, so repeating a call keeps its
        // updated_at. ?1 and ?2 trade places between the two updates, so each bind list must
        // follow its own statement.
        db.query("UPDATE " + table +
                     " SET is_current = 1, updated_at = ?3 WHERE id = ?1 AND school_id = ?2 AND is_current = 0",
                 {id, caller.school_id, now});
        for (const auto& r :
             db.query("SELECT id, is_current, updated_at FROM " + table + " WHERE school_id = ?1", {caller.school_id}))
            rows.push_back({{"id", db::as_text(r[0])},
                            {"is_current", std::get_if<std::int64_t>(&r[1]) && std::get<std::int64_t>(r[1]) == 1},
                            {"updated_at", db::as_text(r[2])}});
        tx.commit();
    });
    return rows;
}

}  // namespace talvo::rpc
