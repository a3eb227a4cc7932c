#pragma once
// Report-card remarks of the current term for part of the demonstration school, so cards show
// both the filled and the empty remark boxes.
#include <string>

#include "db/sqlite.h"

namespace talvo::demo {

void add_report_remarks(db::Database& db, const std::string& now, const std::string& school_id);

}  // namespace talvo::demo
