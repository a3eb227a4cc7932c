#include "demo/demo_school.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

#include "audit/audit_trail.h"
#include "auth/passwords.h"
#include "crypto/random.h"
#include "demo/academics_demo.h"
#include "demo/assessment_demo.h"
#include "demo/communication_demo.h"
#include "demo/finance_demo.h"
#include "demo/reports_demo.h"
#include "demo/students_demo.h"

namespace talvo::demo {

using json = nlohmann::json;
namespace chr = std::chrono;

namespace {

struct Shape {
    const char* kind;
    const char* school_name;
    const char* domain;
    int classes;
    int students_per_class;
    int teachers;
    int attendance_days;  // school days up to today
    bool every_term;      // marks for all three terms of the year, not only the current one
};

const Shape kRegular = {"regular", "Lumenfold Demonstration School", "demo.lumenfold.example", 4, 10, 6, 5, false};
const Shape kLarge = {"large", "Lumenfold Benchmark Academy", "bench.lumenfold.example", 40, 50, 40, 180, true};

constexpr const char* kFirstNames[] = {
    "Amara", "Kwame",    "Fatou",  "Jean",    "Aïcha",  "Samuel", "Chloé",  "Ibrahim", "Grace", "Paul",
    "Nadia", "Emmanuel", "Mariam", "Olivier", "Esther", "Moussa", "Claire", "Daniel",  "Awa",   "Théo",
    "Ruth",  "Yannick",  "Sarah",  "Boris",   "Linda",  "Eric",   "Joy",    "Hugo",    "Mercy", "Ali"};
constexpr const char* kLastNames[] = {"Mbarga",  "Nkemelu", "Diallo", "Tchoumi", "Okafor",   "Ngono",  "Fofana",
                                      "Essomba", "Mensah",  "Kamga",  "Traoré",  "Abena",    "Nguema", "Owusu",
                                      "Ekwueme", "Bello",   "Fotso",  "Sow",     "Atangana", "Adjei",  "Moukouri",
                                      "Camara",  "Eto'o",   "Ndiaye", "Biya",    "Asante",   "Kone",   "Tabi"};
constexpr const char* kSubjects[][3] = {{"Mathematics", "MATH", "4"}, {"English", "ENG", "3"},
                                        {"French", "FRE", "3"},       {"Science", "SCI", "3"},
                                        {"History", "HIS", "2"},      {"Geography", "GEO", "2"}};

using Date = chr::year_month_day;

std::string iso_date(const Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return buf;
}

Date today() { return Date{chr::floor<chr::days>(chr::system_clock::now())}; }

bool is_weekday(const Date& d) {
    auto wd = chr::weekday{chr::sys_days{d}}.c_encoding();
    return wd != 0 && wd != 6;
}

struct Term {
    std::string id, name;
    Date start, end;
};

// Writes rows through one prepared statement per table, binding values in column order.
class Rows {
public:
    Rows(db::Database& db, db::Store& store) : db_(db), store_(store) {}

    std::string insert(const std::string& table, std::vector<std::pair<std::string, db::Value>> values) {
        std::string id = crypto::random_uuid();
        std::string now = store_.now();
        values.insert(values.begin(), {"id", id});
        values.emplace_back("created_at", now);
        values.emplace_back("updated_at", now);
        std::string key = table;
        for (const auto& v : values) key += "," + v.first;
        auto it = statements_.find(key);
        if (it == statements_.end()) {
            std::string names, marks;
            for (std::size_t i = 0; i < values.size(); ++i) {
                names += (i ? ", \"" : "\"") + values[i].first + "\"";
                marks += (i ? ", ?" : "?") + std::to_string(i + 1);
            }
            it = statements_
                     .emplace(key, db_.prepare("INSERT INTO \"" + table + "\" (" + names + ") VALUES (" + marks + ")"))
                     .first;
        }
        db::Statement& st = it->second;
        st.reset();
        for (std::size_t i = 0; i < values.size(); ++i) st.bind(static_cast<int>(i + 1), values[i].second);
        st.step();
        return id;
    }

private:
    db::Database& db_;
    db::Store& store_;
    std::map<std::string, db::Statement> statements_;
};

std::string generated_password() {
    return crypto::random_code(4) + "-" + crypto::random_code(4) + "-" + crypto::random_code(4);
}

struct Account {
    std::string role, name, email, password, id;
};

// The accounts of an existing demonstration school get their passwords again.
json refresh_accounts(db::Database& db, const Shape& shape, const std::string& school_id, const Options& options) {
    json accounts = json::array();
    for (const auto& row : db.query("SELECT p.id, p.role, coalesce(p.full_name, ''), p.email FROM profiles p WHERE "
                                    "p.school_id = ?1 AND p.email LIKE ?2 ORDER BY p.email",
                                    {school_id, std::string("%@") + shape.domain})) {
        std::string password = options.password.value_or(generated_password());
        db.query("UPDATE auth_users SET password_hash = ?1 WHERE id = ?2",
                 {auth::hash_password(password), std::get<std::string>(row[0])});
        accounts.push_back({{"role", std::get<std::string>(row[1])},
                            {"name", std::get<std::string>(row[2])},
                            {"email", std::get<std::string>(row[3])},
                            {"password", password}});
    }
    return accounts;
}

}  // namespace

json create_school(db::Store& store, const Options& options) {
    const Shape& shape = options.large ? kLarge : kRegular;
    std::mt19937 random(options.large ? 2026 : 7);  // the same school every time
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    return store.write([&](db::Database& db) {
        db.exec("CREATE TABLE IF NOT EXISTS demo_schools (kind TEXT PRIMARY KEY, school_id TEXT NOT NULL)");
        db::Transaction tx(db);
        auto existing =
            db.query("SELECT d.school_id FROM demo_schools d JOIN schools s ON s.id = d.school_id WHERE d.kind = ?1",
                     {std::string(shape.kind)});
        if (!existing.empty()) {
            std::string school_id = std::get<std::string>(existing[0][0]);
            json accounts = refresh_accounts(db, shape, school_id, options);
            tx.commit();
            return json{
                {"school", shape.school_name}, {"school_id", school_id}, {"created", false}, {"accounts", accounts}};
        }

        Rows rows(db, store);
        std::string now = store.now();
        std::vector<Account> accounts;
        auto account = [&](const std::string& role, const std::string& name, const std::string& local) {
            Account a{role, name, local + "@" + shape.domain, options.password.value_or(generated_password()),
                      crypto::random_uuid()};
            if (!db.query("SELECT 1 FROM auth_users WHERE email = ?1", {a.email}).empty())
                throw std::runtime_error("an account " + a.email + " exists already outside the demonstration school");
            db.query(
                "INSERT INTO auth_users (id, email, password_hash, user_metadata, email_confirmed_at, created_at, updated_at) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?5)",
                {a.id, a.email, auth::hash_password(a.password), json{{"full_name", name}}.dump(), now});
            accounts.push_back(a);
            return a.id;
        };

        // The school, finished with its profile so the administrator lands on the dashboard.
        std::string school_id = crypto::random_uuid();
        db.query(
            "INSERT INTO schools (id, name, founded_year, school_type, ownership, motto, address, city, region, country, "
            "phone, email, principal_name, language_of_instruction, grading_scale, academic_year_start_month, "
            "academic_year_end_month, brand_primary, brand_accent, onboarding_step, onboarding_completed_at, created_at, "
            "updated_at) VALUES (?1, ?2, 1998, 'secondary', 'private', 'Learning lights the way', '12 Avenue des Écoles', "
            "'Yaoundé', 'Centre', 'Cameroon', '+237 222 000 000', ?3, 'Dr Grace Mensah', 'bilingual', '20', 9, 7, "
            "'#1e3a8a', '#d4a017', 6, ?4, ?4, ?4)",
            {school_id, std::string(shape.school_name), std::string("office@") + shape.domain, now});
        db.query(
            "INSERT INTO demo_schools (kind, school_id) VALUES (?1, ?2) ON CONFLICT (kind) DO UPDATE SET school_id = ?2",
            {std::string(shape.kind), school_id});
        auto profile = [&](const std::string& id, const std::string& name, const std::string& role) {
            db.query(
                "INSERT INTO profiles (id, full_name, email, role, school_id, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)",
                {id, name, accounts.back().email, role, school_id, now});
        };
        std::string admin_id = account("admin", "Grace Mensah", "admin");
        profile(admin_id, "Grace Mensah", "admin");
        audit::ActorScope actor(db, admin_id);

        // The current academic year and its three terms.
        Date t = today();
        int start_year = static_cast<int>(t.year()) - (static_cast<unsigned>(t.month()) >= 9 ? 0 : 1);
        chr::year y0{start_year}, y1{start_year + 1};
        std::string year_id =
            rows.insert("academic_years", {{"school_id", school_id},
                                           {"name", std::to_string(start_year) + "/" + std::to_string(start_year + 1)},
                                           {"start_date", iso_date(y0 / 9 / 1)},
                                           {"end_date", iso_date(y1 / 7 / 31)},
                                           {"is_current", std::int64_t{1}}});
        std::vector<Term> terms = {{"", "First term", y0 / 9 / 1, y0 / 12 / 15},
                                   {"", "Second term", y1 / 1 / 5, y1 / 3 / 31},
                                   {"", "Third term", y1 / 4 / 15, y1 / 7 / 31}};
        std::size_t current = 0;
        for (std::size_t i = 0; i < terms.size(); ++i)
            if (chr::sys_days{terms[i].start} <= chr::sys_days{t}) current = i;
        for (std::size_t i = 0; i < terms.size(); ++i)
            terms[i].id = rows.insert("terms", {{"school_id", school_id},
                                                {"academic_year_id", year_id},
                                                {"name", terms[i].name},
                                                {"start_date", iso_date(terms[i].start)},
                                                {"end_date", iso_date(terms[i].end)},
                                                {"is_current", std::int64_t{i == current ? 1 : 0}}});
        auto term_of = [&](const Date& d) -> db::Value {
            for (const auto& term : terms)
                if (chr::sys_days{term.start} <= chr::sys_days{d} && chr::sys_days{d} <= chr::sys_days{term.end})
                    return term.id;
            return {};
        };

        std::vector<std::string> type_ids = {
            rows.insert("assessment_types",
                        {{"school_id", school_id}, {"name", "Continuous assessment"}, {"weight", 40.0}}),
            rows.insert("assessment_types", {{"school_id", school_id}, {"name", "Exam"}, {"weight", 60.0}})};
        const std::pair<const char*, double> bands[] = {{"A", 16}, {"B", 14}, {"C", 12}, {"D", 10}, {"E", 0}};
        const char* remarks[] = {"Excellent", "Very good", "Good", "Fair", "Needs improvement"};
        double top = 20;
        for (std::size_t i = 0; i < 5; ++i) {
            rows.insert("grade_bands", {{"school_id", school_id},
                                        {"grade", bands[i].first},
                                        {"min_score", bands[i].second},
                                        {"max_score", top},
                                        {"remark", remarks[i]}});
            top = bands[i].second;
        }

        // Teachers, the first four with logins.
        std::vector<std::string> teacher_ids, teacher_profiles;
        for (int i = 0; i < shape.teachers; ++i) {
            std::string name = std::string(kFirstNames[(i * 7 + 3) % 30]) + " " + kLastNames[(i * 5 + 1) % 28];
            db::Value login;
            if (i < 4) {
                login = account("teacher", name, "teacher" + std::to_string(i + 1));
                profile(std::get<std::string>(login), name, "teacher");
            }
            teacher_profiles.push_back(std::holds_alternative<std::string>(login) ? std::get<std::string>(login)
                                                                                  : admin_id);
            teacher_ids.push_back(
                rows.insert("teachers", {{"school_id", school_id},
                                         {"full_name", name},
                                         {"email", "staff" + std::to_string(i + 1) + "@" + shape.domain},
                                         {"subject", kSubjects[i % 6][0]},
                                         {"profile_id", login}}));
        }
        std::vector<std::string> subject_ids;
        for (const auto& s : kSubjects)
            subject_ids.push_back(rows.insert(
                "subjects",
                {{"school_id", school_id}, {"name", s[0]}, {"code", s[1]}, {"coefficient", std::stod(s[2])}}));

        // Classes with their subjects, timetable and students.
        std::vector<std::string> student_ids;
        std::vector<std::pair<std::string, std::string>> enrolled;  // student, class
        std::vector<std::pair<std::string, int>> classes_of;        // class id, homeroom teacher index
        std::vector<TimetableClass> timetable_classes;
        for (int c = 0; c < shape.classes; ++c) {
            std::string name = "Form " + std::to_string(c / 2 + 1) + static_cast<char>('A' + c % 2);
            int homeroom = c % shape.teachers;
            std::string class_id = rows.insert("classes", {{"school_id", school_id},
                                                           {"name", name},
                                                           {"room", "Room " + std::to_string(101 + c)},
                                                           {"teacher_id", teacher_ids[homeroom]}});
            classes_of.emplace_back(class_id, homeroom);
            TimetableClass& timetable =
                timetable_classes.emplace_back(TimetableClass{class_id, "Room " + std::to_string(101 + c), {}});
            for (std::size_t s = 0; s < subject_ids.size(); ++s) {
                int teacher = static_cast<int>((c + s) % shape.teachers);
                rows.insert("class_subjects", {{"school_id", school_id},
                                               {"class_id", class_id},
                                               {"subject_id", subject_ids[s]},
                                               {"teacher_id", teacher_ids[teacher]},
                                               {"coefficient", std::stod(kSubjects[s][2])}});
                timetable.subjects.emplace_back(subject_ids[s], teacher_ids[teacher]);
            }
            for (int k = 0; k < shape.students_per_class; ++k) {
                int n = c * shape.students_per_class + k;
                std::string first = kFirstNames[(n * 11 + c) % 30], last = kLastNames[(n * 7 + k) % 28];
                std::string id = rows.insert("students", {{"school_id", school_id},
                                                          {"first_name", first},
                                                          {"last_name", last},
                                                          {"grade_level", "Form " + std::to_string(c / 2 + 1)},
                                                          {"status", n % 23 == 22 ? "inactive" : "active"},
                                                          {"guardian_name", std::string("Parent of ") + first},
                                                          {"guardian_phone", "+237 6" + std::to_string(70000000 + n)},
                                                          {"verification_code", crypto::random_code(16)}});
                student_ids.push_back(id);
                enrolled.emplace_back(id, class_id);
                rows.insert("enrollments", {{"school_id", school_id}, {"student_id", id}, {"class_id", class_id}});
            }
        }

        insert_week_timetable(
            [&](const std::string& table, auto values) { return rows.insert(table, std::move(values)); }, school_id,
            terms[current].id, timetable_classes);

        // Family logins: two students with their own accounts, two parents linked to three children.
        auto student_name = [&](std::size_t i) {
            auto r = db.query("SELECT first_name || ' ' || last_name FROM students WHERE id = ?1", {student_ids[i]});
            return std::get<std::string>(r[0][0]);
        };
        for (std::size_t i = 0; i < 2; ++i) {
            std::string name = student_name(i);
            std::string id = account("student", name, "student" + std::to_string(i + 1));
            profile(id, name, "student");
            db.query("UPDATE students SET profile_id = ?1, email = ?2 WHERE id = ?3",
                     {id, accounts.back().email, student_ids[i]});
        }
        const std::pair<int, std::vector<std::size_t>> families[] = {{1, {0, 1}}, {2, {2}}};
        for (const auto& [n, children] : families) {
            std::string name = std::string(n == 1 ? "Esther " : "Paul ") + kLastNames[n + 10];
            std::string id = account("parent", name, "parent" + std::to_string(n));
            profile(id, name, "parent");
            for (auto child : children)
                rows.insert("guardian_links", {{"school_id", school_id},
                                               {"parent_profile_id", id},
                                               {"student_id", student_ids[child]},
                                               {"relationship", n == 1 ? "Mother" : "Father"}});
        }

        // Attendance of the last school days.
        std::vector<Date> days;
        for (chr::sys_days d = chr::sys_days{t}; static_cast<int>(days.size()) < shape.attendance_days;
             d -= chr::days{1})
            if (is_weekday(Date{d})) days.push_back(Date{d});
        const char* statuses[] = {"present", "present", "present", "present", "present", "present", "present",
                                  "present", "present", "present", "present", "late",    "absent",  "excused"};
        for (const auto& day : days) {
            std::string date = iso_date(day);
            db::Value term = term_of(day);
            for (std::size_t i = 0; i < enrolled.size(); ++i) {
                const auto& [student, klass] = enrolled[i];
                std::size_t c = i / static_cast<std::size_t>(shape.students_per_class);
                rows.insert("attendance",
                            {{"school_id", school_id},
                             {"student_id", student},
                             {"class_id", klass},
                             {"date", date},
                             {"status", statuses[pick(14)]},
                             {"term_id", term},
                             {"marked_by", teacher_profiles[static_cast<std::size_t>(classes_of[c].second)]}});
            }
        }

        // Per-term marks out of 20 for every subject and assessment type.
        std::size_t last_term = shape.every_term ? terms.size() - 1 : current;
        for (std::size_t ti = shape.every_term ? 0 : current; ti <= last_term; ++ti)
            for (std::size_t i = 0; i < enrolled.size(); ++i) {
                int strength = 8 + pick(9);
                std::size_t c = i / static_cast<std::size_t>(shape.students_per_class);
                for (std::size_t s = 0; s < subject_ids.size(); ++s)
                    for (const auto& type : type_ids) {
                        double score = std::min(20.0, std::max(0.0, strength + pick(7) - 2 + (pick(2) ? 0.5 : 0.0)));
                        rows.insert("marks", {{"school_id", school_id},
                                              {"student_id", enrolled[i].first},
                                              {"class_id", enrolled[i].second},
                                              {"subject_id", subject_ids[s]},
                                              {"term_id", terms[ti].id},
                                              {"assessment_type_id", type},
                                              {"score", score},
                                              {"max_score", 20.0},
                                              {"recorded_by",
                                               teacher_profiles[static_cast<std::size_t>(classes_of[c].second)]}});
                    }
            }

        add_finance(db, store,
                    {school_id, admin_id, terms[current].id, iso_date(terms[current].start), iso_date(t), student_ids,
                     enrolled});

        rows.insert("announcements", {{"school_id", school_id},
                                      {"title", "Welcome to the new term"},
                                      {"body", "Classes resume on Monday at 7:30. Uniforms must be complete."},
                                      {"category", "general"},
                                      {"audience", "school"},
                                      {"created_by", admin_id},
                                      {"published_at", now}});
        rows.insert("announcements",
                    {{"school_id", school_id},
                     {"title", "Term fees"},
                     {"body", "Please settle the term's fees at the bursary before the mid-term break."},
                     {"category", "finance"},
                     {"audience", "role"},
                     {"target_role", "parent"},
                     {"created_by", admin_id},
                     {"published_at", now}});
        add_communication(db, now, school_id, admin_id, options.storage_dir);
        if (!options.large) add_assessment_term(db, now, school_id);
        if (!options.large) add_report_remarks(db, now, school_id);
        add_invites_and_duplicates(db, {school_id, admin_id, student_ids, teacher_ids});
        tx.commit();

        json list = json::array();
        for (const auto& a : accounts)
            list.push_back({{"role", a.role}, {"name", a.name}, {"email", a.email}, {"password", a.password}});
        return json{{"school", shape.school_name}, {"school_id", school_id}, {"created", true}, {"accounts", list}};
    });
}

}  // namespace talvo::demo
