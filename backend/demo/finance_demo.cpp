#include "demo/finance_demo.h"

#include "crypto/random.h"
#include "finance/ledger_rules.h"

namespace talvo::demo {

namespace {

using Values = std::vector<std::pair<std::string, db::Value>>;

std::string insert(db::Database& db, db::Store& store, const std::string& table, Values values) {
    std::string id = crypto::randomUuid(), now = store.now();
    values.insert(values.begin(), {"id", id});
    values.emplace_back("created_at", now);
    values.emplace_back("updated_at", now);
    std::string names, marks;
    std::vector<db::Value> binds;
    for (const auto& [name, value] : values) {
        names += (binds.empty() ? "\"" : ", \"") + name + "\"";
        binds.push_back(value);
        marks += (binds.size() == 1 ? "?" : ", ?") + std::to_string(binds.size());
    }
    db.query("INSERT INTO \"" + table + "\" (" + names + ") VALUES (" + marks + ")", binds);
    return id;
}

std::string noon(const std::string& day) { return day + "T12:00:00.000000+00:00"; }

}  // namespace

void addFinance(db::Database& db, db::Store& store, const FinanceDemo& s) {
    auto item = [&](const char* name, const char* category, double amount, db::Value classId, db::Value termId) {
        return insert(db, store, "fee_items", {{"school_id", s.schoolId}, {"name", name}, {"category", category},
                                               {"amount", amount}, {"class_id", classId}, {"term_id", termId}});
    };
    std::string tuition = item("Tuition", "tuition", 150000, {}, s.termId);
    std::string registration = item("Registration", "registration", 25000, {}, s.termId);
    std::string firstClass = s.enrolled.empty() ? "" : s.enrolled.front().second;
    std::string exam = item("Examination fee", "exam", 10000, firstClass.empty() ? db::Value{} : db::Value{firstClass}, s.termId);
    std::string uniform = item("Uniform", "uniform", 15000, {}, {});
    std::string transport = item("Transport", "transport", 40000, {}, {});

    auto charge = [&](const std::string& student, const std::string& feeId, const char* name, double due, double discount) {
        insert(db, store, "student_fees", {{"school_id", s.schoolId}, {"student_id", student}, {"fee_item_id", feeId},
                                           {"term_id", s.termId}, {"description", name}, {"amount_due", due},
                                           {"discount_amount", discount}});
    };
    auto termPayment = [&](const std::string& student, double amount, const char* method, const std::string& day, db::Value note) {
        insert(db, store, "payments", {{"school_id", s.schoolId}, {"student_id", student}, {"term_id", s.termId},
                                       {"amount", amount}, {"method", method}, {"paid_at", noon(day)}, {"note", note},
                                       {"recorded_by", s.adminId}});
    };
    const char* methods[] = {"cash", "bank_transfer", "cash", "cheque"};
    for (std::size_t i = 0; i < s.studentIds.size(); ++i) {
        const std::string& student = s.studentIds[i];
        charge(student, tuition, "Tuition", 150000, i % 9 == 0 ? 15000.0 : 0.0);
        charge(student, registration, "Registration", 25000, i % 7 == 3 ? 5000.0 : 0.0);
        // Some pay in full, some in two instalments, a third nothing yet.
        if (i % 3 == 0) termPayment(student, i % 9 == 0 ? 160000.0 : 175000.0, methods[i % 4], s.termStart, {});
        if (i % 3 == 1) {
            termPayment(student, 100000, methods[i % 4], s.termStart, std::string("First instalment"));
            if (i % 2 == 1) termPayment(student, 30000, "cash", s.today, std::string("Second instalment"));
        }
    }
    for (const auto& [student, klass] : s.enrolled)
        if (klass == firstClass) charge(student, exam, "Examination fee", 10000, 0);

    // Invoices: paid, part paid, unpaid, and one paid in two payments.
    auto invoice = [&](const std::string& student, const std::string& feeId, const char* name, double total) {
        std::string id = insert(db, store, "invoices",
                                {{"school_id", s.schoolId}, {"student_id", student}, {"total", total},
                                 {"due_date", s.today}, {"issued_at", noon(s.termStart)},
                                 {"reference", finance::nextNumber(db, s.schoolId, "invoices", "reference", "INV-")}});
        insert(db, store, "invoice_items", {{"school_id", s.schoolId}, {"invoice_id", id}, {"fee_item_id", feeId},
                                            {"description", name}, {"amount", total}});
        return id;
    };
    auto invoicePayment = [&](const std::string& invoiceId, const std::string& student, double amount, const char* method,
                              const std::string& day, const char* payer) {
        insert(db, store, "payments", {{"school_id", s.schoolId}, {"student_id", student}, {"invoice_id", invoiceId},
                                       {"amount", amount}, {"method", method}, {"paid_at", noon(day)},
                                       {"payer_name", payer}, {"reference", db::Value{}},
                                       {"receipt_number", finance::nextNumber(db, s.schoolId, "payments", "receipt_number", "RCP-")}});
    };
    if (s.studentIds.size() < 4) return;
    std::string paid = invoice(s.studentIds[0], uniform, "Uniform", 15000);
    invoicePayment(paid, s.studentIds[0], 15000, "mobile money", s.termStart, "Parent of the student");
    std::string partPaid = invoice(s.studentIds[1], transport, "Transport", 40000);
    invoicePayment(partPaid, s.studentIds[1], 20000, "cash", s.termStart, "Parent of the student");
    invoice(s.studentIds[2], uniform, "Uniform", 15000);
    std::string twoPayments = invoice(s.studentIds[3], transport, "Transport", 40000);
    invoicePayment(twoPayments, s.studentIds[3], 25000, "bank transfer", s.termStart, "Guardian");
    invoicePayment(twoPayments, s.studentIds[3], 15000, "card", s.today, "Guardian");
}

}  // namespace talvo::demo
