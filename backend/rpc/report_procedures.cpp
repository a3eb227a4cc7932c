#include "rpc/report_procedures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "rest/api_error.h"
#include "rpc/arguments.h"

namespace talvo::rpc {

using json = nlohmann::json;
using rest::ApiError;

namespace {

// A stored number: nullopt when null, NaN when it is text that is no number.
std::optional<double> number(const db::Value& v) {
    if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
    if (auto i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    if (auto d = std::get_if<double>(&v)) return *d;
    const std::string& s = std::get<std::string>(v);
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    return (s.empty() || *end != '\0') ? std::nan("") : d;
}

// 0 and not-a-number fall back, as the client's numberOr does.
double number_or(std::optional<double> v, double fallback) {
    double n = v.value_or(0);
    return (n == 0 || std::isnan(n)) ? fallback : n;
}

double round2(double x) { return std::floor(x * 100 + 0.5) / 100; }

struct SubjectSums {
    double marks = 0, weights = 0;
};
using StudentSubjects = std::map<std::string, SubjectSums>;  // subject → sums
using ClassMarks = std::map<std::string, StudentSubjects>;   // student → subjects

// What a mark borrows from its assessment, the assessment's class subject and its type.
struct MarkContext {
    struct Assessment {
        std::string klass, subject, term;
        std::optional<double> max, weight;
    };
    std::unordered_map<std::string, Assessment> assessments;
    std::unordered_map<std::string, std::optional<double>> type_weights;

    MarkContext(db::Database& db, const std::string& school) {
        std::unordered_map<std::string, std::pair<std::string, std::string>> links;
        for (const auto& r :
             db.query("SELECT id, class_id, subject_id FROM class_subjects WHERE school_id = ?1", {school}))
            links[db::as_text(r[0])] = {db::as_text(r[1]), db::as_text(r[2])};
        for (const auto& r :
             db.query("SELECT id, class_subject_id, term_id, max_score, weight FROM assessments WHERE school_id = ?1",
                      {school})) {
            Assessment a{"", "", db::as_text(r[2]), number(r[3]), number(r[4])};
            if (auto link = links.find(db::as_text(r[1])); link != links.end()) {
                a.klass = link->second.first;
                a.subject = link->second.second;
            }
            assessments.emplace(db::as_text(r[0]), std::move(a));
        }
        for (const auto& r : db.query("SELECT id, weight FROM assessment_types WHERE school_id = ?1", {school}))
            type_weights[db::as_text(r[0])] = number(r[1]);
    }
};

// Per class, student and subject: Σ(score ÷ max × 100 × weight) and Σ weight over the marks that
// count in the term (a mark of no term counts in every term; no term asked takes every mark), in
// one pass over the marks, read as the client's grading engine reads them: the mark's own class,
// subject and term win over its assessment's; the weight is the type's (even 0), else the
// assessment's, else 1, and the maximum the assessment's, else the mark's, else 20, with 0 or
// not-a-number falling back; marks of a weight of 0 or below count nowhere. With `klass`, only
// that class's marks are read (through the indexes on the marks' class and assessment);
// otherwise the term's marks of the school, from the grading index alone.
std::map<std::string, ClassMarks> subject_sums(db::Database& db, const std::string& school, const std::string& term,
                                               const std::string& klass) {
    // (index, condition) per branch; the planner, without statistics, would take the wider
    // covering index for a class's marks.
    std::vector<std::pair<std::string, std::string>> branches;
    if (!klass.empty()) {
        branches = {{"marks_class_id", "m.class_id = ?2"},
                    {"marks_assessment_id",
                     "(m.class_id IS NULL OR m.class_id = '') AND m.assessment_id IN (SELECT a2.id FROM assessments a2 "
                     "JOIN class_subjects cs2 ON cs2.id = a2.class_subject_id WHERE cs2.class_id = ?2 AND "
                     "a2.school_id = ?1)"}};
    } else if (!term.empty()) {
        branches = {{"marks_grading", "m.term_id = ?2"},
                    {"marks_grading", "m.term_id IS NULL"},
                    {"marks_grading", "m.term_id = ''"}};
    } else {
        branches = {{"marks_grading", "1"}};
    }
    std::string sql;
    for (const auto& [index, where] : branches)
        sql += std::string(sql.empty() ? "" : " UNION ALL ") +
               "SELECT m.student_id, m.class_id, m.subject_id, m.term_id, m.assessment_id, m.assessment_type_id, "
               "m.score, m.max_score FROM marks m INDEXED BY " +
               index + " WHERE m.school_id = ?1 AND m.score IS NOT NULL AND " + where;
    const MarkContext context(db, school);
    auto statement = db.prepare(sql);
    statement.bind(1, school);
    if (!klass.empty()) statement.bind(2, klass);
    else if (!term.empty()) statement.bind(2, term);

    std::map<std::string, ClassMarks> by_class;
    std::string student, mark_class, mark_subject, mark_term, assessment_id, type_id;
    auto read = [&](int column, std::string& out) {
        out.clear();
        statement.append_text(column, out);
    };
    while (statement.step()) {
        read(0, student);
        read(1, mark_class);
        read(2, mark_subject);
        read(3, mark_term);
        read(4, assessment_id);
        read(5, type_id);
        const MarkContext::Assessment* a = nullptr;
        if (auto it = context.assessments.find(assessment_id);
            !assessment_id.empty() && it != context.assessments.end())
            a = &it->second;
        std::optional<double> type_weight;
        bool typed = false;
        if (auto it = context.type_weights.find(type_id); !type_id.empty() && it != context.type_weights.end()) {
            type_weight = it->second;
            typed = type_weight.has_value();
        }
        double weight = number_or(typed ? type_weight : (a && a->weight ? a->weight : std::optional<double>(1)), 1);
        if (!(weight > 0)) continue;
        std::optional<double> mark_max = number(statement.column(7));
        double max = number_or(a && a->max ? a->max : (mark_max ? mark_max : std::optional<double>(20)), 20);
        const std::string& k = !mark_class.empty() ? mark_class : (a ? a->klass : mark_class);
        const std::string& subject = !mark_subject.empty() ? mark_subject : (a ? a->subject : mark_subject);
        const std::string& t = !mark_term.empty() ? mark_term : (a ? a->term : mark_term);
        if (k.empty() || subject.empty()) continue;
        if (!klass.empty() && k != klass) continue;
        if (!term.empty() && !t.empty() && t != term) continue;
        double score = number(statement.column(6)).value_or(0);
        SubjectSums& sums = by_class[k][student][subject];
        sums.marks += score / max * 100 * weight;
        sums.weights += weight;
    }
    return by_class;
}

struct Link {
    std::string subject;
    double coefficient = 1;
};

// The client's class rule: per class subject, the subject average rounded to 2 decimals; the
// coefficient-weighted mean of those that exist, rounded to 2 decimals; nullopt without any.
std::optional<double> overall_of(const StudentSubjects& marks, const std::vector<Link>& links) {
    double sum = 0, coefficients = 0;
    for (const auto& link : links) {
        auto it = marks.find(link.subject);
        if (it == marks.end() || !(it->second.weights > 0)) continue;
        sum += round2(it->second.marks / it->second.weights) * link.coefficient;
        coefficients += link.coefficient;
    }
    if (!(coefficients > 0)) return std::nullopt;
    return round2(sum / coefficients);
}

// Each class's subjects with their coefficients, in the order the client reads them.
std::map<std::string, std::vector<Link>> class_links(db::Database& db, const std::string& school,
                                                     const std::string& klass) {
    std::map<std::string, std::vector<Link>> by_class;
    for (const auto& r : db.query("SELECT class_id, subject_id, coefficient FROM class_subjects WHERE school_id = ?1 "
                                  "AND (?2 = '' OR class_id = ?2) ORDER BY created_at, id",
                                  {school, klass}))
        by_class[db::as_text(r[0])].push_back({db::as_text(r[1]), number_or(number(r[2]), 1)});
    return by_class;
}

// Competition rank: 1 + how many overalls are strictly better.
std::size_t competition_rank(double overall, const std::vector<double>& overalls) {
    return 1 + static_cast<std::size_t>(
                   std::count_if(overalls.begin(), overalls.end(), [&](double other) { return other > overall; }));
}

void require_school(const policy::Caller& caller) {
    if (!caller.signed_in) throw ApiError(401, "42501", "Sign in to see class results");
    if (caller.school_id.empty() || caller.role.empty())
        throw ApiError(403, "42501", "Only members of a school see its results");
}

// Whether the caller may see this student's results: staff of the school, the student, or a linked parent.
bool may_see(db::Database& db, const policy::Caller& caller, const std::string& student) {
    if (caller.is("admin") || caller.is("teacher"))
        return !db.query("SELECT 1 FROM students WHERE id = ?1 AND school_id = ?2", {student, caller.school_id})
                    .empty();
    if (caller.is("parent"))
        return !db.query(
                      "SELECT 1 FROM guardian_links WHERE student_id = ?1 AND parent_profile_id = ?2 AND school_id = ?3",
                      {student, caller.user_id, caller.school_id})
                    .empty();
    if (caller.is("student"))
        return !db.query("SELECT 1 FROM students WHERE id = ?1 AND profile_id = ?2 AND school_id = ?3",
                         {student, caller.user_id, caller.school_id})
                    .empty();
    return false;
}

json class_rank(db::Store& store, const policy::Caller& caller, const std::string& student, const std::string& klass,
                const std::string& term) {
    require_school(caller);
    return store.read([&](db::Database& db) -> json {
        if (!may_see(db, caller, student))
            throw ApiError(403, "42501", "This student's results are not available to your account");
        if (klass.empty() ||
            db.query("SELECT 1 FROM enrollments WHERE student_id = ?1 AND class_id = ?2 AND school_id = ?3",
                     {student, klass, caller.school_id})
                .empty())
            return {{"rank", nullptr}, {"graded", 0}};
        auto sums = subject_sums(db, caller.school_id, term, klass);
        const ClassMarks& marks = sums[klass];
        const std::vector<Link> links = class_links(db, caller.school_id, klass)[klass];
        std::optional<double> mine;
        std::vector<double> overalls;
        for (const auto& r :
             db.query("SELECT DISTINCT student_id FROM enrollments WHERE class_id = ?1 AND school_id = ?2",
                      {klass, caller.school_id})) {
            auto it = marks.find(db::as_text(r[0]));
            if (it == marks.end()) continue;
            auto overall = overall_of(it->second, links);
            if (!overall) continue;
            overalls.push_back(*overall);
            if (db::as_text(r[0]) == student) mine = overall;
        }
        json rank = nullptr;
        if (mine) rank = competition_rank(*mine, overalls);
        return {{"rank", rank}, {"graded", overalls.size()}};
    });
}

json honour_roll(db::Store& store, const policy::Caller& caller, const std::string& term, int per_class) {
    require_school(caller);
    return store.read([&](db::Database& db) {
        auto sums = subject_sums(db, caller.school_id, term, "");
        auto links = class_links(db, caller.school_id, "");
        struct Ranked {
            std::string id, name;
            double overall;
        };
        // Every class's graded students in enrolment order, from one read of the enrolments.
        std::map<std::string, std::vector<Ranked>> ranked;
        std::set<std::pair<std::string, std::string>> seen;
        for (const auto& r : db.query("SELECT e.class_id, e.student_id, s.first_name, s.last_name FROM enrollments e "
                                      "JOIN students s ON s.id = e.student_id WHERE e.school_id = ?1 "
                                      "ORDER BY e.created_at, e.id",
                                      {caller.school_id})) {
            std::string klass = db::as_text(r[0]), student = db::as_text(r[1]);
            if (!seen.emplace(klass, student).second) continue;
            auto marks = sums.find(klass);
            if (marks == sums.end()) continue;
            auto own = marks->second.find(student);
            if (own == marks->second.end()) continue;
            auto overall = overall_of(own->second, links[klass]);
            if (!overall) continue;
            std::string name = db::as_text(r[2]) + " " + db::as_text(r[3]);
            name.erase(0, name.find_first_not_of(' '));
            name.erase(name.find_last_not_of(' ') + 1);
            ranked[klass].push_back({student, name.empty() ? "Student" : name, *overall});
        }
        json rolls = json::array();
        for (const auto& c :
             db.query("SELECT id, name FROM classes WHERE school_id = ?1 ORDER BY name, id", {caller.school_id})) {
            auto it = ranked.find(db::as_text(c[0]));
            if (it == ranked.end()) continue;
            std::vector<Ranked>& list = it->second;
            std::vector<double> overalls;
            overalls.reserve(list.size());
            for (const auto& one : list) overalls.push_back(one.overall);
            std::stable_sort(list.begin(), list.end(),
                             [](const Ranked& a, const Ranked& b) { return a.overall > b.overall; });
            json entries = json::array();
            for (std::size_t i = 0; i < list.size() && static_cast<int>(i) < per_class; ++i)
                entries.push_back({{"student_id", list[i].id},
                                   {"name", list[i].name},
                                   {"average", list[i].overall},
                                   {"rank", competition_rank(list[i].overall, overalls)}});
            rolls.push_back({{"class_id", it->first}, {"class_name", db::as_text(c[1])}, {"entries", entries}});
        }
        return rolls;
    });
}

}  // namespace

std::optional<json> call_report_procedure(db::Store& store, const policy::Caller& caller, const std::string& name,
                                          const json& args) {
    if (name == "student_class_rank")
        return class_rank(store, caller, text_argument(args, "_student_id", name),
                          text_argument(args, "_class_id", name), text_argument(args, "_term_id", name));
    if (name == "honour_roll") {
        int per_class = 3;
        if (args.is_object() && args.contains("_per_class") && args["_per_class"].is_number_integer())
            per_class = std::clamp(args["_per_class"].get<int>(), 1, 10);
        // Families see at most the top three of each class, whatever they ask for.
        if (!caller.is("admin") && !caller.is("teacher")) per_class = std::min(per_class, 3);
        return honour_roll(store, caller, text_argument(args, "_term_id", name), per_class);
    }
    return std::nullopt;
}

}  // namespace talvo::rpc
