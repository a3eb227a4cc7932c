#pragma once
// The demonstration school's money: a fee structure, the current term's charges with
// discounts, term payments, and invoices that are paid, part paid and unpaid.
#include <string>
#include <utility>
#include <vector>

#include "db/sqlite.h"
#include "db/store.h"

namespace talvo::demo {

struct FinanceDemo {
    std::string school_id, admin_id, term_id;
    std::string term_start;  // YYYY-MM-DD
    std::string today;       // YYYY-MM-DD
    std::vector<std::string> student_ids;
    std::vector<std::pair<std::string, std::string>> enrolled;  // student, class
};

void add_finance(db::Database& db, db::Store& store, const FinanceDemo& school);

}  // namespace talvo::demo
