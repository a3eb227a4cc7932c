#include "rpc/report_procedures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "rest/api_error.h"

namespace talvo::rpc {

using json = nlohmann::json;
using rest::ApiError;

namespace {

std::string text_arg(const json& args, const std::string& name, const std::string& procedure) {
    if (!args.is_object() || !args.contains(name) || !args[name].is_string())
        throw ApiError(404, "PGRST202", "Could not find the function public." + procedure + " with the given arguments",
                       "Expected the argument " + name + " as text.");
    return args[name].get<std::string>();
}

std::string text(const db::Value& v) { return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : ""; }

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

struct Entry {
    std::string student, subject, klass, term;
    double score = 0, max = 20, weight = 1;
};

struct Link {
    std::string klass, subject;
    double coefficient = 1;
};

// Every scored mark of the school in one shape (the client's normalizeMarks).
std::vector<Entry> load_entries(db::Database& db, const std::string& school) {
    struct Assessment {
        std::string link, term;
        std::optional<double> max, weight;
    };
    std::map<std::string, Assessment> assessments;
    for (const auto& r : db.query(
             "SELECT id, class_subject_id, term_id, max_score, weight FROM assessments WHERE school_id = ?1", {school}))
        assessments[text(r[0])] = {text(r[1]), text(r[2]), number(r[3]), number(r[4])};
    std::map<std::string, std::pair<std::string, std::string>> links;
    for (const auto& r : db.query("SELECT id, class_id, subject_id FROM class_subjects WHERE school_id = ?1", {school}))
        links[text(r[0])] = {text(r[1]), text(r[2])};
    std::map<std::string, std::optional<double>> type_weights;
    for (const auto& r : db.query("SELECT id, weight FROM assessment_types WHERE school_id = ?1", {school}))
        type_weights[text(r[0])] = number(r[1]);

    std::vector<Entry> entries;
    for (const auto& r :
         db.query("SELECT student_id, score, assessment_id, class_id, subject_id, term_id, assessment_type_id, "
                  "max_score FROM marks WHERE school_id = ?1 AND score IS NOT NULL ORDER BY created_at, id",
                  {school})) {
        const Assessment* a = nullptr;
        if (auto it = assessments.find(text(r[2])); it != assessments.end()) a = &it->second;
        const std::pair<std::string, std::string>* link = nullptr;
        if (a)
            if (auto it = links.find(a->link); it != links.end()) link = &it->second;
        std::optional<double> type_weight;
        if (auto it = type_weights.find(text(r[6])); it != type_weights.end()) type_weight = it->second;
        // A type's weight of 0 is present and does not fall through to the assessment's.
        std::optional<double> raw_weight =
            type_weight ? type_weight : (a && a->weight ? a->weight : std::optional<double>(1));
        std::optional<double> raw_max = a && a->max ? a->max : number(r[7]);
        Entry e;
        e.student = text(r[0]);
        e.score = number(r[1]).value_or(0);
        e.klass = !text(r[3]).empty() ? text(r[3]) : (link ? link->first : "");
        e.subject = !text(r[4]).empty() ? text(r[4]) : (link ? link->second : "");
        e.term = !text(r[5]).empty() ? text(r[5]) : (a ? a->term : "");
        e.max = number_or(raw_max ? raw_max : std::optional<double>(20), 20);
        e.weight = number_or(raw_weight, 1);
        entries.push_back(std::move(e));
    }
    return entries;
}

bool in_term(const Entry& e, const std::string& term) { return term.empty() || e.term.empty() || e.term == term; }

// The coefficient-weighted overall of one student over the class's subjects, or nullopt.
// `classOnly` keeps only marks of that class (the report card); the honour roll counts any class.
std::optional<double> overall_of(const std::vector<Entry>& entries, const std::vector<Link>& subjects,
                                 const std::string& student, const std::string& klass, const std::string& term,
                                 bool class_only) {
    double sum = 0, coefficients = 0;
    for (const auto& link : subjects) {
        double marks = 0, weights = 0;
        for (const auto& e : entries) {
            if (e.student != student || e.subject != link.subject || !in_term(e, term)) continue;
            if (class_only && e.klass != klass) continue;
            if (!(e.weight > 0)) continue;
            marks += e.score / e.max * 100 * e.weight;
            weights += e.weight;
        }
        if (!(weights > 0)) continue;
        sum += round2(marks / weights) * link.coefficient;
        coefficients += link.coefficient;
    }
    if (!(coefficients > 0)) return std::nullopt;
    return round2(sum / coefficients);
}

std::map<std::string, std::vector<Link>> load_class_subjects(db::Database& db, const std::string& school) {
    std::map<std::string, std::vector<Link>> by_class;
    for (const auto& r : db.query("SELECT class_id, subject_id, coefficient FROM class_subjects WHERE school_id = ?1 "
                                  "ORDER BY created_at, id",
                                  {school}))
        by_class[text(r[0])].push_back({text(r[0]), text(r[1]), number_or(number(r[2]), 1)});
    return by_class;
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
        if (db.query("SELECT 1 FROM enrollments WHERE student_id = ?1 AND class_id = ?2 AND school_id = ?3",
                     {student, klass, caller.school_id})
                .empty())
            return {{"rank", nullptr}, {"graded", 0}};
        auto entries = load_entries(db, caller.school_id);
        auto subjects = load_class_subjects(db, caller.school_id)[klass];
        std::optional<double> mine;
        std::vector<double> overalls;
        for (const auto& r :
             db.query("SELECT DISTINCT student_id FROM enrollments WHERE class_id = ?1 AND school_id = ?2",
                      {klass, caller.school_id})) {
            auto overall = overall_of(entries, subjects, text(r[0]), klass, term, true);
            if (!overall) continue;
            overalls.push_back(*overall);
            if (text(r[0]) == student) mine = overall;
        }
        json rank = nullptr;
        // Competition rank: equal overalls share a place.
        if (mine) rank = 1 + std::count_if(overalls.begin(), overalls.end(), [&](double o) { return o > *mine; });
        return {{"rank", rank}, {"graded", overalls.size()}};
    });
}

json honour_roll(db::Store& store, const policy::Caller& caller, const std::string& term, int per_class) {
    require_school(caller);
    return store.read([&](db::Database& db) {
        auto entries = load_entries(db, caller.school_id);
        auto subjects = load_class_subjects(db, caller.school_id);
        json rolls = json::array();
        for (const auto& c :
             db.query("SELECT id, name FROM classes WHERE school_id = ?1 ORDER BY name, id", {caller.school_id})) {
            const std::string klass = text(c[0]);
            struct Ranked {
                std::string id, name;
                double overall;
            };
            std::vector<Ranked> ranked;
            for (const auto& r : db.query(
                     "SELECT e.student_id, s.first_name, s.last_name FROM enrollments e JOIN students s "
                     "ON s.id = e.student_id WHERE e.class_id = ?1 AND e.school_id = ?2 ORDER BY e.created_at, e.id",
                     {klass, caller.school_id})) {
                auto overall = overall_of(entries, subjects[klass], text(r[0]), klass, term, false);
                if (!overall) continue;
                std::string name = text(r[1]) + " " + text(r[2]);
                name.erase(0, name.find_first_not_of(' '));
                name.erase(name.find_last_not_of(' ') + 1);
                ranked.push_back({text(r[0]), name.empty() ? "Student" : name, *overall});
            }
            if (ranked.empty()) continue;
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const Ranked& a, const Ranked& b) { return a.overall > b.overall; });
            json list = json::array();
            for (std::size_t i = 0; i < ranked.size() && static_cast<int>(i) < per_class; ++i)
                list.push_back({{"student_id", ranked[i].id},
                                {"name", ranked[i].name},
                                {"average", ranked[i].overall},
                                {"rank", i + 1}});
            rolls.push_back({{"class_id", klass}, {"class_name", text(c[1])}, {"entries", list}});
        }
        return rolls;
    });
}

}  // namespace

std::optional<json> call_report_procedure(db::Store& store, const policy::Caller& caller, const std::string& name,
                                          const json& args) {
    if (name == "student_class_rank")
        return class_rank(store, caller, text_arg(args, "_student_id", name), text_arg(args, "_class_id", name),
                          text_arg(args, "_term_id", name));
    if (name == "honour_roll") {
        int per_class = 3;
        if (args.is_object() && args.contains("_per_class") && args["_per_class"].is_number_integer())
            per_class = std::clamp(args["_per_class"].get<int>(), 1, 10);
        return honour_roll(store, caller, text_arg(args, "_term_id", name), per_class);
    }
    return std::nullopt;
}

}  // namespace talvo::rpc
