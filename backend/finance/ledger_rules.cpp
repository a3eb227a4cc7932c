/*
 * Keeps the money rules inside the database as triggers and hands out document numbers from stored
 * counters. install creates the counter table and replaces the triggers, and next_number needs
 * that table, so install has to run first. Each counter belongs to one school and one table and
 * column pair, so schools and kinds of document count independently.
 */
#include "finance/ledger_rules.h"

#include <cstdio>

namespace talvo::finance {

// The counter table is created only when absent, so running this again keeps the last numbers
// issued. The triggers hold no state and are dropped first, because CREATE TRIGGER fails on a name
// that exists and an older rule would otherwise stay. The discount range is checked when
// amount_due changes too: with a discount of 5000, cutting a charge from 20000 to 4000 is aborted.
void install(db::Database& db) {
    // RAISE(ABORT) reaches the client as the request's error message.
    db.exec(R"sql(
CREATE TABLE IF NOT EXISTS number_sequences (school_id TEXT NOT NULL, sequence TEXT NOT NULL, last INTEGER NOT NULL,
                                             PRIMARY KEY (school_id, sequence));
DROP TRIGGER IF EXISTS payments_amount_insert;
CREATE TRIGGER payments_amount_insert BEFORE INSERT ON payments WHEN NOT (NEW.amount > 0)
BEGIN SELECT RAISE(ABORT, 'A payment amount must be greater than 0'); END;
DROP TRIGGER IF EXISTS payments_amount_update;
CREATE TRIGGER payments_amount_update BEFORE UPDATE OF amount ON payments WHEN NOT (NEW.amount > 0)
BEGIN SELECT RAISE(ABORT, 'A payment amount must be greater than 0'); END;
DROP TRIGGER IF EXISTS student_fees_discount_insert;
CREATE TRIGGER student_fees_discount_insert BEFORE INSERT ON student_fees
WHEN NEW.discount_amount IS NOT NULL AND (NEW.discount_amount < 0 OR NEW.discount_amount > NEW.amount_due)
BEGIN SELECT RAISE(ABORT, 'A discount must lie between 0 and the amount due'); END;
DROP TRIGGER IF EXISTS student_fees_discount_update;
CREATE TRIGGER student_fees_discount_update BEFORE UPDATE OF discount_amount, amount_due ON student_fees
WHEN NEW.discount_amount IS NOT NULL AND (NEW.discount_amount < 0 OR NEW.discount_amount > NEW.amount_due)
BEGIN SELECT RAISE(ABORT, 'A discount must lie between 0 and the amount due'); END;
-- The school's currency (XAF) has no fractions, and a charge is money owed, never a credit
-- (a negative charge would read as a discount in every total). Rows stored before these rules
-- stay editable as long as the amount itself is left as it is.
DROP TRIGGER IF EXISTS fee_items_amount_insert;
CREATE TRIGGER fee_items_amount_insert BEFORE INSERT ON fee_items
WHEN NEW.amount < 0 OR NEW.amount <> round(NEW.amount)
BEGIN SELECT RAISE(ABORT, 'A fee amount must be a whole number, 0 or more (XAF has no fractions)'); END;
DROP TRIGGER IF EXISTS fee_items_amount_update;
CREATE TRIGGER fee_items_amount_update BEFORE UPDATE OF amount ON fee_items
WHEN NEW.amount IS NOT OLD.amount AND (NEW.amount < 0 OR NEW.amount <> round(NEW.amount))
BEGIN SELECT RAISE(ABORT, 'A fee amount must be a whole number, 0 or more (XAF has no fractions)'); END;
DROP TRIGGER IF EXISTS student_fees_amount_insert;
CREATE TRIGGER student_fees_amount_insert BEFORE INSERT ON student_fees
WHEN NOT (NEW.amount_due > 0) OR NEW.amount_due <> round(NEW.amount_due)
BEGIN SELECT RAISE(ABORT, 'A charge amount must be a whole number greater than 0 (XAF has no fractions)'); END;
DROP TRIGGER IF EXISTS student_fees_amount_update;
CREATE TRIGGER student_fees_amount_update BEFORE UPDATE OF amount_due ON student_fees
WHEN NEW.amount_due IS NOT OLD.amount_due AND (NOT (NEW.amount_due > 0) OR NEW.amount_due <> round(NEW.amount_due))
BEGIN SELECT RAISE(ABORT, 'A charge amount must be a whole number greater than 0 (XAF has no fractions)'); END;
DROP TRIGGER IF EXISTS student_fees_discount_whole_insert;
CREATE TRIGGER student_fees_discount_whole_insert BEFORE INSERT ON student_fees
WHEN NEW.discount_amount <> round(NEW.discount_amount)
BEGIN SELECT RAISE(ABORT, 'A discount must be a whole number (XAF has no fractions)'); END;
DROP TRIGGER IF EXISTS student_fees_discount_whole_update;
CREATE TRIGGER student_fees_discount_whole_update BEFORE UPDATE OF discount_amount ON student_fees
WHEN NEW.discount_amount IS NOT OLD.discount_amount AND NEW.discount_amount <> round(NEW.discount_amount)
BEGIN SELECT RAISE(ABORT, 'A discount must be a whole number (XAF has no fractions)'); END;
)sql");
}

// Draws from the counter until the number is free in the target table. If the counter stands at 41
// and RCP-000042 was imported, the first pass draws 42 and finds it taken, and the second returns
// RCP-000043.
std::string next_number(db::Database& db, const std::string& school_id, const std::string& table,
                        const std::string& column, const std::string& prefix) {
    // Numbers already in the table (written before the sequence existed, or imported) are skipped.
    for (;;) {
        // The first draw inserts 1 and later ones hit the conflict and add one. RETURNING gives
        // the new value in the same statement, so there is no gap between raising the counter and
        // reading it.
        auto rows = db.query(
            "INSERT INTO number_sequences (school_id, sequence, last) VALUES (?1, ?2, 1) "
            "ON CONFLICT (school_id, sequence) DO UPDATE SET last = last + 1 RETURNING last",
            {school_id, table + "." + column});
        // The width of six pads but never cuts: 42 becomes 000042 and 1234567 stays whole. Any
        // 64-bit value fits in the 24 bytes.
        char digits[24];
        std::snprintf(digits, sizeof digits, "%06lld",
                      static_cast<long long>(std::get<std::int64_t>(rows.at(0).at(0))));
        std::string number = prefix + digits;
        // SQL cannot bind table and column names as parameters, so they are joined into the text.
        // Callers must pass fixed schema names here, never request data.
        if (db.query("SELECT 1 FROM \"" + table + "\" WHERE school_id = ?1 AND \"" + column + "\" = ?2 LIMIT 1",
                     {school_id, number})
                .empty())
            return number;
    }
}

}  // namespace talvo::finance
