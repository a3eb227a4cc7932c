/*
 * Writes a week of timetable rows for each class through the caller's row writer, rotating the
 * class's subjects by day and period.
 */
#include "demo/academics_demo.h"

#include <cstdint>
#include <cstdio>

namespace talvo::demo {

namespace {

constexpr int kPeriodsPerDay = 5;

std::string hour(int h) {
    char text[6];
    std::snprintf(text, sizeof text, "%02d:00", h);
    return text;
}

}  // namespace

void insert_week_timetable(const RowWriter& insert, const std::string& school_id, const std::string& term_id,
                           const std::vector<TimetableClass>& classes) {
    for (const auto& klass : classes) {
        // A class without subjects gets no rows; the modulo below would divide by zero.
        if (klass.subjects.empty()) continue;
        for (int day = 1; day <= 5; ++day) {
            for (int period = 0; period < kPeriodsPerDay; ++period) {
                // Each day starts one subject later: with seven subjects, day 1 takes indexes 1 to
                // 5 and day 2 takes 2 to 6.
                const auto& [subjectId, teacherId] =
                    klass.subjects[static_cast<std::size_t>(day + period) % klass.subjects.size()];
                // A break between the third and fourth period.
                int start = 8 + period + (period >= 3 ? 1 : 0);
                // Periods 0 to 2 start at 8, 9 and 10, periods 3 and 4 at 12 and 13, so 11:00 to
                // 12:00 stays free.
                insert("timetable_slots", {{"school_id", school_id},
                                           {"class_id", klass.id},
                                           {"subject_id", subjectId},
                                           {"teacher_id", teacherId},
                                           {"term_id", term_id},
                                           {"day_of_week", static_cast<std::int64_t>(day)},
                                           {"start_time", hour(start)},
                                           {"end_time", hour(start + 1)},
                                           {"room", klass.room}});
            }
        }
    }
}

}  // namespace talvo::demo
