/*
 * Builds one of two fixed sample schools in the database, or renews the passwords of one built
 * earlier. The demo_schools table remembers one school per kind, and that row decides which path
 * runs. A new school comes from a builder whose steps pass ids to each other through its vectors,
 * so students, classes, terms and teachers are later found by position. Everything but the
 * creation of that table happens in one transaction, committed at the end. Passwords leave in
 * clear only in the returned JSON; the database gets their hashes.
 */
#include "demo/demo_school.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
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
#include "demo/rows.h"
#include "demo/students_demo.h"

namespace talvo::demo {

using json = nlohmann::json;
namespace chr = std::chrono;

namespace {

// Sizes and labels of one kind of school. The steps index into what these counts produce:
// add_family_logins takes students 0 to 2, so a shape needs at least three students, and at least
// six teachers if the six subjects of a class are to have different teachers.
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

// 4 classes of 10 give 40 students here, and 40 classes of 50 give 2,000 in the large one. Kind
// and domain differ between the two, so both schools can exist side by side without their login
// emails colliding.
const Shape kRegular = {"regular", "Lumenfold Demonstration School", "demo.lumenfold.example", 4, 10, 6, 5, false};
const Shape kLarge = {"large", "Lumenfold Benchmark Academy", "bench.lumenfold.example", 40, 50, 40, 180, true};

// 30 first names, and 28 last names below. The index formulas in add_staff_and_subjects and
// add_students use 30 and 28 as literal moduli, so change both together.
constexpr const char* kFirstNames[] = {
    "Amara", "Kwame",    "Fatou",  "Jean",    "Aïcha",  "Samuel", "Chloé",  "Ibrahim", "Grace", "Paul",
    "Nadia", "Emmanuel", "Mariam", "Olivier", "Esther", "Moussa", "Claire", "Daniel",  "Awa",   "Théo",
    "Ruth",  "Yannick",  "Sarah",  "Boris",   "Linda",  "Eric",   "Joy",    "Hugo",    "Mercy", "Ali"};
constexpr const char* kLastNames[] = {"Mbarga",  "Nkemelu", "Diallo", "Tchoumi", "Okafor",   "Ngono",  "Fofana",
                                      "Essomba", "Mensah",  "Kamga",  "Traoré",  "Abena",    "Nguema", "Owusu",
                                      "Ekwueme", "Bello",   "Fotso",  "Sow",     "Atangana", "Adjei",  "Moukouri",
                                      "Camara",  "Eto'o",   "Ndiaye", "Biya",    "Asante",   "Kone",   "Tabi"};
// Name, code and coefficient. The coefficient is kept as text so that one array type holds all
// three; std::stod turns it into a number where it is stored.
constexpr const char* kSubjects[][3] = {{"Mathematics", "MATH", "4"}, {"English", "ENG", "3"},
                                        {"French", "FRE", "3"},       {"Science", "SCI", "3"},
                                        {"History", "HIS", "2"},      {"Geography", "GEO", "2"}};

using Date = chr::year_month_day;

// Gives dates as zero-padded text such as 2026-03-09, so that text order is also date order.
std::string iso_date(const Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return buf;
}

// The day is taken in UTC, so around midnight it can differ from the local date.
Date today() { return Date{chr::floor<chr::days>(chr::system_clock::now())}; }

// c_encoding counts from Sunday as 0 to Saturday as 6. Only weekends are left out; holidays count
// as school days.
bool is_weekday(const Date& d) {
    auto wd = chr::weekday{chr::sys_days{d}}.c_encoding();
    return wd != 0 && wd != 6;
}

struct Term {
    std::string id, name;
    Date start, end;
};

// Draws from the crypto generator and not from the builder's seeded one, so passwords differ on
// each run and leave the seeded sequence untouched.
std::string generated_password() {
    return crypto::random_code(4) + "-" + crypto::random_code(4) + "-" + crypto::random_code(4);
}

// Holds the clear password until accounts() reports it, since it can't be recovered from the
// stored hash.
struct Account {
    std::string role, name, email, password, id;
};

// The accounts of an existing demonstration school get their passwords again.
json refresh_accounts(db::Database& db, const Shape& shape, const std::string& school_id, const Options& options) {
    json accounts = json::array();
    // Accounts are chosen by school and by the email domain of the shape, so one that now has an
    // address on another domain keeps its password and isn't listed. The coalesce turns a missing
    // name into empty text, because std::get<std::string> would throw on a null.
    for (const auto& row : db.query("SELECT p.id, p.role, coalesce(p.full_name, ''), p.email FROM profiles p WHERE "
                                    "p.school_id = ?1 AND p.email LIKE ?2 ORDER BY p.email",
                                    {school_id, std::string("%@") + shape.domain})) {
        // Without a password in the options each account gets a new one on every call, and the
        // previous one stops matching its hash.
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

// Both paths of create_school answer through here, so callers get the same fields either way and
// tell them apart by `created`.
json school_summary(const Shape& shape, const std::string& school_id, bool created, json accounts) {
    return json{{"school", shape.school_name},
                {"school_id", school_id},
                {"created", created},
                {"accounts", std::move(accounts)}};
}

// Builds a new demonstration school, one kind of record per step. The steps run in a fixed order:
// later ones read what earlier ones made, and the seeded generator must be drawn from in the same
// order every time for the school to come out the same.
class SchoolBuilder {
public:
    // Shape and options are kept as references and must outlive the builder. The time and the day
    // are read once here, so a build that runs past midnight still works with one date.
    SchoolBuilder(db::Database& db, db::Store& store, const Shape& shape, const Options& options)
        : db_(db),
          store_(store),
          shape_(shape),
          options_(options),
          random_(options.large ? 2026 : 7),
          now_(store.now()),
          today_(today()) {}

    const std::string& school_id() const { return school_id_; }
    const std::string& admin_id() const { return admin_id_; }

    // The school, finished with its profile so the administrator lands on the dashboard.
    void add_school() {
        // The id is set before anything else because add_login and the later steps write
        // school_id_ into their rows. The months 9 and 7 in the row below match the 1 September to
        // 31 July year that add_calendar makes.
        school_id_ = crypto::random_uuid();
        db_.query(
            "INSERT INTO schools (id, name, founded_year, school_type, ownership, motto, address, city, region, country, "
            "phone, email, principal_name, language_of_instruction, grading_scale, academic_year_start_month, "
            "academic_year_end_month, brand_primary, brand_accent, onboarding_step, onboarding_completed_at, created_at, "
            "updated_at) VALUES (?1, ?2, 1998, 'secondary', 'private', 'Learning lights the way', '12 Avenue des Écoles', "
            "'Yaoundé', 'Centre', 'Cameroon', '+237 222 000 000', ?3, 'Dr Grace Mensah', 'bilingual', '20', 9, 7, "
            "'#1e3a8a', '#d4a017', 6, ?4, ?4, ?4)",
            {school_id_, std::string(shape_.school_name), std::string("office@") + shape_.domain, now_});
        // A row of this kind may remain from a school that is no longer in `schools`; the upsert
        // then points it at the new school instead of failing on the primary key.
        db_.query(
            "INSERT INTO demo_schools (kind, school_id) VALUES (?1, ?2) ON CONFLICT (kind) DO UPDATE SET school_id = ?2",
            {std::string(shape_.kind), school_id_});
        admin_id_ = add_login("admin", "Grace Mensah", "admin");
    }

    // The current academic year and its three terms.
    void add_calendar() {
        const Date& t = today_;
        // A school year starts in September, so earlier months belong to the year begun the autumn
        // before. 10 March 2026 gives 2025, the name 2025/2026 and a year from 1 September 2025 to
        // 31 July 2026.
        int start_year = static_cast<int>(t.year()) - (static_cast<unsigned>(t.month()) >= 9 ? 0 : 1);
        chr::year y0{start_year}, y1{start_year + 1};
        std::string year_id =
            insert("academic_years", {{"school_id", school_id_},
                                      {"name", std::to_string(start_year) + "/" + std::to_string(start_year + 1)},
                                      {"start_date", iso_date(y0 / 9 / 1)},
                                      {"end_date", iso_date(y1 / 7 / 31)},
                                      {"is_current", std::int64_t{1}}});
        // The slashes build calendar dates and don't divide. The ids stay empty until the rows are
        // inserted below, and the gaps between terms are holidays that belong to no term.
        terms_ = {{"", "First term", y0 / 9 / 1, y0 / 12 / 15},
                  {"", "Second term", y1 / 1 / 5, y1 / 3 / 31},
                  {"", "Third term", y1 / 4 / 15, y1 / 7 / 31}};
        // Keeps the last term that has started, so one is current even in a holiday: 2 January
        // still gives the first term, and August the third. It has to be settled before the terms
        // are inserted, since each row stores is_current.
        for (std::size_t i = 0; i < terms_.size(); ++i)
            if (chr::sys_days{terms_[i].start} <= chr::sys_days{t}) current_ = i;
        for (std::size_t i = 0; i < terms_.size(); ++i)
            terms_[i].id = insert("terms", {{"school_id", school_id_},
                                            {"academic_year_id", year_id},
                                            {"name", terms_[i].name},
                                            {"start_date", iso_date(terms_[i].start)},
                                            {"end_date", iso_date(terms_[i].end)},
                                            {"is_current", std::int64_t{i == current_ ? 1 : 0}}});
    }

    // Assessment types and the grade bands of a mark out of 20.
    void add_grading() {
        // The two weights add up to 100. add_marks later writes one mark per subject for each of
        // these types.
        type_ids_ = {insert("assessment_types",
                            {{"school_id", school_id_}, {"name", "Continuous assessment"}, {"weight", 40.0}}),
                     insert("assessment_types", {{"school_id", school_id_}, {"name", "Exam"}, {"weight", 60.0}})};
        const std::pair<const char*, double> bands[] = {{"A", 16}, {"B", 14}, {"C", 12}, {"D", 10}, {"E", 0}};
        const char* remarks[] = {"Excellent", "Very good", "Good", "Fair", "Needs improvement"};
        // Each band's upper limit is the lower limit of the one before, starting from 20: A is 16
        // to 20, B 14 to 16, and so on down to E from 0. Neighbouring bands share their limit, so
        // the array must stay in descending order.
        double top = 20;
        for (std::size_t i = 0; i < 5; ++i) {
            insert("grade_bands", {{"school_id", school_id_},
                                   {"grade", bands[i].first},
                                   {"min_score", bands[i].second},
                                   {"max_score", top},
                                   {"remark", remarks[i]}});
            top = bands[i].second;
        }
    }

    // Teachers, the first four with logins, and the subjects they teach.
    void add_staff_and_subjects() {
        for (int i = 0; i < shape_.teachers; ++i) {
            // 7 has no common factor with 30, so the first names don't repeat within 30 teachers.
            // Teacher 0 takes entries 3 and 1, Jean Nkemelu.
            std::string name = std::string(kFirstNames[(i * 7 + 3) % 30]) + " " + kLastNames[(i * 5 + 1) % 28];
            db::Value login;
            if (i < 4) login = add_login("teacher", name, "teacher" + std::to_string(i + 1));
            // A teacher without a login is stored with a null profile_id, but the administrator's
            // id stands in here, so that registers and marks always have an account to name. The
            // vector stays parallel to teacher_ids_.
            teacher_profiles_.push_back(std::holds_alternative<std::string>(login) ? std::get<std::string>(login)
                                                                                   : admin_id_);
            teacher_ids_.push_back(insert("teachers", {{"school_id", school_id_},
                                                       {"full_name", name},
                                                       {"email", "staff" + std::to_string(i + 1) + "@" + shape_.domain},
                                                       {"subject", kSubjects[i % 6][0]},
                                                       {"profile_id", login}}));
        }
        for (const auto& s : kSubjects)
            subject_ids_.push_back(
                insert("subjects",
                       {{"school_id", school_id_}, {"name", s[0]}, {"code", s[1]}, {"coefficient", std::stod(s[2])}}));
    }

    // Classes with their subjects and students, then the week's timetable.
    void add_classes() {
        std::vector<TimetableClass> timetable_classes;
        for (int c = 0; c < shape_.classes; ++c) {
            // Two classes share a form: class 0 is Form 1A, class 1 is Form 1B and class 2 is Form
            // 2A. The students' grade_level uses the same c / 2 + 1.
            std::string name = "Form " + std::to_string(c / 2 + 1) + static_cast<char>('A' + c % 2);
            int homeroom = c % shape_.teachers;
            std::string room = "Room " + std::to_string(101 + c);
            std::string class_id = insert(
                "classes",
                {{"school_id", school_id_}, {"name", name}, {"room", room}, {"teacher_id", teacher_ids_[homeroom]}});
            homerooms_.push_back(homeroom);
            // The reference is valid only until the next emplace_back may move the vector's
            // elements, so it is used within this pass alone.
            TimetableClass& timetable = timetable_classes.emplace_back(TimetableClass{class_id, room, {}});
            for (std::size_t s = 0; s < subject_ids_.size(); ++s) {
                // Shifting by the class number spreads the work: with 6 teachers, subject 4 of
                // class 3 goes to teacher (3 + 4) % 6 = 1. The timetable entry gets the same
                // teacher as the class_subjects row.
                int teacher = static_cast<int>((c + s) % shape_.teachers);
                insert("class_subjects", {{"school_id", school_id_},
                                          {"class_id", class_id},
                                          {"subject_id", subject_ids_[s]},
                                          {"teacher_id", teacher_ids_[teacher]},
                                          {"coefficient", std::stod(kSubjects[s][2])}});
                timetable.subjects.emplace_back(subject_ids_[s], teacher_ids_[teacher]);
            }
            add_students(c, class_id);
        }
        // Runs after the loop, so the timetable is made with all classes known at once, for the
        // current term only.
        insert_week_timetable([&](const std::string& table, Fields values) { return insert(table, std::move(values)); },
                              school_id_, terms_[current_].id, timetable_classes);
    }

    // Family logins: two students with their own accounts, two parents linked to three children.
    void add_family_logins() {
        for (std::size_t i = 0; i < 2; ++i) {
            // Logins go to the first two students of the first class, under the names already on
            // their records. add_login appends to accounts_, so back() below is the account just
            // made, and its email is copied to the student.
            auto r = db_.query("SELECT first_name || ' ' || last_name FROM students WHERE id = ?1", {student_ids_[i]});
            std::string name = std::get<std::string>(r[0][0]);
            std::string id = add_login("student", name, "student" + std::to_string(i + 1));
            db_.query("UPDATE students SET profile_id = ?1, email = ?2 WHERE id = ?3",
                      {id, accounts_.back().email, student_ids_[i]});
        }
        // Parent 1 is linked to students 0 and 1, who also have logins of their own, and parent 2
        // to student 2. The numbers are positions in student_ids_, so add_classes must have run.
        const std::pair<int, std::vector<std::size_t>> families[] = {{1, {0, 1}}, {2, {2}}};
        for (const auto& [n, children] : families) {
            std::string name = std::string(n == 1 ? "Esther " : "Paul ") + kLastNames[n + 10];
            std::string id = add_login("parent", name, "parent" + std::to_string(n));
            for (auto child : children)
                insert("guardian_links", {{"school_id", school_id_},
                                          {"parent_profile_id", id},
                                          {"student_id", student_ids_[child]},
                                          {"relationship", n == 1 ? "Mother" : "Father"}});
        }
    }

    // Attendance of the last school days.
    void add_attendance() {
        std::vector<Date> days;
        // Walks back from today and stops once enough weekdays are found. If today is a Monday and
        // five days are wanted, it takes Monday, then Friday back to Tuesday of the week before.
        for (chr::sys_days d = chr::sys_days{today_}; static_cast<int>(days.size()) < shape_.attendance_days;
             d -= chr::days{1})
            if (is_weekday(Date{d})) days.push_back(Date{d});
        // One entry is drawn at random, so repeated entries act as weights: 11 of 14 are present,
        // about 79 percent, and the other three statuses get one in 14 each. The 14 in pick must
        // match the length.
        const char* statuses[] = {"present", "present", "present", "present", "present", "present", "present",
                                  "present", "present", "present", "present", "late",    "absent",  "excused"};
        for (const auto& day : days) {
            std::string date = iso_date(day);
            // Null for a day between terms or before the school year, which a long run of days can
            // reach; the attendance row is still written.
            db::Value term = term_of(day);
            for (std::size_t i = 0; i < enrolled_.size(); ++i)
                insert("attendance", {{"school_id", school_id_},
                                      {"student_id", enrolled_[i].first},
                                      {"class_id", enrolled_[i].second},
                                      {"date", date},
                                      {"status", statuses[pick(14)]},
                                      {"term_id", term},
                                      {"marked_by", homeroom_profile(i)}});
        }
    }

    // Per-term marks out of 20 for every subject and assessment type.
    void add_marks() {
        // Without every_term both bounds are the current term and the loop runs once. With it,
        // terms that haven't begun yet get marks as well.
        std::size_t last_term = shape_.every_term ? terms_.size() - 1 : current_;
        for (std::size_t ti = shape_.every_term ? 0 : current_; ti <= last_term; ++ti)
            for (std::size_t i = 0; i < enrolled_.size(); ++i) {
                // Drawn once per student and term, from 8 to 16, so that a student's marks stay
                // close together across subjects instead of being pure noise.
                int strength = 8 + pick(9);
                for (const auto& subject : subject_ids_)
                    for (const auto& type : type_ids_) {
                        // Adds -2 to 4 and perhaps half a mark to the strength. 16 + 6 - 2 + 0.5 =
                        // 20.5 is cut to 20, while the lowest result is 8 - 2 = 6, so the lower
                        // limit isn't reached with these numbers.
                        double score = std::min(20.0, std::max(0.0, strength + pick(7) - 2 + (pick(2) ? 0.5 : 0.0)));
                        insert("marks", {{"school_id", school_id_},
                                         {"student_id", enrolled_[i].first},
                                         {"class_id", enrolled_[i].second},
                                         {"subject_id", subject},
                                         {"term_id", terms_[ti].id},
                                         {"assessment_type_id", type},
                                         {"score", score},
                                         {"max_score", 20.0},
                                         {"recorded_by", homeroom_profile(i)}});
                    }
            }
    }

    // Fees, announcements, conversations, the library, a term of registers and gradebook marks,
    // report remarks, invites and a duplicate record: what the other pages show.
    void add_school_life() {
        // Finance relies on the order of student_ids_, since it picks discounts and payments by
        // position, and takes the class of the first enrolment as the one that owes the
        // examination fee.
        add_finance(db_, store_,
                    {school_id_, admin_id_, terms_[current_].id, iso_date(terms_[current_].start), iso_date(today_),
                     student_ids_, enrolled_});
        insert("announcements", {{"school_id", school_id_},
                                 {"title", "Welcome to the new term"},
                                 {"body", "Classes resume on Monday at 7:30. Uniforms must be complete."},
                                 {"category", "general"},
                                 {"audience", "school"},
                                 {"created_by", admin_id_},
                                 {"published_at", now_}});
        insert("announcements", {{"school_id", school_id_},
                                 {"title", "Term fees"},
                                 {"body", "Please settle the term's fees at the bursary before the mid-term break."},
                                 {"category", "finance"},
                                 {"audience", "role"},
                                 {"target_role", "parent"},
                                 {"created_by", admin_id_},
                                 {"published_at", now_}});
        add_communication(db_, now_, school_id_, admin_id_, options_.storage_dir);
        if (!options_.large) add_assessment_term(db_, now_, school_id_);
        if (!options_.large) add_report_remarks(db_, now_, school_id_);
        add_invites_and_duplicates(db_, {school_id_, admin_id_, student_ids_, teacher_ids_});
    }

    json accounts() const {
        json list = json::array();
        for (const auto& a : accounts_)
            list.push_back({{"role", a.role}, {"name", a.name}, {"email", a.email}, {"password", a.password}});
        return list;
    }

private:
    std::string insert(const std::string& table, Fields values) {
        return add_row(db_, table, std::move(values), store_.now());
    }

    // Gives 0 to n - 1 and advances the generator by one draw; n must be above zero. An added or
    // removed call changes every later draw.
    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    // An account with its profile in the school; returns the account's id.
    std::string add_login(const std::string& role, const std::string& name, const std::string& local) {
        // Needs school_id_ to be set, as the profile below stores it.
        Account a{role, name, local + "@" + shape_.domain, options_.password.value_or(generated_password()),
                  crypto::random_uuid()};
        // The email is looked up among all accounts, not just this school's. On a clash the
        // exception leaves create_school before its commit.
        if (!db_.query("SELECT 1 FROM auth_users WHERE email = ?1", {a.email}).empty())
            throw std::runtime_error("an account " + a.email + " exists already outside the demonstration school");
        db_.query(
            "INSERT INTO auth_users (id, email, password_hash, user_metadata, email_confirmed_at, created_at, updated_at) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?5)",
            {a.id, a.email, auth::hash_password(a.password), json{{"full_name", name}}.dump(), now_});
        db_.query(
            "INSERT INTO profiles (id, full_name, email, role, school_id, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)",
            {a.id, name, a.email, role, school_id_, now_});
        accounts_.push_back(a);
        return a.id;
    }

    void add_students(int c, const std::string& class_id) {
        for (int k = 0; k < shape_.students_per_class; ++k) {
            // Numbers students across the whole school. With 10 per class, student 2 of class 1 is
            // 12, which gives first name (132 + 1) % 30 = 13 and last name (84 + 2) % 28 = 2:
            // Olivier Diallo. The number also ends the guardian's phone, and 22, 45 and so on are
            // inactive but still enrolled.
            int n = c * shape_.students_per_class + k;
            std::string first = kFirstNames[(n * 11 + c) % 30], last = kLastNames[(n * 7 + k) % 28];
            std::string id = insert("students", {{"school_id", school_id_},
                                                 {"first_name", first},
                                                 {"last_name", last},
                                                 {"grade_level", "Form " + std::to_string(c / 2 + 1)},
                                                 {"status", n % 23 == 22 ? "inactive" : "active"},
                                                 {"guardian_name", std::string("Parent of ") + first},
                                                 {"guardian_phone", "+237 6" + std::to_string(70000000 + n)},
                                                 {"verification_code", crypto::random_code(16)}});
            student_ids_.push_back(id);
            // Must stay one entry per student in class order, because homeroom_profile works out
            // the class from the position alone.
            enrolled_.emplace_back(id, class_id);
            insert("enrollments", {{"school_id", school_id_}, {"student_id", id}, {"class_id", class_id}});
        }
    }

    // Both end days belong to the term. A date outside every term gives a null value.
    db::Value term_of(const Date& d) const {
        for (const auto& term : terms_)
            if (chr::sys_days{term.start} <= chr::sys_days{d} && chr::sys_days{d} <= chr::sys_days{term.end})
                return term.id;
        return {};
    }

    // The login that marks the registers of the `i`th enrolment's class: its homeroom teacher's.
    const std::string& homeroom_profile(std::size_t i) const {
        // Holds because each class adds exactly students_per_class entries. With 10 per class,
        // enrolment 23 falls in class 2, whose homeroom teacher is number 2.
        std::size_t c = i / static_cast<std::size_t>(shape_.students_per_class);
        return teacher_profiles_[static_cast<std::size_t>(homerooms_[c])];
    }

    db::Database& db_;
    db::Store& store_;
    const Shape& shape_;
    const Options& options_;
    std::mt19937 random_;  // seeded: the same school every time
    // Shared by the school, the logins and the announcements; rows made through insert() ask the
    // store for the time again.
    std::string now_;
    Date today_;
    std::string school_id_, admin_id_;
    std::vector<Account> accounts_;
    std::vector<Term> terms_;
    std::size_t current_ = 0;  // the term holding today
    std::vector<std::string> type_ids_, teacher_ids_, teacher_profiles_, subject_ids_, student_ids_;
    std::vector<int> homerooms_;                                 // per class, its homeroom teacher's index
    std::vector<std::pair<std::string, std::string>> enrolled_;  // student, class
};

}  // namespace

json create_school(db::Store& store, const Options& options) {
    const Shape& shape = options.large ? kLarge : kRegular;
    return store.write([&](db::Database& db) {
        // Created outside the transaction, so the table stays even when the build fails.
        db.exec("CREATE TABLE IF NOT EXISTS demo_schools (kind TEXT PRIMARY KEY, school_id TEXT NOT NULL)");
        db::Transaction tx(db);
        // The join ignores a remembered school whose `schools` row is gone, so a new one is built
        // in that case.
        auto existing =
            db.query("SELECT d.school_id FROM demo_schools d JOIN schools s ON s.id = d.school_id WHERE d.kind = ?1",
                     {std::string(shape.kind)});
        if (!existing.empty()) {
            std::string school_id = std::get<std::string>(existing[0][0]);
            json accounts = refresh_accounts(db, shape, school_id, options);
            tx.commit();
            return school_summary(shape, school_id, false, std::move(accounts));
        }

        SchoolBuilder school(db, store, shape, options);
        school.add_school();
        // Needs the administrator's id, which exists only after add_school, so that step's own
        // rows fall outside this scope.
        audit::ActorScope actor(db, school.admin_id());
        school.add_calendar();
        school.add_grading();
        school.add_staff_and_subjects();
        school.add_classes();
        school.add_family_logins();
        school.add_attendance();
        school.add_marks();
        school.add_school_life();
        tx.commit();
        return school_summary(shape, school.school_id(), true, school.accounts());
    });
}

}  // namespace talvo::demo
