#pragma once
// Brings a data folder made by an earlier version to the catalogue's foreign keys. SQLite cannot
// change a key in place, so each table whose delete rules differ is rebuilt with its rows kept.
#include "db/sqlite.h"
#include "schema/schema.h"

namespace talvo::schema {

// Rebuilds every table whose foreign keys' delete rules differ from the catalogue's; returns how
// many it rebuilt. Indexes and triggers of a rebuilt table are gone: run the DDL and the trigger
// installs after it. Must run outside a transaction.
int rebuild_changed_keys(db::Database& db, const Catalogue& catalogue);

}  // namespace talvo::schema
