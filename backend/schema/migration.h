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

// Counts each index's rows for the query planner. Without counts SQLite takes every equality as
// equally narrow, and reads one class's register of one day by walking the whole school's
// attendance in id order (the index that also gives the order). Run after records changed
// wholesale; a first count reaches other connections as a schema change, later ones when they open.
void refresh_statistics(db::Database& db);

}  // namespace talvo::schema
