/*
 * Computes billed and paid figures from charges, invoices and payments. Each procedure refuses a
 * caller who is not signed in, builds its SQL around the conditions from readable, binds the pair
 * from caller_binds and runs one statement in a store read. The sums therefore cover only rows
 * this caller may read, and two callers can get different totals from the same data. The
 * dispatcher at the end picks the procedure by name.
 */
#include "rpc/finance_procedures.h"

#include <cstdint>
#include <vector>

#include "rest/api_error.h"
#include "rpc/arguments.h"
#include "rpc/caller_rows.h"

namespace talvo::rpc {

using json = nlohmann::json;
using rest::ApiError;

namespace {

// Charges and payments are each summed per student before the join; joining raw rows would turn 2
// charges and 3 payments into 6 rows and inflate both sums. Only students with a readable charge
// in the term appear. The read rule on students sits in the join condition, so a student the
// caller may not read keeps the figures and gets null names; in WHERE it would drop the row.
// Charges of 100 less 30 and 50 less 80 give 70 + 0 = 70, not 40.
json term_balances(db::Store& store, const policy::Caller& caller, const std::string& term) {
    if (!caller.signed_in) throw ApiError(401, "42501", "permission denied for function term_balances");
    // A net below 0 (a discount above its charge) counts as 0, charge by charge, as each charge shows.
    const std::string sql =
        "WITH charges AS (SELECT f.student_id AS student_id, "
        "SUM(MAX(COALESCE(f.amount_due, 0) - COALESCE(f.discount_amount, 0), 0)) AS billed, MIN(f.id) AS first_id "
        "FROM student_fees f WHERE f.term_id = ?3 AND " +
        readable(caller, "student_fees", "f") +
        " GROUP BY f.student_id), "
        "paid AS (SELECT p.student_id AS student_id, SUM(p.amount) AS paid FROM payments p WHERE p.term_id = ?3 AND " +
        readable(caller, "payments", "p") +
        " AND p.student_id IN (SELECT student_id FROM charges) GROUP BY p.student_id) "
        "SELECT c.student_id, s.first_name, s.last_name, s.grade_level, c.billed, COALESCE(paid.paid, 0) "
        "FROM charges c LEFT JOIN students s ON s.id = c.student_id AND " +
        readable(caller, "students", "s") + " LEFT JOIN paid ON paid.student_id = c.student_id ORDER BY c.first_id";
    std::vector<db::Value> binds = caller_binds(caller);
    // The term must be the third bind, as the SQL calls it ?3. Naming ?3 also makes SQLite count
    // three parameters whether or not a read rule uses ?1 and ?2.
    binds.emplace_back(term);
    return store.read([&](db::Database& db) {
        json rows = json::array();
        for (const auto& r : db.query(sql, binds))
            rows.push_back({{"student_id", value_json(r[0])},
                            {"first_name", value_json(r[1])},
                            {"last_name", value_json(r[2])},
                            {"grade_level", value_json(r[3])},
                            {"billed", value_json(r[4])},
                            {"paid", value_json(r[5])}});
        return rows;
    });
}

// The school's two ledgers in four sums: invoices and the payments against them, term charges (each
// net of its discount, at least 0) and the term payments that belong to no invoice.
json fee_collection(db::Store& store, const policy::Caller& caller) {
    if (!caller.signed_in) throw ApiError(401, "42501", "permission denied for function fee_collection");
    // Splits the payments so that none is counted twice: one with an invoice goes to
    // invoice_collected even if it also names a term, and one with neither goes to no sum. Null
    // and empty both mean no invoice.
    const std::string invoice_payment = "p.invoice_id IS NOT NULL AND p.invoice_id <> ''";
    const std::string sql =
        "SELECT (SELECT COALESCE(SUM(i.total), 0) FROM invoices i WHERE " + readable(caller, "invoices", "i") +
        "), (SELECT COALESCE(SUM(p.amount), 0) FROM payments p WHERE " + readable(caller, "payments", "p") + " AND " +
        invoice_payment +
        "), (SELECT COALESCE(SUM(MAX(COALESCE(f.amount_due, 0) - COALESCE(f.discount_amount, 0), 0)), 0) FROM "
        "student_fees f WHERE " +
        readable(caller, "student_fees", "f") + "), (SELECT COALESCE(SUM(p.amount), 0) FROM payments p WHERE " +
        readable(caller, "payments", "p") + " AND NOT (" + invoice_payment +
        ") AND p.term_id IS NOT NULL AND p.term_id <> '') "
        // Names both caller parameters even when no rule of this caller reads them.
        "FROM (SELECT ?1, ?2)";
    const std::vector<db::Value> binds = caller_binds(caller);
    return store.read([&](db::Database& db) {
        const auto rows = db.query(sql, binds);
        // The outer select reads a one-row subquery, so a row comes back even when the tables are
        // empty, with each sum at 0.
        const auto& r = rows.at(0);
        return json{{"invoiced", value_json(r[0])},
                    {"invoice_collected", value_json(r[1])},
                    {"term_billed", value_json(r[2])},
                    {"term_collected", value_json(r[3])}};
    });
}

// Each student's term ledger over every term: charges (netted as above) and payments on no invoice,
// for the students with either.
json student_balances(db::Store& store, const policy::Caller& caller) {
    if (!caller.signed_in) throw ApiError(401, "42501", "permission denied for function student_balances");
    // UNION ALL keeps equal rows, so two payments of 50 by one student count as 100; a plain UNION
    // would merge them. With one charge of 100 less 20, that student shows billed 80 and paid 100.
    // The parameter subquery has one row, so joining it multiplies nothing.
    const std::string sql =
        "SELECT l.student_id, SUM(l.billed), SUM(l.paid) FROM (SELECT f.student_id AS student_id, "
        "MAX(COALESCE(f.amount_due, 0) - COALESCE(f.discount_amount, 0), 0) AS billed, 0 AS paid FROM student_fees f "
        "WHERE " +
        readable(caller, "student_fees", "f") +
        " UNION ALL SELECT p.student_id, 0, COALESCE(p.amount, 0) FROM payments p WHERE " +
        readable(caller, "payments", "p") +
        " AND (p.invoice_id IS NULL OR p.invoice_id = '')) AS l, "
        // Names both caller parameters even when no rule of this caller reads them.
        "(SELECT ?1, ?2) GROUP BY l.student_id ORDER BY l.student_id";
    const std::vector<db::Value> binds = caller_binds(caller);
    return store.read([&](db::Database& db) {
        json rows = json::array();
        for (const auto& r : db.query(sql, binds))
            rows.push_back(
                {{"student_id", value_json(r[0])}, {"billed", value_json(r[1])}, {"paid", value_json(r[2])}});
        return rows;
    });
}

}  // namespace

std::optional<json> call_finance_procedure(db::Store& store, const policy::Caller& caller, const std::string& name,
                                           const json& args) {
    // The argument is read before the sign-in check inside term_balances, so a missing _term_id is
    // answered with 404 first. The other two procedures ignore args.
    if (name == "term_balances") return term_balances(store, caller, text_argument(args, "_term_id", name));
    if (name == "fee_collection") return fee_collection(store, caller);
    if (name == "student_balances") return student_balances(store, caller);
    return std::nullopt;
}

}  // namespace talvo::rpc
