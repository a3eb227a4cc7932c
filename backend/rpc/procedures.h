#pragma once
// The remote procedures (`/rest/v1/rpc/<name>`): has_role, merge_duplicate_students,
// verify_student_code, sync_scope and sync_horizon (the bounds of db::Store::horizon, by which a
// mirror reads only versions written since its last run). Refusals are rest::ApiError, rendered as PostgREST error
// bodies.
#include <nlohmann/json.hpp>
#include <string>

#include "db/store.h"
#include "policy/caller.h"
#include "schema/schema.h"

namespace talvo::rpc {

class Procedures {
public:
    Procedures(db::Store& store, const schema::Catalogue& catalogue) : store_(store), catalogue_(catalogue) {}

    // The procedure's JSON result for named arguments; throws rest::ApiError.
    nlohmann::json call(const policy::Caller& caller, const std::string& name, const nlohmann::json& args);

    // Whether the caller holds `role`: "super_admin" for platform staff, else the profile's role.
    bool has_role(const policy::Caller& caller, const std::string& user_id, const std::string& role);
    // Moves every record of `loserId` to `keeperId` and deletes the loser, in one transaction.
    void merge_duplicate_students(const policy::Caller& caller, const std::string& keeper_id,
                                  const std::string& loser_id);
    // The public facts of the student whose verification code is `code`: [] or one row.
    nlohmann::json verify_student_code(const std::string& code);
    // A digest of what decides the caller's readable rows beyond the tables' own changes: its role,
    // school, and the classes and students its access follows. A mirror walks again when it changes.
    nlohmann::json sync_scope(const policy::Caller& caller);

private:
    db::Store& store_;
    const schema::Catalogue& catalogue_;
};

}  // namespace talvo::rpc
