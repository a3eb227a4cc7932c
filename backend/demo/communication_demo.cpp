/*
 * Fills a school with announcements, conversations, guardians and library files. It first looks up
 * a parent, their child's class and teacher, a second parent and three students, and returns
 * before writing anything if one of these is lacking. The ids found there become the senders,
 * recipients and links of the later rows. Ages are given in minutes and counted back from the
 * system clock, while guardians and storage objects carry the caller's timestamp. No transaction
 * is opened here, so rows written before an error are undone only if the caller holds one.
 */
#include "demo/communication_demo.h"

#include <sys/stat.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "crypto/random.h"
#include "demo/rows.h"

namespace talvo::demo {

namespace {

namespace chr = std::chrono;

// A backend timestamp `minutes` before now, so threads and lists have an order to show.
std::string minutes_ago(long minutes) {
    // Whole seconds are enough here, which is why the text below can end in a constant fraction of
    // six zeros and keep the stored width.
    auto t = chr::floor<chr::seconds>(chr::system_clock::now() - chr::minutes{minutes});
    auto day = chr::floor<chr::days>(t);
    chr::year_month_day ymd{day};
    chr::hh_mm_ss hms{t - day};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02ld:%02ld:%02ld.000000+00:00", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long>(hms.hours().count()), static_cast<long>(hms.minutes().count()),
                  static_cast<long>(hms.seconds().count()));
    return buf;
}

// Both are in minutes, the unit that minutes_ago takes.
constexpr long kHour = 60, kDay = 24 * 60;

// Empty text is stored as null, so a guardian without an e-mail has no value instead of a blank
// one. The pointer is read at once and must not be null.
db::Value or_null(const char* v) { return *v ? db::Value{std::string(v)} : db::Value{}; }

// Adds the school to each row it inserts, so callers leave school_id out of their values. It keeps
// a reference to the database and must not outlive it.
class Writer {
public:
    Writer(db::Database& db, std::string school_id) : db_(db), school_(std::move(school_id)) {}

    std::string insert(const std::string& table, Fields values, const std::string& at) {
        values.insert(values.begin(), {"school_id", school_});
        return add_row(db_, table, std::move(values), at);
    }

private:
    db::Database& db_;
    std::string school_;
};

}  // namespace

void add_communication(db::Database& db, const std::string& now, const std::string& school_id,
                       const std::string& admin_id, const std::filesystem::path& storage_dir) {
    Writer w(db, school_id);

    // The first parent's first child, their class and its homeroom teacher's login.
    auto family = db.query(
        "SELECT g.parent_profile_id, c.id, c.name, t.profile_id, s.first_name FROM guardian_links g "
        "JOIN students s ON s.id = g.student_id JOIN enrollments e ON e.student_id = s.id "
        "JOIN classes c ON c.id = e.class_id JOIN teachers t ON t.id = c.teacher_id "
        "WHERE g.school_id = ?1 AND t.profile_id IS NOT NULL ORDER BY g.created_at, g.rowid LIMIT 1",
        {school_id});
    auto parents =
        db.query("SELECT id FROM profiles WHERE school_id = ?1 AND role = 'parent' ORDER BY email", {school_id});
    auto students =
        db.query("SELECT id, first_name || ' ' || last_name FROM students WHERE school_id = ?1 ORDER BY rowid LIMIT 3",
                 {school_id});
    // The code below reads parents[1] and students[0] to students[2] without further checks. The
    // family is empty too when no linked child is enrolled in a class whose teacher has a login,
    // because the inner joins drop such rows.
    if (family.empty() || parents.size() < 2 || students.size() < 3) return;
    const std::string parent_id = db::as_text(family[0][0]), class_id = db::as_text(family[0][1]),
                      class_name = db::as_text(family[0][2]);
    const std::string teacher_id = db::as_text(family[0][3]), child = db::as_text(family[0][4]);
    const std::string other_parent_id = db::as_text(parents[1][0]);

    // Announcements for each audience besides the school-wide and parents' ones.
    auto notice = [&](const char* title, const std::string& body, const char* category, const char* audience,
                      db::Value klass, db::Value role, long ago) {
        w.insert("announcements",
                 {{"title", title},
                  {"body", body},
                  {"category", category},
                  {"audience", audience},
                  {"class_id", klass},
                  {"target_role", role},
                  {"created_by", admin_id},
                  {"published_at", minutes_ago(ago)}},
                 minutes_ago(ago));
    };
    // The audience decides which target is filled: "class" sets class_id, "role" sets target_role,
    // and "school" leaves both null.
    notice("Science fair",
           class_name + " presents its projects in the hall on Friday.\nParents are welcome from 14:00.", "event",
           "class", class_id, db::Value{}, 2 * kDay);
    notice("Staff meeting", "Thursday at 15:30 in the library: end-of-term reports.", "academic", "role", db::Value{},
           std::string("admin"), 3 * kDay);
    notice("Library hours", "The library is open to students until 17:00 during the exams.", "general", "role",
           db::Value{}, std::string("student"), 5 * kDay);
    notice("Water cut on Monday", "There will be no running water on Monday morning. Please bring a bottle.", "urgent",
           "school", db::Value{}, db::Value{}, 9 * kDay);

    // Conversations: a parent and their child's teacher, another parent and the office, the school and support.
    auto message = [&](const std::string& from, db::Value to, db::Value thread, const std::string& body, long ago,
                       bool read) {
        // A read message is marked as read one minute after it was sent: sent 2880 minutes ago,
        // read 2879 minutes ago. The age must therefore be at least 1, or the reading would lie in
        // the future.
        w.insert("messages",
                 {{"sender_id", from},
                  {"recipient_id", to},
                  {"thread_type", thread},
                  {"body", body},
                  {"read_at", read ? db::Value{minutes_ago(ago - 1)} : db::Value{}}},
                 minutes_ago(ago));
    };
    // A direct message has a null thread type and names its recipient.
    const db::Value direct{};
    message(parent_id, teacher_id, direct, "Good morning, how is " + child + " doing in class this term?", 2 * kDay,
            true);
    // Ages shrink from one message to the next within a conversation, so a reply sorts after what
    // it answers; this one comes an hour after the question.
    message(teacher_id, parent_id, direct,
            child + " is doing well and takes part in every lesson.\nThe homework could be neater.", 2 * kDay - kHour,
            true);
    message(parent_id, teacher_id, direct, "Thank you, we will look at the homework together.", 3 * kHour, false);
    // In the office thread the parent writes without a recipient, while the school's answer names
    // the parent.
    const db::Value office{std::string("admin_parent")};
    message(other_parent_id, db::Value{}, office, "Hello, could I get a copy of last term's report card?", kDay, true);
    message(admin_id, other_parent_id, office, "Of course, it will be ready at the office on Wednesday.", kDay - kHour,
            false);
    message(other_parent_id, db::Value{}, office, "Thank you very much.", 2 * kHour, false);
    const db::Value support{std::string("talvo_support")};
    // A fresh id on each run, for which no profile is inserted here. Neither side of the support
    // thread names a recipient, so only the sender tells them apart.
    const std::string staff_id = crypto::random_uuid();  // the platform's staff member answering
    message(admin_id, db::Value{}, support, "Hello, how do we add a fourth term to the academic year?", 4 * kDay, true);
    message(staff_id, db::Value{}, support, "Hello! Open Settings, then Academic years & terms, and use Add term.",
            4 * kDay - kHour, false);

    // Guardians kept by the office, with their links to students.
    const char* guardians[][3] = {{"Marie Ngono", "marie.ngono@example.org", "+237 670 000 001"},
                                  {"Joseph Kamga", "", "+237 670 000 002"},
                                  {"Aunt Rose Diallo", "", ""}};
    // Matched by position with the guardians above and the three students read earlier, so
    // guardian 0 is the mother of student 0. The loop's fixed count of 3 must follow any change in
    // length.
    const char* relationships[] = {"Mother", "Father", "Aunt"};
    for (std::size_t i = 0; i < 3; ++i) {
        // The guardian goes in first because the link needs the id this returns.
        std::string g = w.insert("guardians",
                                 {{"full_name", std::string(guardians[i][0])},
                                  {"email", or_null(guardians[i][1])},
                                  {"phone", or_null(guardians[i][2])}},
                                 now);
        w.insert("student_guardians",
                 {{"student_id", students[i][0]}, {"guardian_id", g}, {"relationship", relationships[i]}}, now);
    }

    // Library files, stored as the storage service stores objects: a row per object, a file per id.
    struct File {
        // Subject, grade and description may be empty and are then stored as null.
        const char *title, *subject, *grade, *description, *name, *type, *body;
    };
    const File files[] = {
        {"Fractions worksheet", "Mathematics", "Form 1", "Twenty exercises on adding and comparing fractions.",
         "Fractions_worksheet.txt", "text/plain",
         "Fractions worksheet\n\n1. 1/2 + 1/4 = ?\n2. 2/3 + 1/6 = ?\n3. Which is larger: 3/5 or 5/8?\n"},
        {"Reading list", "English", "", "Novels and plays for the holidays.", "Reading_list.csv", "text/csv",
         "Title,Author\nThings Fall Apart,Chinua Achebe\nUne si longue lettre,Mariama Ba\n"},
        {"School rules", "", "", "", "School_rules.txt", "text/plain",
         "School rules\n\nBe on time. Respect everyone. Look after the school's property.\n"},
    };
    std::filesystem::path dir = storage_dir / "library-files";
    std::filesystem::create_directories(dir);
    // The three files are dated six, four and two days back, so the list shows the last one as the
    // newest.
    long ago = 6 * kDay;
    for (const auto& f : files) {
        std::string object_id = crypto::random_uuid();
        // This path goes into both the storage object's name and the resource's file_url, and is
        // what ties the two rows together. Its number is the file's back-dated time in
        // milliseconds. On disk the file is named by the object id alone, so the path creates no
        // folders there.
        std::string path = school_id + "/" +
                           std::to_string(chr::duration_cast<chr::milliseconds>(
                                              chr::system_clock::now().time_since_epoch() - chr::minutes{ago})
                                              .count()) +
                           "-" + f.name;
        std::string file = (dir / object_id).string();
        {
            // The block ends the stream's life, so the body is flushed and the file closed before
            // its mode is set and its row is written. A file that cannot be opened throws here,
            // before any row refers to it.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << f.body;
            if (!out) throw std::runtime_error("cannot write " + file);
        }
        ::chmod(file.c_str(), 0600);
        // Written directly instead of through the Writer, which would add a school_id; here the
        // school appears only as the start of the object's name. The size is the body's length in
        // bytes.
        db.query(
            "INSERT INTO storage_objects (id, bucket, name, owner, content_type, size, created_at, updated_at) "
            "VALUES (?1, 'library-files', ?2, ?3, ?4, ?5, ?6, ?6)",
            {object_id, path, admin_id, std::string(f.type), static_cast<std::int64_t>(std::string(f.body).size()),
             now});
        std::string name = f.name;
        // The file type is what follows the last dot: "Reading_list.csv" gives "csv". A name
        // without a dot would give the whole name, since the position not found plus one wraps to
        // 0.
        w.insert("library_resources",
                 {{"title", std::string(f.title)},
                  {"description", or_null(f.description)},
                  {"subject", or_null(f.subject)},
                  {"grade_level", or_null(f.grade)},
                  {"file_url", path},
                  {"file_type", name.substr(name.find_last_of('.') + 1)},
                  {"uploaded_by", admin_id}},
                 minutes_ago(ago));
        ago -= 2 * kDay;
    }
}

}  // namespace talvo::demo
