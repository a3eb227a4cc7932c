#pragma once
// The demonstration school's weekly timetable: every class gets a full week of periods.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "demo/rows.h"

namespace talvo::demo {

// Inserts one row into a table and returns its id.
using RowWriter = std::function<std::string(const std::string& table, Fields values)>;

struct TimetableClass {
    std::string id;
    std::string room;
    std::vector<std::pair<std::string, std::string>> subjects;  // subject id, its teacher in this class
};

// Five periods a day, Monday to Friday, subjects in turn with their class teacher, in the class's
// own room. Class c's teacher for subject s is teacher (c + s) of the school, so shifting every
// class through the subjects in the same order never puts one teacher in two rooms at once.
void insert_week_timetable(const RowWriter& insert, const std::string& school_id, const std::string& term_id,
                           const std::vector<TimetableClass>& classes);

}  // namespace talvo::demo
