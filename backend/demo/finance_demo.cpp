/*
 * Gives each student of a school term charges, discounts and payments by fixed rules on the
 * student's position in the list, then adds four invoices in different states of payment. Nothing
 * is random: the same list gives the same amounts. Fee items come first because charges and
 * invoice lines refer to their ids. Money is recorded in two separate ways, as payments towards a
 * term or as payments towards one invoice.
 */
#include "demo/finance_demo.h"

#include "demo/rows.h"
#include "finance/ledger_rules.h"

namespace talvo::demo {

namespace {

std::string insert(db::Database& db, db::Store& store, const std::string& table, Fields values) {
    return add_row(db, table, std::move(values), store.now());
}

// Expects a plain date such as 2026-01-05 and places it at midday UTC, so the date stays the same
// when shown in time zones less than twelve hours away.
std::string noon(const std::string& day) { return day + "T12:00:00.000000+00:00"; }

}  // namespace

void add_finance(db::Database& db, db::Store& store, const FinanceDemo& s) {
    // A null class means the fee isn't tied to a class, and a null term that it isn't tied to a
    // term. Returns the id of the new fee item.
    auto item = [&](const char* name, const char* category, double amount, db::Value class_id, db::Value term_id) {
        return insert(db, store, "fee_items",
                      {{"school_id", s.school_id},
                       {"name", name},
                       {"category", category},
                       {"amount", amount},
                       {"class_id", class_id},
                       {"term_id", term_id}});
    };
    std::string tuition = item("Tuition", "tuition", 150000, {}, s.term_id);
    std::string registration = item("Registration", "registration", 25000, {}, s.term_id);
    // The examination fee belongs to the class of the first enrolment. With no enrolments it is
    // stored without a class, and the loop that charges it has nothing to go through.
    std::string first_class = s.enrolled.empty() ? "" : s.enrolled.front().second;
    std::string exam =
        item("Examination fee", "exam", 10000, first_class.empty() ? db::Value{} : db::Value{first_class}, s.term_id);
    // Uniform and transport have no term and are never passed to charge(); they are billed through
    // the invoices further down.
    std::string uniform = item("Uniform", "uniform", 15000, {}, {});
    std::string transport = item("Transport", "transport", 40000, {}, {});

    auto charge = [&](const std::string& student, const std::string& fee_id, const char* name, double due,
                      double discount) {
        insert(db, store, "student_fees",
               {{"school_id", s.school_id},
                {"student_id", student},
                {"fee_item_id", fee_id},
                {"term_id", s.term_id},
                {"description", name},
                {"amount_due", due},
                {"discount_amount", discount}});
    };
    // Linked to a term and not to an invoice, and recorded by the administrator. Payments for
    // invoices go through invoice_payment instead.
    auto term_payment = [&](const std::string& student, double amount, const char* method, const std::string& day,
                            db::Value note) {
        insert(db, store, "payments",
               {{"school_id", s.school_id},
                {"student_id", student},
                {"term_id", s.term_id},
                {"amount", amount},
                {"method", method},
                {"paid_at", noon(day)},
                {"note", note},
                {"recorded_by", s.admin_id}});
    };
    const char* methods[] = {"cash", "bank_transfer", "cash", "cheque"};
    for (std::size_t i = 0; i < s.student_ids.size(); ++i) {
        const std::string& student = s.student_ids[i];
        // Every ninth student, from the first, gets 15,000 off tuition; students 3, 10, 17 and so
        // on get 5,000 off registration.
        charge(student, tuition, "Tuition", 150000, i % 9 == 0 ? 15000.0 : 0.0);
        charge(student, registration, "Registration", 25000, i % 7 == 3 ? 5000.0 : 0.0);
        // Some pay in full, some in two instalments, a third nothing yet.
        if (i % 3 == 0) term_payment(student, i % 9 == 0 ? 160000.0 : 175000.0, methods[i % 4], s.term_start, {});
        if (i % 3 == 1) {
            term_payment(student, 100000, methods[i % 4], s.term_start, std::string("First instalment"));
            // Student 1 pays 100,000 and then 30,000, while student 4 is even and stops at
            // 100,000.
            if (i % 2 == 1) term_payment(student, 30000, "cash", s.today, std::string("Second instalment"));
        }
    }
    for (const auto& [student, klass] : s.enrolled)
        if (klass == first_class) charge(student, exam, "Examination fee", 10000, 0);

    // Invoices: paid, part paid, unpaid, and one paid in two payments.
    auto invoice = [&](const std::string& student, const std::string& fee_id, const char* name, double total) {
        std::string id =
            insert(db, store, "invoices",
                   {{"school_id", s.school_id},
                    {"student_id", student},
                    {"total", total},
                    {"due_date", s.today},
                    {"issued_at", noon(s.term_start)},
                    {"reference", finance::next_number(db, s.school_id, "invoices", "reference", "INV-")}});
        insert(db, store, "invoice_items",
               {{"school_id", s.school_id},
                {"invoice_id", id},
                {"fee_item_id", fee_id},
                {"description", name},
                {"amount", total}});
        return id;
    };
    // Carries the invoice and a receipt number but no term. The receipt number is worked out
    // before the row itself is inserted.
    auto invoice_payment = [&](const std::string& invoice_id, const std::string& student, double amount,
                               const char* method, const std::string& day, const char* payer) {
        insert(db, store, "payments",
               {{"school_id", s.school_id},
                {"student_id", student},
                {"invoice_id", invoice_id},
                {"amount", amount},
                {"method", method},
                {"paid_at", noon(day)},
                {"payer_name", payer},
                {"reference", db::Value{}},
                {"receipt_number", finance::next_number(db, s.school_id, "payments", "receipt_number", "RCP-")}});
    };
    // The invoices use students 0 to 3. A smaller school keeps the charges and payments made above
    // and gets no invoices.
    if (s.student_ids.size() < 4) return;
    std::string paid = invoice(s.student_ids[0], uniform, "Uniform", 15000);
    invoice_payment(paid, s.student_ids[0], 15000, "mobile money", s.term_start, "Parent of the student");
    // 20,000 of 40,000 is paid, so half stays open. In create_school's data students 0 and 1 share
    // a parent, who therefore sees one settled and one open invoice.
    std::string part_paid = invoice(s.student_ids[1], transport, "Transport", 40000);
    invoice_payment(part_paid, s.student_ids[1], 20000, "cash", s.term_start, "Parent of the student");
    invoice(s.student_ids[2], uniform, "Uniform", 15000);
    std::string two_payments = invoice(s.student_ids[3], transport, "Transport", 40000);
    // 25,000 at the start of the term and 15,000 today add up to the full 40,000, with a receipt
    // number for each payment.
    invoice_payment(two_payments, s.student_ids[3], 25000, "bank transfer", s.term_start, "Guardian");
    invoice_payment(two_payments, s.student_ids[3], 15000, "card", s.today, "Guardian");
}

}  // namespace talvo::demo
