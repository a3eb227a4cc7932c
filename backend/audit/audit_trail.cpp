/*
 * Builds SQLite triggers that copy inserts, updates and deletes on the listed tables into
 * audit_log, so the code that writes those tables makes no logging call. install() generates the
 * trigger SQL from the schema catalogue and runs it as one batch. The acting user reaches the
 * triggers through the one-row table audit_actor: ActorScope fills the slot, the trigger's
 * subselect reads it, and the destructor empties it. A change made while the slot is empty is
 * still logged, with a null actor.
 */
#include "audit/audit_trail.h"

#include <sstream>

namespace talvo::audit {

namespace {

// The label is spliced into the trigger as SQL. Joining a null with || makes the whole text null,
// which the coalesce calls in the labels prevent.
struct Audited {
    const char* table;
    // SQL describing the row, over the alias R (NEW or OLD).
    const char* label;
};

const Audited kAudited[] = {
    {"students", "'Student ' || R.first_name || ' ' || R.last_name"},
    {"marks",
     "'Mark ' || coalesce(R.score, '—') || ' of ' || coalesce((SELECT first_name || ' ' || last_name FROM "
     "students WHERE id = R.student_id), 'a removed student')"},
    {"fee_items", "'Fee item ' || R.name || ' (' || R.amount || ')'"},
    {"student_fees", "'Charge ' || coalesce(R.description, '') || ' (' || R.amount_due || ')'"},
    {"invoices", "'Invoice ' || coalesce(R.reference, '') || ' (' || R.total || ')'"},
    {"invoice_items", "'Invoice line ' || coalesce(R.description, '') || ' (' || R.amount || ')'"},
    {"payments", "'Payment ' || coalesce(R.receipt_number, '') || ' of ' || R.amount || ' by ' || R.method"},
};

// The stored timestamp form: "YYYY-MM-DDTHH:MM:SS.ffffff+00:00".
constexpr const char* kNow = "strftime('%Y-%m-%dT%H:%M:%f', 'now') || '000+00:00'";

// The search resumes after the inserted text, so a replacement is not scanned again. `from` must
// not be empty, or the loop would not end.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

std::string trigger(const schema::Table& table, const std::string& label, const std::string& event) {
    const std::string row = event == "DELETE" ? "OLD" : "NEW";
    std::string summary = replace_all(label, "R.", row + ".");
    std::string when;
    if (event == "UPDATE") {
        // Only real changes: a desktop push sends rows back unchanged.
        std::string changed, any;
        // If score and term changed, the CASE pieces join to ', score, term', and substr from
        // position 3 drops the leading comma and space. IS NOT compares nulls like ordinary
        // values, where <> would yield null. At least one column must pass the filter, since an
        // empty WHEN is not valid SQL.
        for (const auto& c : table.columns) {
            if (c.name == "id" || c.set_by_backend) continue;
            changed += " || CASE WHEN OLD.\"" + c.name + "\" IS NOT NEW.\"" + c.name + "\" THEN ', " + c.name +
                       "' ELSE '' END";
            any += std::string(any.empty() ? "" : " OR ") + "OLD.\"" + c.name + "\" IS NOT NEW.\"" + c.name + "\"";
        }
        summary += " || ': changed ' || substr(''" + changed + ", 3)";
        when = " WHEN " + any;
    } else {
        summary += event == "INSERT" ? " || ' added'" : " || ' removed'";
    }
    std::string action = event == "INSERT" ? "insert" : event == "UPDATE" ? "update" : "delete";
    // The id is assembled as a random version 4 UUID, with the fixed 4 and one of 8, 9, a or b in
    // their places.
    std::ostringstream sql;
    // Recreated at every start, so a changed rule replaces the stored one.
    sql << "DROP TRIGGER IF EXISTS \"audit_" << table.name << "_" << action << "\";\n"
        << "CREATE TRIGGER \"audit_" << table.name << "_" << action << "\" AFTER " << event << " ON \"" << table.name
        << "\"" << when << " BEGIN INSERT INTO audit_log (id, school_id, actor_id, action, table_name, summary, "
        << "created_at, updated_at) SELECT lower(hex(randomblob(4))) || '-' || lower(hex(randomblob(2))) || '-4' || "
        << "substr(lower(hex(randomblob(2))), 2) || '-' || substr('89ab', 1 + (abs(random()) % 4), 1) || "
        << "substr(lower(hex(randomblob(2))), 2) || '-' || lower(hex(randomblob(6))), " << row << ".school_id, "
        << "(SELECT p.id FROM audit_actor a JOIN profiles p ON p.id = a.actor_id), '" << action << "', '" << table.name
        << "', " << summary << ", " << kNow << ", "
        << kNow
        // A school being removed takes its trail with it.
        << " WHERE EXISTS (SELECT 1 FROM schools WHERE id = " << row << ".school_id); END;\n";
    return sql.str();
}

}  // namespace

void install(db::Database& db, const schema::Catalogue& catalogue) {
    // Emptying the table drops an actor left behind by a process that ended inside a scope.
    std::string sql =
        "CREATE TABLE IF NOT EXISTS audit_actor (slot INTEGER PRIMARY KEY CHECK (slot = 1), actor_id TEXT);\n"
        "DELETE FROM audit_actor;\n";
    for (const auto& audited : kAudited) {
        // The pointer is used unchecked, so every table in kAudited must exist in the catalogue.
        const schema::Table* table = catalogue.table(audited.table);
        for (const char* event : {"INSERT", "UPDATE", "DELETE"}) sql += trigger(*table, audited.label, event);
    }
    db.exec(sql);
}

// Scopes must not be nested: there is one slot, so the inner destructor would also clear the outer
// actor. An empty id is stored as null, which matches no profile.
ActorScope::ActorScope(db::Database& db, const std::string& actor_id) : db_(db) {
    db_.query("INSERT OR REPLACE INTO audit_actor (slot, actor_id) VALUES (1, ?1)",
              {actor_id.empty() ? db::Value{} : db::Value{actor_id}});
}

ActorScope::~ActorScope() {
    try {
        db_.query("DELETE FROM audit_actor");
    } catch (...) {
        // Never throw from a destructor; the next scope overwrites the slot anyway.
    }
}

}  // namespace talvo::audit
