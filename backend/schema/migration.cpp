#include "schema/migration.h"

#include <map>

namespace talvo::schema {

namespace {

bool keys_differ(db::Database& db, const Table& table) {
    std::map<std::string, std::string> stored;  // column -> on_delete
    for (const auto& row : db.query("SELECT \"from\", on_delete FROM pragma_foreign_key_list(?1)", {table.name}))
        stored[db::as_text(row[0])] = db::as_text(row[1]);
    for (const auto& c : table.columns) {
        if (c.references.empty()) continue;
        auto it = stored.find(c.name);
        if (it == stored.end()) continue;  // a column added to an old table later carries no key to change
        if (it->second != (c.on_delete.empty() ? "NO ACTION" : c.on_delete)) return true;
    }
    return false;
}

void rebuild(db::Database& db, const Table& table) {
    const std::string temp = table.name + "__rebuilt";
    std::string columns;
    for (const auto& row : db.query("SELECT name FROM pragma_table_info(?1)", {table.name})) {
        std::string name = db::as_text(row[0]);
        if (!table.has_column(name)) continue;
        columns += (columns.empty() ? "\"" : ", \"") + name + "\"";
    }
    db.exec("DROP TABLE IF EXISTS \"" + temp + "\";\n" + create_table_sql(table, temp));
    // Row ids are kept, so reads in storage order come back as before.
    db.exec("INSERT INTO \"" + temp + "\" (rowid, " + columns + ") SELECT rowid, " + columns + " FROM \"" + table.name +
            "\" ORDER BY rowid;\nDROP TABLE \"" + table.name + "\";\nALTER TABLE \"" + temp + "\" RENAME TO \"" +
            table.name + "\";");
}

}  // namespace

int rebuild_changed_keys(db::Database& db, const Catalogue& catalogue) {
    std::vector<const Table*> changed;
    for (const auto& t : catalogue.tables())
        if (keys_differ(db, t)) changed.push_back(&t);
    if (changed.empty()) return 0;
    // Keys off while tables are swapped, or dropping the old table would act on its rows' keys.
    db.exec("PRAGMA foreign_keys=OFF; BEGIN IMMEDIATE;");
    try {
        for (const auto* t : changed) rebuild(db, *t);
        if (!db.query("SELECT 1 FROM pragma_foreign_key_check LIMIT 1").empty())
            throw db::SqlError(787, "stored rows name records that do not exist; the data folder was left unchanged");
        db.exec("COMMIT; PRAGMA foreign_keys=ON;");
    } catch (...) {
        db.exec("ROLLBACK; PRAGMA foreign_keys=ON;");
        throw;
    }
    return static_cast<int>(changed.size());
}

void refresh_statistics(db::Database& db) { db.exec("ANALYZE"); }

}  // namespace talvo::schema
