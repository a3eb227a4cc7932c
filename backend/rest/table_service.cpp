/*
 * Answers read, insert, update and delete requests on a table, including the error replies.
 * dispatch settles the table and the sign-in, gathers the parsed request in a TableCall and hands
 * it to the function for its method. Reads run a built statement under a reply budget; writes go
 * through write_rows, which gives a Writer one transaction and commits only when all the work
 * succeeded. The Writer changes rows first and collects their rowids, and verify_written must
 * check those against the policy before the commit. Refusals travel as ApiError up to handle,
 * which makes the JSON reply.
 */
#include "rest/table_service.h"
#include "text/text.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <set>

#include "audit/audit_trail.h"
#include "crypto/random.h"
#include "db/insert.h"
#include "finance/ledger_rules.h"
#include "http/json_body.h"
#include "policy/policies.h"
#include "records/delete_guard.h"
#include "rest/api_error.h"
#include "rest/query.h"
#include "rest/sql_builder.h"
#include "schema/values.h"
#include "schools/school_rules.h"

namespace talvo::rest {

using json = nlohmann::json;
using policy::Caller;
using policy::Operation;
using schema::Column;
using schema::Table;

std::string error_body(const std::string& code, const std::string& message, const std::string& details,
                       const std::string& hint) {
    json body = {{"code", code},
                 {"message", message},
                 {"details", details.empty() ? json(nullptr) : json(details)},
                 {"hint", hint.empty() ? json(nullptr) : json(hint)}};
    // Messages can quote text from the request; with the replace handler, invalid UTF-8 in them is
    // substituted, where the default would throw while the error is being written.
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

using Record = std::map<std::string, db::Value>;  // column -> value of one written row

struct Prefer {
    bool representation = false;
    bool count = false;
    std::string resolution;  // "", "merge-duplicates", "ignore-duplicates"
};

using text::trim;

// Items not tested for here are ignored, and a later resolution replaces an earlier one. The
// header "return=representation, resolution=merge-duplicates" sets representation and leaves
// merge-duplicates as the resolution, the text after the 11 characters of "resolution=". Planned
// and estimated counts set the same flag as an exact one.
Prefer parse_prefer(const std::string& header) {
    Prefer p;
    std::size_t start = 0;
    while (start <= header.size()) {
        auto comma = header.find(',', start);
        std::string item = trim(header.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (item == "return=representation") p.representation = true;
        else if (item == "count=exact" || item == "count=planned" || item == "count=estimated") p.count = true;
        else if (item == "resolution=merge-duplicates" || item == "resolution=ignore-duplicates")
            p.resolution = item.substr(11);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return p;
}

ApiError denied(const Caller& caller, const std::string& message, const std::string& details = {}) {
    return ApiError(caller.signed_in ? 403 : 401, "42501", message, details);
}

ApiError policy_violation(const Caller& caller, const Table& table, const std::string& details = {}) {
    return denied(caller, "new row violates row-level security policy for table \"" + table.name + "\"", details);
}

int current_year() {
    using namespace std::chrono;
    // The year in UTC, so around New Year it can differ from the local one.
    return static_cast<int>(year_month_day{floor<days>(system_clock::now())}.year());
}

// Field rules of record kinds whose values people type, checked on the row as it would be stored,
// whichever road (a page, the desktop outbox) the write came by.
void check_field_rules(const Table& table, const Record& row) {
    // Callers pass the complete row, with defaults filled in or merged with the stored values, so
    // the rules also see fields the request left out.
    if (table.name != "schools") return;
    if (auto error = schools::school_record_error(row, current_year())) throw ApiError(400, "23514", *error);
}

// A column's name in plain words: "invite_code" reads "invite code", "student_id" reads "student".
std::string field_words(std::string column) {
    if (column.size() > 3 && column.compare(column.size() - 3, 3, "_id") == 0) column.resize(column.size() - 3);
    for (auto& ch : column)
        if (ch == '_') ch = ' ';
    return column;
}

// Maps a constraint failure of SQLite to PostgREST's error for the same PostgreSQL failure.
ApiError constraint_error(const Table& table, const db::SqlError& e) {
    std::string msg = e.what();
    int code = e.code;
    if (code == 2067 || code == 1555) {  // UNIQUE, PRIMARY KEY
        std::vector<std::string> cols;
        // SQLite's text reads like "UNIQUE constraint failed: invoices.school_id,
        // invoices.reference". The part after the colon is cut at the commas and stripped of the
        // table name, giving school_id and reference. The message then says "school and
        // reference", and the key is named invoices_school_id_reference_key.
        auto colon = msg.find(": ");
        std::string list = colon == std::string::npos ? "" : msg.substr(colon + 2);
        std::size_t start = 0;
        while (start < list.size()) {
            auto comma = list.find(", ", start);
            std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            auto dot = item.find('.');
            cols.push_back(dot == std::string::npos ? item : item.substr(dot + 1));
            if (comma == std::string::npos) break;
            start = comma + 2;
        }
        // The reply names the fields, never the value: the row it collides with may belong to
        // another school, and quoting the value would tell that it exists.
        std::string words, key_name = table.name;
        for (std::size_t i = 0; i < cols.size(); ++i) {
            words += i == 0 ? "" : i + 1 == cols.size() ? " and " : ", ";
            words += field_words(cols[i]);
            key_name += "_" + cols[i];
        }
        // PostgreSQL's naming: <table>_pkey for the primary key, <table>_<columns>_key otherwise.
        key_name = cols == std::vector<std::string>{"id"} ? table.name + "_pkey" : key_name + "_key";
        std::string message = cols.size() > 1
                                  ? "Another record already has this " + words + ": together they must be unique."
                                  : "Another record already has this " + words + ": it must be unique.";
        return ApiError(409, "23505", message, "Unique constraint \"" + key_name + "\".");
    }
    if (code == 787)
        return ApiError(409, "23503",
                        "insert or update on table \"" + table.name + "\" violates foreign key constraint",
                        "A referenced row is not present.");
    if (code == 1299) {
        auto dot = msg.rfind('.');
        std::string c = dot == std::string::npos ? msg : msg.substr(dot + 1);
        return ApiError(
            400, "23502",
            "null value in column \"" + c + "\" of relation \"" + table.name + "\" violates not-null constraint");
    }
    return ApiError(400, "23000", msg);
}

// Carries out the row changes of one request on the connection of its transaction. insert verifies
// its rows itself, whereas after update_row the caller must run verify_written before committing,
// or the new values are not held against the policy.
class Writer {
public:
    Writer(db::Store& store, db::Database& db, const Caller& caller, const schema::Catalogue& catalogue,
           const Table& table)
        : store_(store), db_(db), caller_(caller), catalogue_(catalogue), table_(table) {}

    // Inserts (or upserts) `records` and returns the rowids written, in order.
    std::vector<std::int64_t> insert(const std::vector<Record>& records, const std::vector<std::string>& conflict,
                                     const std::string& resolution) {
        // Asked once for the whole batch, before any record is looked at, so a caller without the
        // right to insert is refused even with an empty list.
        auto insert_rule = policy::write_rule(caller_, table_, Operation::Insert, "w");
        if (!insert_rule.allowed) throw policy_violation(caller_, table_);
        std::vector<std::int64_t> written;
        for (const auto& original : records) {
            const Record& record = original;
            if (!resolution.empty()) {
                // The lookup also sees rows written earlier in this loop. Two new records with the
                // same key in a merge thus become an insert and an update of that row, and its
                // rowid is returned twice.
                if (auto existing = find_conflict(record, conflict)) {
                    // Skipped records do not enter the result, so they are neither counted nor
                    // rendered.
                    if (resolution == "ignore-duplicates") continue;
                    Record changes = record;
                    for (const auto& c : conflict) changes.erase(c);
                    changes.erase("id");  // the stored row keeps its id
                    update_row(*existing, changes, update_rule());
                    written.push_back(existing->rowid);
                    continue;
                }
            }
            written.push_back(insert_row(record, insert_rule));
        }
        verify_written();
        return written;
    }

    // Checks every row written so far against the policy it was written under, one statement per
    // policy: the policies' id lists are built once, not once per record, so a large write holds
    // the writer for milliseconds per hundred records rather than per record.
    void verify_written() {
        for (const auto& [predicate, rowids] : unchecked_) {
            // The ids travel as one JSON array in ?3, so the number of parameters stays at three
            // however many rows were written.
            json ids = json::array();
            for (auto id : rowids) ids.push_back(id);
            std::vector<db::Value> binds{caller_.user_id.empty() ? db::Value{} : db::Value{caller_.user_id},
                                         caller_.school_id.empty() ? db::Value{} : db::Value{caller_.school_id},
                                         ids.dump()};
            auto passed = db_.query("SELECT count(*) FROM \"" + table_.name +
                                        "\" AS w WHERE w.rowid IN (SELECT value FROM json_each(?3)) AND " + predicate,
                                    binds);
            // The rowids form a set, so a row written twice is still expected once. A smaller
            // count means some row fails the policy: with 100 written and 99 passing, the
            // exception comes before the commit and the whole request is refused.
            if (std::get<std::int64_t>(passed[0][0]) != static_cast<std::int64_t>(rowids.size()))
                throw policy_violation(caller_, table_);
        }
        unchecked_.clear();
    }

    // A row as it was before the change, with a value for every column of the table; update_row
    // looks old values up with at(), which would throw for a missing one.
    struct Stored {
        std::int64_t rowid;
        Record values;
    };

    // Reads all matching rows before any is changed, so the updates that follow cannot alter the
    // set being walked.
    std::vector<Stored> targets(const Logic& where, const std::string& using_predicate) {
        SqlBuilder builder(caller_, catalogue_);
        Sql sql = builder.target_rows(table_, where, using_predicate);
        std::vector<Stored> rows;
        for (auto& row : db_.query(sql.text, sql.binds)) {
            Stored s{std::get<std::int64_t>(row[0]), {}};
            for (std::size_t i = 0; i < table_.columns.size(); ++i) s.values[table_.columns[i].name] = row[i + 1];
            rows.push_back(std::move(s));
        }
        return rows;
    }

    // Resolved on first use and kept, so an upsert whose records all turn out to be new does not
    // need the right to update. The reference stays valid as long as the Writer.
    const policy::WriteRule& update_rule() {
        if (!updateRule_) updateRule_ = policy::write_rule(caller_, table_, Operation::Update, "w");
        if (!updateRule_->allowed) throw policy_violation(caller_, table_);
        return *updateRule_;
    }

    // Drops what need not be written, updates the row and notes it for verify_written. The changes
    // are taken by value because entries are erased from them, while update_rows passes the same
    // record again for the next row.
    void update_row(const Stored& stored, Record changes, const policy::WriteRule& rule) {
        // An upsert finds its row by key alone, so this is where the policy on which rows may be
        // updated is applied to it. For a PATCH, targets has already filtered by the same
        // condition.
        if (!visible(stored.rowid, rule.rows_using))
            throw denied(caller_, "new row violates row-level security policy (USING expression) for table \"" +
                                      table_.name + "\"");
        for (auto it = changes.begin(); it != changes.end();) {
            const Column* col = table_.column(it->first);
            const db::Value& old = stored.values.at(it->first);
            bool unchanged = old == it->second;
            bool is_protected = col->backend_only || rule.frozen.count(col->name) || col->name == "id";
            // Backend-set and insert-only columns are dropped silently, even with a new value.
            // Protected and actor columns are dropped only when unchanged, which lets a client
            // send back a whole row it has read; a changed one goes on to the checks below.
            if (col->set_by_backend || col->fixed_at_insert || (unchanged && (is_protected || col->actor))) {
                it = changes.erase(it);
                continue;
            }
            if (is_protected)
                throw policy_violation(caller_, table_, "Column " + col->name + " cannot be changed by this request.");
            // An actor column can change only to the caller's own id; a change to null is refused
            // too, though insert_row accepts a null.
            if (col->actor && it->second != db::Value{caller_.user_id})
                throw policy_violation(caller_, table_, "Column " + col->name + " must name the signed-in user.");
            ++it;
        }
        if (!table_.client_writable) return;  // every column unchanged: nothing to write
        std::string set;
        std::vector<db::Value> binds;
        for (const auto& [name, value] : changes) {
            binds.push_back(value);
            set += "\"" + name + "\" = ?" + std::to_string(binds.size()) + ", ";
        }
        // The time is always part of the SET list, so the list is never empty, even when no change
        // is left. With two changes the statement reads SET "a" = ?1, "b" = ?2, updated_at = ?3
        // WHERE rowid = ?4; the rowid is bound last because the WHERE uses the final count.
        binds.emplace_back(store_.now());
        set += "updated_at = ?" + std::to_string(binds.size());
        binds.emplace_back(stored.rowid);
        Record merged = stored.values;
        for (const auto& [k, v] : changes) merged[k] = v;
        check_field_rules(table_, merged);
        try {
            db_.query("UPDATE \"" + table_.name + "\" SET " + set + " WHERE rowid = ?" + std::to_string(binds.size()),
                      binds);
        } catch (const db::SqlError& e) {
            if (e.is_constraint()) throw constraint_error(table_, e);
            throw;
        }
        unchecked_[rule.rows_check].insert(stored.rowid);
    }

    // Refused, naming what holds the row, when records of value would go with it.
    void delete_row(std::int64_t rowid) {
        // The guard works by id while rows are handled by rowid. If the row is already gone, for
        // example by a cascade from an earlier delete in the same request, ids is empty and the
        // DELETE below matches nothing.
        auto ids = db_.query("SELECT id FROM \"" + table_.name + "\" WHERE rowid = ?1", {rowid});
        if (!ids.empty() && std::holds_alternative<std::string>(ids[0][0]))
            if (auto refusal = records::delete_refusal(db_, table_.name, std::get<std::string>(ids[0][0])))
                throw ApiError(409, "23503", records::refusal_message(*refusal), records::refusal_details(*refusal));
        try {
            db_.query("DELETE FROM \"" + table_.name + "\" WHERE rowid = ?1", {rowid});
        } catch (const db::SqlError& e) {
            // The keys' own guard, for holders the check above does not name.
            if (e.code == 787)
                throw ApiError(409, "23503", "This record is still used by other records, so it cannot be deleted.");
            throw;
        }
    }

private:
    // Receipt numbers and invoice references: the school's next number, only for rows that take one.
    void issue_number(Record& record, const schema::Column& col) {
        auto has = [&](const std::string& name) {
            auto it = record.find(name);
            return it != record.end() && std::holds_alternative<std::string>(it->second);
        };
        // Without a school, or without a text in the column that sequence_when names, the record
        // is left as it is and no number is used up.
        if (!has("school_id") || (!col.sequence_when.empty() && !has(col.sequence_when))) return;
        record[col.name] = finance::next_number(db_, std::get<std::string>(record["school_id"]), table_.name, col.name,
                                                col.default_value);
    }

    bool visible(std::int64_t rowid, const std::string& predicate) {
        std::vector<db::Value> binds{caller_.user_id.empty() ? db::Value{} : db::Value{caller_.user_id},
                                     caller_.school_id.empty() ? db::Value{} : db::Value{caller_.school_id}, rowid};
        return !db_.query("SELECT 1 FROM \"" + table_.name + "\" AS w WHERE w.rowid = ?3 AND " + predicate, binds)
                    .empty();
    }

    // Returns the stored row that has the same key values, or nothing. No policy is applied here;
    // for a merge, update_row does that.
    std::optional<Stored> find_conflict(const Record& record, const std::vector<std::string>& conflict) {
        std::string where;
        std::vector<db::Value> binds;
        for (const auto& c : conflict) {
            auto it = record.find(c);
            // A null in the key never conflicts (nulls are distinct in unique keys).
            if (it == record.end() || std::holds_alternative<std::monostate>(it->second)) return std::nullopt;
            binds.push_back(it->second);
            where += (where.empty() ? "" : " AND ") + ("\"" + c + "\" = ?" + std::to_string(binds.size()));
        }
        auto rows = db_.query("SELECT rowid FROM \"" + table_.name + "\" WHERE " + where, binds);
        if (rows.empty()) return std::nullopt;
        std::int64_t rowid = std::get<std::int64_t>(rows[0][0]);
        // Values are matched to columns by position, so the catalogue must list the columns in the
        // order the table has them.
        auto stored = db_.query("SELECT * FROM \"" + table_.name + "\" WHERE rowid = ?1", {rowid});
        Stored s{rowid, {}};
        for (std::size_t i = 0; i < table_.columns.size(); ++i) s.values[table_.columns[i].name] = stored[0][i];
        return s;
    }

    // Fills the record column by column, inserts it and notes the rowid for verify_written.
    // Ignored columns are removed first, so they get their defaults as if they had not been sent.
    std::int64_t insert_row(Record record, const policy::WriteRule& rule) {
        for (const auto& name : rule.ignored_on_insert) record.erase(name);
        for (const auto& col : table_.columns) {
            auto it = record.find(col.name);
            bool missing = it == record.end();
            if (col.set_by_backend) {
                record[col.name] = store_.now();
                continue;
            }
            if (col.backend_only && !missing && !std::holds_alternative<std::monostate>(it->second))
                throw policy_violation(caller_, table_, "Column " + col.name + " is set by the backend.");
            if (col.actor && !missing && !std::holds_alternative<std::monostate>(it->second) &&
                it->second != db::Value{caller_.user_id})
                throw policy_violation(caller_, table_, "Column " + col.name + " must name the signed-in user.");
            // An explicit null counts as absent for the id and for backend-only columns, which
            // then get their defaults. For other columns a null that was sent is kept as null and
            // not replaced by the default.
            bool absent = missing || (col.name == "id" && std::holds_alternative<std::monostate>(it->second)) ||
                          (col.backend_only && std::holds_alternative<std::monostate>(it->second));
            if (!absent) continue;
            switch (col.default_kind) {
                case schema::Default::NewUuid:
                    record[col.name] = crypto::random_uuid();
                    break;
                case schema::Default::Now:
                    record[col.name] = store_.now();
                    break;
                case schema::Default::RandomCode:
                    record[col.name] = crypto::random_code(16);
                    break;
                case schema::Default::Sequence:
                    // This looks at the record as filled so far: if the number depends on a column
                    // that has a default itself, that column must come earlier in the table.
                    issue_number(record, col);
                    break;
                case schema::Default::Value:
                    record[col.name] = schema::from_json(col, json::parse(col.default_value));
                    break;
                // A column that was not sent stays out of the record, which leaves its value, or a
                // not-null failure, to the database.
                case schema::Default::None:
                    break;
            }
        }
        check_field_rules(table_, record);
        try {
            db::insert(db_, table_.name, record);
        } catch (const db::SqlError& e) {
            if (e.is_constraint()) throw constraint_error(table_, e);
            throw;
        }
        // Must be read before anything else is inserted on this connection, which would replace
        // the value.
        std::int64_t rowid = std::get<std::int64_t>(db_.query("SELECT last_insert_rowid()")[0][0]);
        unchecked_[rule.rows_check].insert(rowid);
        return rowid;
    }

    db::Store& store_;
    db::Database& db_;
    const Caller& caller_;
    const schema::Catalogue& catalogue_;
    const Table& table_;
    std::optional<policy::WriteRule> updateRule_;
    // Rows written and not yet checked, by the policy condition they must meet.
    std::map<std::string, std::set<std::int64_t>> unchecked_;
};

// A write over the bound is refused whole, before it takes the writer.
void check_record_count(std::size_t count, std::size_t most, const char* what) {
    // Exactly the limit is allowed: with a limit of 500, 500 records pass and 501 are refused.
    if (count > most)
        throw ApiError(413, "54000",
                       "Too many records in one request: " + std::to_string(count) + " " + what + ", at most " +
                           std::to_string(most),
                       "", "Send the records in slices of at most " + std::to_string(most) + ".");
}

// The records of an insert body, each limited to the request's columns.
std::vector<Record> parse_records(const Table& table, const std::string& body, const Query& query,
                                  std::size_t max_records) {
    json parsed = http::parse_json_body(body);
    if (parsed.is_discarded()) throw ApiError(400, "PGRST102", "Empty or invalid json");
    std::vector<json> objects;
    // A single object is treated as a list of one. An empty array yields no records, which insert
    // accepts and update_rows refuses.
    if (parsed.is_object()) objects.push_back(parsed);
    else if (parsed.is_array()) {
        check_record_count(parsed.size(), max_records, "sent");
        for (auto& o : parsed) {
            if (!o.is_object())
                throw ApiError(400, "PGRST102", "All object keys must match", "Every element must be a JSON object.");
            objects.push_back(o);
        }
    } else throw ApiError(400, "PGRST102", "Empty or invalid json");

    auto check_column = [&](const std::string& name) {
        if (!table.has_column(name))
            throw ApiError(400, "PGRST204",
                           "Could not find the '" + name + "' column of '" + table.name + "' in the schema cache");
    };
    std::set<std::string> allowed;
    if (query.columns) {
        for (const auto& c : *query.columns) check_column(c), allowed.insert(c);
    }
    std::vector<Record> records;
    for (const auto& object : objects) {
        Record r;
        for (const auto& [key, value] : object.items()) {
            // Keys outside the columns parameter are skipped before their names are checked, so
            // unknown ones among them are ignored; without the parameter an unknown key fails the
            // request.
            if (query.columns && !allowed.count(key)) continue;
            check_column(key);
            try {
                r[key] = schema::from_json(*table.column(key), value);
            } catch (const schema::ValueError& e) {
                throw ApiError(400, "22P02", e.what());
            }
        }
        records.push_back(std::move(r));
    }
    return records;
}

// Checks that an upsert's conflict columns name the primary key or one unique key exactly.
std::vector<std::string> conflict_target(const Table& table, const Query& query) {
    if (query.on_conflict.empty()) return {"id"};
    // Compared as sets, so order and repeats do not matter, but the match must be complete. For a
    // unique key on a and b, naming b and a returns that key in catalogue order, while a alone
    // fails with 42P10: it could match several rows, and find_conflict takes the first it gets.
    std::set<std::string> wanted(query.on_conflict.begin(), query.on_conflict.end());
    for (const auto& c : wanted)
        if (!table.has_column(c)) throw ApiError(400, "42703", "column " + table.name + "." + c + " does not exist");
    if (wanted == std::set<std::string>{"id"}) return {"id"};
    for (const auto& key : table.unique_keys)
        if (std::set<std::string>(key.begin(), key.end()) == wanted) return key;
    throw ApiError(400, "42P10", "there is no unique or exclusion constraint matching the ON CONFLICT specification");
}

void render_rows(db::Database& db, const Caller& caller, const schema::Catalogue& catalogue, const Table& table,
                 const std::vector<SelectItem>& select, const std::vector<std::int64_t>& rowids,
                 const ReplyBounds& bounds, std::vector<std::string>& out) {
    SqlBuilder builder(caller, catalogue);
    Sql sql = builder.row_by_id(table, select);
    db::Statement st = db.prepare(sql.text);
    ReplyBudget budget(bounds);
    std::size_t bytes = 0;
    budget.watch(db, [&] {
        for (auto rowid : rowids) {
            // SQLite refuses new binds on a statement that has been stepped and not reset.
            st.reset();
            sql.binds[2] = rowid;
            st.bind_all(sql.binds);
            // A row that is not found is skipped, so out can gain fewer entries than there are
            // rowids.
            if (!st.step()) continue;
            out.push_back(st.text(0));
            bytes += out.back().size() + 1;
            budget.row_done(bytes);
        }
    });
}

std::string join_array(const std::vector<std::string>& rows) {
    std::string body = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i) body += ",";
        body += rows[i];
    }
    return body + "]";
}

bool wants_object(const TableRequest& r) {
    return r.accept.find("application/vnd.pgrst.object+json") != std::string::npos;
}

ApiError not_one_row(std::size_t n) {
    return ApiError(406, "PGRST116", "JSON object requested, multiple (or no) rows returned",
                    "The result contains " + std::to_string(n) + " rows");
}

// PostgREST's "Range: first-last" (items), used when the query string sets no paging.
void apply_range(Query& query, const std::string& header) {
    // Everything up to the equals sign is dropped, so "items=10-19" and "10-19" both give offset
    // 10 and limit 10, and "10-" gives offset 10 with no limit.
    std::string bounds = header.substr(header.find('=') == std::string::npos ? 0 : header.find('=') + 1);
    auto dash = bounds.find('-');
    try {
        if (dash == std::string::npos || bounds.find_first_not_of("0123456789-") != std::string::npos)
            throw std::invalid_argument("range");
        long long first = std::stoll(bounds.substr(0, dash));
        query.offset = first;
        if (dash + 1 < bounds.size()) {
            long long last = std::stoll(bounds.substr(dash + 1));
            if (last < first) throw std::invalid_argument("range");
            query.limit = last - first + 1;
        }
    } catch (const std::logic_error&) {
        // Reached for missing digits, as in "-5", for a reversed range and for numbers too large
        // for long long, since std::out_of_range is a logic_error as well.
        throw ApiError(416, "PGRST103", "Requested range not satisfiable", "Invalid Range header: " + header);
    }
}

// "first-last/total" of a reply's rows, or "*/total" when there are none.
std::string content_range(long long first, std::size_t count, const std::string& total) {
    if (count == 0) return "*/" + total;
    return std::to_string(first) + "-" + std::to_string(first + static_cast<long long>(count) - 1) + "/" + total;
}

void answer_one_object(TableResponse& response, std::string body) {
    response.headers["Content-Type"] = "application/vnd.pgrst.object+json; charset=utf-8";
    response.body = std::move(body);
}

// One request to a table, as each method sees it once the table and caller are known.
struct TableCall {
    db::Store& store;
    const schema::Catalogue& catalogue;
    const TableBounds& bounds;
    const Caller& caller;
    const TableRequest& request;
    const Table& table;
    Query query;
    Prefer prefer;
    bool single;  // one JSON object asked for instead of an array

    // A single object has to be rendered even when the client did not ask for the representation.
    bool renders_rows() const { return prefer.representation || single; }
    void render(db::Database& db, const std::vector<std::int64_t>& rowids, std::vector<std::string>& out) const {
        render_rows(db, caller, catalogue, table, query.select, rowids, bounds.reply, out);
    }
};

TableResponse read_rows(TableCall& call) {
    Query& query = call.query;
    if (!call.request.range.empty() && !query.limit && !query.offset) apply_range(query, call.request.range);
    // Rows go straight into the JSON array of the body: a large page is copied once.
    std::string body = "[";
    std::size_t row_count = 0;
    std::optional<long long> total;
    call.store.read([&](db::Database& db) {
        SqlBuilder builder(call.caller, call.catalogue);
        Sql sql = builder.select_rows(call.table, query);
        db::Statement st = db.prepare(sql.text);
        st.bind_all(sql.binds);
        ReplyBudget budget(call.bounds.reply);
        budget.watch(db, [&] {
            while (st.step()) {
                if (row_count++ > 0) body += ',';
                st.append_text(0, body);
                // One more than the body holds, for the closing bracket still to come.
                budget.row_done(body.size() + 1);
            }
        });
        if (call.prefer.count) {
            Sql count = builder.count_rows(call.table, query);
            total = std::get<std::int64_t>(db.query(count.text, count.binds)[0][0]);
        }
    });
    long long offset = query.offset.value_or(0);
    // Nothing found from the first row on: the total is known to be zero.
    if (!total && row_count == 0 && offset == 0) total = 0;
    std::string total_text = total ? std::to_string(*total) : "*";
    if (total && offset > 0 && offset >= *total && *total > 0)
        throw ApiError(
            416, "PGRST103", "Requested range not satisfiable",
            "An offset of " + std::to_string(offset) + " was requested, but there are only " + total_text + " rows.");
    TableResponse response;
    response.headers["Content-Type"] = "application/json; charset=utf-8";
    response.headers["Content-Range"] = content_range(offset, row_count, total_text);
    if (call.single) {
        if (row_count != 1) throw not_one_row(row_count);
        // The closing bracket has not been added yet, so cutting off the first character leaves
        // exactly the one object.
        answer_one_object(response, body.substr(1));
    } else {
        body += ']';
        response.body = std::move(body);
    }
    return response;
}

// Runs `work(writer, db, rendered)` in one transaction on the writer, acting as the caller, and
// answers with the rows it touched. Everything that needs no database is done before: the
// writer is shared by every school, and each moment it is held delays their writes and sign-ins.
template <class Work>
TableResponse write_rows(const TableCall& call, Work&& work) {
    std::vector<std::string> rendered;
    std::size_t affected = 0;
    call.store.write([&](db::Database& db) {
        // An exception from the work below skips the commit, so a request is carried out whole or
        // not at all.
        db::Transaction tx(db);
        audit::ActorScope actor(db, call.caller.user_id);
        Writer writer(call.store, db, call.caller, call.catalogue, call.table);
        affected = work(writer, db, rendered);
        // Checked before the commit, so a request for one object that touched two rows, or none,
        // changes nothing.
        if (call.single && affected != 1) throw not_one_row(affected);
        tx.commit();
    });

    const bool created = call.request.method == "POST";
    TableResponse response;
    response.headers["Content-Range"] = content_range(0, affected, call.prefer.count ? std::to_string(affected) : "*");
    response.status = created ? 201 : (call.renders_rows() ? 200 : 204);
    // Nothing is rendered when row_by_id does not find the touched row; the body is then the JSON
    // null.
    if (call.single) answer_one_object(response, rendered.empty() ? "null" : rendered[0]);
    else if (call.prefer.representation) {
        response.headers["Content-Type"] = "application/json; charset=utf-8";
        response.body = join_array(rendered);
    }
    return response;
}

TableResponse insert_rows(const TableCall& call) {
    auto records = parse_records(call.table, call.request.body, call.query, call.bounds.max_write_records);
    std::vector<std::string> conflict;
    // Only an upsert needs a conflict target; for a plain insert on_conflict is not checked here,
    // and a collision comes back as the 409 of constraint_error.
    if (!call.prefer.resolution.empty()) conflict = conflict_target(call.table, call.query);
    return write_rows(call, [&](Writer& writer, db::Database& db, std::vector<std::string>& rendered) {
        auto rowids = writer.insert(records, conflict, call.prefer.resolution);
        if (call.renders_rows()) call.render(db, rowids, rendered);
        return rowids.size();
    });
}

TableResponse update_rows(const TableCall& call) {
    const std::string& body = call.request.body;
    auto records = parse_records(call.table, body, call.query, call.bounds.max_write_records);
    // parse_records also accepts an array holding one object, so the first character of the body
    // is looked at to tell the two apart.
    auto first = body.find_first_not_of(" \t\r\n");
    if (records.size() != 1 || first == std::string::npos || body[first] != '{')
        throw ApiError(400, "PGRST102", "Empty or invalid json", "An update takes one JSON object.");
    return write_rows(call, [&](Writer& writer, db::Database& db, std::vector<std::string>& rendered) {
        auto rule = writer.update_rule();
        auto targets = writer.targets(call.query.where, rule.rows_using);
        // The number is known only after the query, so unlike the check on sent records this one
        // runs inside the transaction.
        check_record_count(targets.size(), call.bounds.max_write_records, "to update");
        std::vector<std::int64_t> rowids;
        for (const auto& t : targets) {
            writer.update_row(t, records[0], rule);
            rowids.push_back(t.rowid);
        }
        // Comes after the last row and before rendering, so no time is spent on a reply the policy
        // refuses.
        writer.verify_written();
        if (call.renders_rows()) call.render(db, rowids, rendered);
        return rowids.size();
    });
}

TableResponse delete_rows(const TableCall& call) {
    return write_rows(call, [&](Writer& writer, db::Database& db, std::vector<std::string>& rendered) {
        auto rule = policy::write_rule(call.caller, call.table, Operation::Delete, "w");
        if (!rule.allowed) throw policy_violation(call.caller, call.table);
        auto targets = writer.targets(call.query.where, rule.rows_using);
        check_record_count(targets.size(), call.bounds.max_write_records, "to delete");
        std::vector<std::int64_t> rowids;
        rowids.reserve(targets.size());
        for (const auto& t : targets) rowids.push_back(t.rowid);
        // Rendered before they go: afterwards there is nothing left to read.
        if (call.renders_rows()) call.render(db, rowids, rendered);
        // A refusal on a later row also takes back the earlier deletes, because nothing is
        // committed yet.
        for (auto id : rowids) writer.delete_row(id);
        return rowids.size();
    });
}

}  // namespace

TableResponse TableService::handle(const Caller& caller, const TableRequest& request) {
    try {
        // Two kinds of failure become replies here, and other exceptions pass through. An ApiError
        // brings its own status, while an SQL error that was not translated on the way becomes a
        // 400 with the database's text as details.
        return dispatch(caller, request);
    } catch (const ApiError& e) {
        TableResponse r;
        r.status = e.status;
        r.body = error_body(e.code, e.what(), e.details, e.hint);
        return r;
    } catch (const db::SqlError& e) {
        TableResponse r;
        r.status = 400;
        r.body = error_body("PGRST000", "The request could not be carried out", e.what(), "");
        return r;
    }
}

TableResponse TableService::dispatch(const Caller& caller, const TableRequest& request) {
    // An empty profile means no schema was named and is accepted like public.
    if (!request.profile.empty() && request.profile != "public")
        throw ApiError(406, "PGRST106", "The schema must be one of the following: public");
    const Table* table = catalogue_.table(request.table);
    if (!table)
        throw ApiError(404, "PGRST205", "Could not find the table 'public." + request.table + "' in the schema cache");
    // Refused before the query string is parsed, so callers who are not signed in get the same 401
    // whatever their filters say.
    if (!caller.signed_in) throw denied(caller, "permission denied for table " + table->name);

    TableCall call{store_,
                   catalogue_,
                   bounds_,
                   caller,
                   request,
                   *table,
                   parse_query(request.params),
                   parse_prefer(request.prefer),
                   wants_object(request)};
    const std::string& method = request.method;
    if (method == "GET" || method == "HEAD") return read_rows(call);
    if (method == "POST") return insert_rows(call);
    if (method == "PATCH") return update_rows(call);
    if (method == "DELETE") return delete_rows(call);
    throw ApiError(405, "PGRST117", "Unsupported HTTP method: " + method);
}

}  // namespace talvo::rest
