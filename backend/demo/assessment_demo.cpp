/*
 * Fills a school's current term with one register entry per enrolment and weekday, then with two
 * assessments per class subject and their marks. The enrolments are read once and feed both
 * halves. Statuses and scores come from one seeded generator, attendance first, so the order of
 * the queries and loops decides which row gets which value. A school without a current term is
 * left untouched, and a term whose dates cannot be read still gets its assessments.
 */
#include "demo/assessment_demo.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "crypto/random.h"

namespace talvo::demo {

namespace chr = std::chrono;

namespace {

// Gives no date when fewer than three numbers are read, as with the empty text of a null column,
// or when the day does not exist, such as 2025-02-30. Text after the day is ignored.
std::optional<chr::sys_days> parse_day(const std::string& iso) {
    int y = 0;
    unsigned m = 0, d = 0;
    // NOLINTNEXTLINE(cert-err34-c): the demonstration's own fixed dates, and the calendar check follows
    if (std::sscanf(iso.c_str(), "%d-%u-%u", &y, &m, &d) != 3) return std::nullopt;
    chr::year_month_day day{chr::year{y}, chr::month{m}, chr::day{d}};
    if (!day.ok()) return std::nullopt;
    return chr::sys_days{day};
}

std::string iso_day(chr::sys_days day) {
    chr::year_month_day d{day};
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return out;
}

// The teacher's login stays a database value, so a class without a teacher binds null instead of
// an empty string.
struct Enrolment {
    std::string student, klass;
    db::Value marked_by;
};

}  // namespace

void add_assessment_term(db::Database& db, const std::string& now, const std::string& school_id) {
    std::mt19937 random(11);  // NOLINT(cert-msc51-cpp): the same term every time
    // Gives 0 to n - 1; n must be positive.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    auto term =
        db.query("SELECT id, start_date, end_date FROM terms WHERE school_id = ?1 AND is_current = 1", {school_id});
    if (term.empty()) return;
    std::string term_id = db::as_text(term[0][0]);
    auto start = parse_day(db::as_text(term[0][1]));
    auto end = parse_day(db::as_text(term[0][2]));

    std::vector<Enrolment> enrolments;
    for (auto& row :
         db.query("SELECT e.student_id, e.class_id, t.profile_id FROM enrollments e JOIN classes c ON c.id = "
                  "e.class_id LEFT JOIN teachers t ON t.id = c.teacher_id WHERE e.school_id = ?1 ORDER BY e.rowid",
                  {school_id}))
        enrolments.push_back({db::as_text(row[0]), db::as_text(row[1]), row[2]});

    // Every weekday of the term up to today; days already registered keep their records.
    if (start && end) {
        auto today = chr::floor<chr::days>(chr::system_clock::now());
        // Fourteen entries, 11 of them present, so about four in five draws are present. The draw
        // below uses the literal 14 and must change with this list.
        const char* statuses[] = {"present", "present", "present", "present", "present", "present", "present",
                                  "present", "present", "present", "present", "late",    "absent",  "excused"};
        auto insert = db.prepare(
            "INSERT OR IGNORE INTO attendance (id, school_id, student_id, class_id, date, status, "
            "term_id, marked_by, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?9)");
        // A term still to come yields no days at all, and one already over stops at its own end.
        for (auto day = *start; day <= std::min(*end, today); day += chr::days{1}) {
            // Sunday is 0 and Saturday is 6 in this encoding.
            auto wd = chr::weekday{day}.c_encoding();
            if (wd == 0 || wd == 6) continue;
            std::string date = iso_day(day);
            for (const auto& e : enrolments) {
                // SQLite takes new bindings on a statement that has been stepped only after a
                // reset.
                insert.reset();
                // The status is drawn even when the insert is then ignored, so records already
                // there do not shift the values of later rows.
                insert.bind_all({crypto::random_uuid(), school_id, e.student, e.klass, date,
                                 std::string(statuses[pick(14)]), term_id, e.marked_by, now});
                insert.step();
            }
        }
    }

    // Two gradebook assessments per class subject, marked for every student of the class.
    std::map<std::string, std::vector<const Enrolment*>> by_class;
    // The map points into the vector, which must not grow from here on.
    for (const auto& e : enrolments) by_class[e.klass].push_back(&e);
    auto add_assessment = db.prepare(
        "INSERT INTO assessments (id, school_id, class_subject_id, name, kind, max_score, weight, "
        "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8)");
    auto add_mark = db.prepare(
        "INSERT INTO marks (id, school_id, student_id, assessment_id, score, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)");
    struct Kind {
        const char* name;
        const char* kind;
        double max, weight;
    };
    const Kind kinds[] = {{"Class test", "test", 20, 1}, {"Mid-term exam", "exam", 50, 2}};
    // Pages list assessments by creation time: the test comes before the exam, never by chance of
    // their ids. Stamps keep `now`'s second and differ in the last microsecond digit.
    auto created_at = [&](std::size_t index) {
        std::string stamp = now;
        // Needs six digits after the dot, and an index below 10 to keep the width: the two kinds
        // end in .000000 and .000001. A stamp without a fraction comes back unchanged.
        if (auto dot = stamp.find('.'); dot != std::string::npos && dot + 6 < stamp.size())
            stamp.replace(dot + 1, 6, "00000" + std::to_string(index));
        return stamp;
    };
    for (auto& link :
         db.query("SELECT id, class_id FROM class_subjects WHERE school_id = ?1 ORDER BY rowid", {school_id})) {
        for (std::size_t index = 0; index < std::size(kinds); ++index) {
            const Kind& k = kinds[index];
            std::string assessment_id = crypto::random_uuid();
            add_assessment.reset();
            add_assessment.bind_all({assessment_id, school_id, link[0], std::string(k.name), std::string(k.kind), k.max,
                                     k.weight, created_at(index)});
            add_assessment.step();
            // A class nobody is enrolled in gets an empty list here, so its assessments exist
            // without marks.
            for (const auto* e : by_class[db::as_text(link[1])]) {
                // 35 % to 95 % of the maximum, in quarter marks.
                double score = std::round(k.max * (35 + pick(61)) / 100.0 * 4) / 4;
                // For a maximum of 20 and a draw of 1, 36 % is 7.2; times 4 is 28.8, rounded to
                // 29, which gives 7.25.
                add_mark.reset();
                add_mark.bind_all({crypto::random_uuid(), school_id, e->student, assessment_id, score, now});
                add_mark.step();
            }
        }
    }
}

}  // namespace talvo::demo
