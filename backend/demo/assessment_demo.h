#pragma once
// A term of registers and gradebook marks for the demonstration school, on top of what
// demo_school.cpp creates (a week of attendance and per-term marks): attendance for every school
// day of the current term so far, and two gradebook assessments with marks for every class subject.
#include <string>

#include "db/sqlite.h"

namespace talvo::demo {

void add_assessment_term(db::Database& db, const std::string& now, const std::string& school_id);

}  // namespace talvo::demo
