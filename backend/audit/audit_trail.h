#pragma once
// The audit trail: triggers write an `audit_log` row for every change to students, marks and
// the billing records, naming the profile on whose behalf the change was made.
#include <string>

#include "db/sqlite.h"
#include "schema/schema.h"

namespace talvo::audit {

// Creates the triggers and the actor table (idempotent).
void install(db::Database& db, const schema::Catalogue& catalogue);

// Names the actor of the changes made while it lives; use inside the write's transaction.
class ActorScope {
public:
    ActorScope(db::Database& db, const std::string& actor_id);
    ~ActorScope();
    ActorScope(const ActorScope&) = delete;
    ActorScope& operator=(const ActorScope&) = delete;

private:
    db::Database& db_;
};

}  // namespace talvo::audit
