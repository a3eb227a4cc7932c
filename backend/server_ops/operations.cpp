/*
 * Carries out the named operations a client can call: leads, contact messages, page views, school
 * registration, and invite previews, sign-ups and redemption. The constructor files each handler
 * under the hash of its name, and find looks it up by that id. A handler reads its JSON fields,
 * checks them, and only then enters store_.write; refusals leave as OperationError, save that
 * submit_lead answers with ok false. Registration, sign-up and redemption wrap their statements in
 * a transaction and commit last, so that their rows belong together.
 */
#include "server_ops/operations.h"
#include "text/text.h"

#include <sodium.h>

#include <algorithm>

#include "audit/audit_trail.h"
#include "auth/passwords.h"
#include "crypto/random.h"
#include "schools/school_rules.h"

namespace talvo::server_ops {

using json = nlohmann::json;
using invites::Kind;

namespace {

// A text argument; `required` refuses a missing or non-text value.
std::string text_arg(const json& data, const char* name, bool required = true) {
    // A value of another type is treated like a missing one. With `required` false both give empty
    // text, which the caller must then test.
    if (data.is_object() && data.contains(name) && data[name].is_string()) return data[name].get<std::string>();
    if (required) throw OperationError(std::string("The field ") + name + " is missing");
    return {};
}

// Keeps "not sent" (nullopt) apart from "sent empty"; or_null stores the first as null and the
// second as empty text.
std::optional<std::string> optional_text(const json& data, const char* name) {
    if (!data.is_object() || !data.contains(name) || !data[name].is_string()) return std::nullopt;
    return data[name].get<std::string>();
}

db::Value or_null(const std::optional<std::string>& s) { return s ? db::Value{*s} : db::Value{}; }

using text::lower;
using text::plausible_email;
using text::trim;

// Anonymous fields are bounded so a caller cannot fill the database or the logs.
constexpr std::size_t kMaxCode = 64;
// This and the other size limits count bytes, so a name in a non-Latin script reaches them with
// fewer characters.
constexpr std::size_t kMaxName = 120;

// A confirmed login that can sign in at once: the invite stands in for the e-mail check.
std::string create_account(db::Database& db, const std::string& email, const std::string& password_hash,
                           const json& metadata, const std::string& now) {
    // The address is compared exactly as given, so the caller must pass it in lower case, as
    // signup does. The check and the insert must stay inside one store_.write.
    if (!db.query("SELECT 1 FROM auth_users WHERE email = ?1", {email}).empty())
        throw OperationError("A user with this email address has already been registered");
    std::string id = crypto::random_uuid();
    // ?5 is bound once and fills three columns, so the confirmation, creation and update times are
    // equal.
    db.query(
        "INSERT INTO auth_users (id, email, password_hash, user_metadata, email_confirmed_at, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?5)",
        {id, email, password_hash, metadata.dump(), now});
    return id;
}

// The profile takes the login's own id. An empty name is stored as null.
void insert_profile(db::Database& db, const std::string& id, const std::string& full_name, const std::string& email,
                    const std::string& role, const std::string& school_id, const std::string& now) {
    db.query(
        "INSERT INTO profiles (id, full_name, email, role, school_id, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)",
        {id, full_name.empty() ? db::Value{} : db::Value{full_name}, email, role, school_id, now});
}

void link_guardian(db::Database& db, const invites::Invite& invite, const std::string& parent_id,
                   const std::string& now) {
    // One link per parent and child. In both callers this refusal comes before mark_used and
    // commit, so the code is not spent on a link that already exists.
    if (!db.query("SELECT 1 FROM guardian_links WHERE parent_profile_id = ?1 AND student_id = ?2",
                  {parent_id, invite.target_id})
             .empty())
        throw OperationError("This child is already linked to your account.");
    db.query(
        "INSERT INTO guardian_links (id, school_id, parent_profile_id, student_id, relationship, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)",
        {crypto::random_uuid(), invite.school_id, parent_id, invite.target_id,
         invite.relationship.empty() ? db::Value{} : db::Value{invite.relationship}, now});
}

// Runs invite work, turning an unusable code into the operation's refusal.
template <class Work>
auto with_invite(Work&& work) {
    // Only InviteError is translated; an OperationError thrown by the work passes through as it
    // is. The work may return a value, as in preview_invite, or nothing, as in signup.
    try {
        return work();
    } catch (const invites::InviteError& e) {
        throw OperationError(e.what());
    }
}

}  // namespace

// The client build names each operation by the SHA-256 of its name.
std::string ServerOperations::id_of(const std::string& name) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(name.data()), name.size());
    // Two hex characters for each of the 32 bytes, plus the terminating zero: 65 in all.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

ServerOperations::ServerOperations(db::Store& store) : store_(store) {
    // A discarded JSON value is what operations without a result return; it differs from a JSON
    // null.
    auto none = json(json::value_t::discarded);
    // needs_user is stored beside the handler, not enforced here. Handlers added with true
    // dereference c.user unchecked, so whoever runs an operation must refuse a call without a user
    // first.
    auto add = [this](const std::string& name, bool needs_user, auto run) {
        operations_[id_of(name)] = Operation{name, needs_user, run};
    };
    // The handlers capture `this`, so the object must stay where it was built: a copied or moved
    // one would hold handlers that still point at the old object.
    add("submitLead", false, [this](const OperationCaller&, const json& d) { return submit_lead(d); });
    add("sendContactMessage", false, [this](const OperationCaller&, const json& d) { return send_contact_message(d); });
    add("recordPageView", false, [this, none](const OperationCaller& c, const json& d) {
        record_page_view(c, d);
        return none;
    });
    add("registerSchool", true, [this, none](const OperationCaller& c, const json& d) {
        register_school(*c.user, d);
        return none;
    });
    add("previewTeacherInvite", false,
        [this](const OperationCaller&, const json& d) { return preview_invite(Kind::Teacher, d); });
    add("signupTeacher", false, [this, none](const OperationCaller&, const json& d) {
        signup(Kind::Teacher, d);
        return none;
    });
    add("previewStudentInvite", false,
        [this](const OperationCaller&, const json& d) { return preview_invite(Kind::Student, d); });
    add("signupStudent", false, [this, none](const OperationCaller&, const json& d) {
        signup(Kind::Student, d);
        return none;
    });
    add("previewParentInvite", false,
        [this](const OperationCaller&, const json& d) { return preview_invite(Kind::Parent, d); });
    add("signupParent", false, [this, none](const OperationCaller&, const json& d) {
        signup(Kind::Parent, d);
        return none;
    });
    add("redeemParentInvite", true, [this, none](const OperationCaller& c, const json& d) {
        redeem_parent_invite(*c.user, d);
        return none;
    });
}

// Can be run again on the same database: the table is made only if absent, and the column is added
// only when the table's description lacks it. marketing_leads must already exist, or the ALTER
// fails.
void ServerOperations::create_tables(db::Database& db) {
    // Page views are kept apart from the tables the client can read.
    db.exec(R"sql(
CREATE TABLE IF NOT EXISTS page_views (
  id TEXT PRIMARY KEY, path TEXT NOT NULL, referrer TEXT, locale TEXT, user_id TEXT, created_at TEXT NOT NULL);
)sql");
    // Data folders made before contact messages were kept lack their column.
    if (db.query("SELECT 1 FROM pragma_table_info('marketing_leads') WHERE name = 'message'").empty())
        db.exec("ALTER TABLE marketing_leads ADD COLUMN message TEXT");
}

// Gives nullptr for an unknown id; otherwise the pointer leads into the map, which must not drop
// the entry while it is in use.
const ServerOperations::Operation* ServerOperations::find(const std::string& id) const {
    auto it = operations_.find(id);
    return it == operations_.end() ? nullptr : &it->second;
}

json ServerOperations::submit_lead(const json& data) {
    // Nothing is required at this stage: a missing kind or address becomes empty text and fails
    // the test below, so the caller gets ok false and not an exception.
    std::string kind = text_arg(data, "kind", false);
    std::string email = trim(text_arg(data, "email", false));
    auto full_name = optional_text(data, "fullName");
    auto school_name = optional_text(data, "schoolName");
    auto phone = optional_text(data, "phone");
    auto source_path = optional_text(data, "sourcePath");
    auto locale = optional_text(data, "locale");
    // The hidden trap field is filled only by robots: thank them and keep nothing.
    if (!text_arg(data, "company", false).empty()) return {{"ok", true}};
    // A newsletter entry needs only its kind and address, while a demo request also needs a name
    // that is not blank. The optional fields are checked for length only when sent.
    bool valid = (kind == "demo" || kind == "newsletter") && plausible_email(email) &&
                 (kind == "newsletter" || (full_name && !trim(*full_name).empty() && full_name->size() <= 120)) &&
                 (!school_name || school_name->size() <= 160) && (!phone || phone->size() <= 40) &&
                 (!source_path || source_path->size() <= 2048) && (!locale || locale->size() <= 16);
    if (!valid) return {{"ok", false}};
    store_.write([&](db::Database& db) {
        // Taken once and bound as ?9 for both times, so a new row has equal created_at and
        // updated_at.
        std::string now = store_.now();
        db.query(
            "INSERT INTO marketing_leads (id, kind, email, full_name, school_name, phone, source_path, locale, created_at, "
            "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?9)",
            {crypto::random_uuid(), kind, email, or_null(full_name), or_null(school_name), or_null(phone),
             or_null(source_path), or_null(locale), now});
    });
    return {{"ok", true}};
}

// The contact form's message is kept with the leads (kind "contact"), where platform staff read it.
json ServerOperations::send_contact_message(const json& data) {
    // Trimmed before the tests, so a name or message made only of spaces counts as empty.
    std::string name = trim(text_arg(data, "name", false));
    std::string email = trim(text_arg(data, "email", false));
    std::string message = trim(text_arg(data, "message", false));
    if (name.empty() || message.empty()) throw OperationError("Enter your name and your message.");
    if (!plausible_email(email)) throw OperationError("Please enter a valid email address and try again.");
    // Anonymous fields are bounded, as the lead forms' are.
    if (name.size() > kMaxName || message.size() > 5000 || text_arg(data, "school", false).size() > 160 ||
        text_arg(data, "phone", false).size() > 40 || text_arg(data, "sourcePath", false).size() > 2048 ||
        text_arg(data, "locale", false).size() > 16)
        throw OperationError("A field is too long.");
    // An optional field that is missing, empty or only spaces becomes null in the row. The limits
    // above measured these fields untrimmed, so what is stored can only be shorter.
    auto blank_as_null = [&](const char* field) {
        std::string value = trim(text_arg(data, field, false));
        return value.empty() ? db::Value{} : db::Value{value};
    };
    store_.write([&](db::Database& db) {
        std::string now = store_.now();
        db.query(
            "INSERT INTO marketing_leads (id, kind, email, full_name, school_name, phone, source_path, locale, message, "
            "created_at, updated_at) VALUES (?1, 'contact', ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?9)",
            {crypto::random_uuid(), email, name, blank_as_null("school"), blank_as_null("phone"),
             blank_as_null("sourcePath"), blank_as_null("locale"), message, now});
    });
    return {{"ok", true}};
}

void ServerOperations::record_page_view(const OperationCaller& caller, const json& data) {
    std::string path = text_arg(data, "path");
    auto referrer = optional_text(data, "referrer");
    auto locale = optional_text(data, "locale");
    // The test for an empty path must come first, because front() may not be called on empty text.
    // Only a path starting with "/" is accepted, not a full address.
    if (path.empty() || path.front() != '/' || path.size() > 2048 || (referrer && referrer->size() > 2048) ||
        (locale && locale->size() > 16))
        throw OperationError("The page view is not valid");
    store_.write([&](db::Database& db) {
        // This operation is open to callers without a login; user_id is then null.
        db.query(
            "INSERT INTO page_views (id, path, referrer, locale, user_id, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
            {crypto::random_uuid(), path, or_null(referrer), or_null(locale),
             caller.user ? db::Value{caller.user->user_id} : db::Value{}, store_.now()});
    });
}

void ServerOperations::register_school(const policy::Caller& user, const json& data) {
    // The role is not read: a registration always makes the caller the school's administrator.
    std::string school_name = text::trim(text_arg(data, "schoolName", false));
    std::string full_name = text::trim(text_arg(data, "fullName", false));
    // Both names are already trimmed here, so the names checked are the very ones stored below.
    if (auto error = schools::registration_error(school_name, full_name)) throw OperationError(*error);
    store_.write([&](db::Database& db) {
        // The school and its administrator's profile are committed together, so that no school is
        // left without one.
        db::Transaction tx(db);
        // A sign-up that named this school already made it, with this account as its administrator:
        // the registration is then done, and calling again is harmless.
        auto existing =
            db.query("SELECT p.role, s.name FROM profiles p LEFT JOIN schools s ON s.id = p.school_id WHERE p.id = ?1",
                     {user.user_id});
        // The left join returns a row even for a profile with no school. Its school name is then
        // null, never equals the requested name, and leads to the refusal.
        if (!existing.empty()) {
            bool same_registration =
                existing[0][0] == db::Value{std::string("admin")} && existing[0][1] == db::Value{school_name};
            // Returns without a commit: nothing has been written at this point.
            if (same_registration) return;
            throw OperationError("This account already belongs to a school.");
        }
        std::string now = store_.now();
        std::string school_id = crypto::random_uuid();
        // The school goes first because the profile names its id. Once the profile is stored, a
        // repeat of this call finds it above and makes no second school.
        db.query("INSERT INTO schools (id, name, created_at, updated_at) VALUES (?1, ?2, ?3, ?3)",
                 {school_id, school_name, now});
        insert_profile(db, user.user_id, full_name, user.email, "admin", school_id, now);
        tx.commit();
    });
}

json ServerOperations::preview_invite(Kind kind, const json& data) {
    std::string code = text_arg(data, "code");
    if (code.size() > kMaxCode) throw OperationError("This invite code is not valid.");
    // Nothing here calls mark_used, so the same code can be previewed and then used to sign up.
    auto invite = store_.write([&](db::Database& db) {
        return with_invite([&] { return invites::find_usable(db, kind, code, store_.now()); });
    });
    // A parent's invite targets the child, as link_guardian shows by storing target_id as the
    // student, so both the student and the parent kind answer with studentName.
    return {{kind == Kind::Teacher ? "teacherName" : "studentName", invite.target_name}};
}

void ServerOperations::signup(Kind kind, const json& data) {
    std::string code = text_arg(data, "code");
    // Lowered because create_account compares addresses exactly: without this, the same address in
    // another letter case would pass as a new one.
    std::string email = lower(trim(text_arg(data, "email")));
    std::string password = text_arg(data, "password");
    // Only a parent types a name; a teacher or student takes the one on the invite. A parent may
    // leave it out, and the profile then stores null.
    std::string parent_name = kind == Kind::Parent ? trim(text_arg(data, "fullName", false)) : "";
    if (!plausible_email(email)) throw OperationError("Enter a valid email address.");
    if (std::string problem = auth::password_problem(password); !problem.empty()) throw OperationError(problem);
    if (code.size() > kMaxCode) throw OperationError("This invite code is not valid.");
    if (parent_name.size() > kMaxName) throw OperationError("The name is too long.");
    // Hashing is slow on purpose; do it before taking the database.
    std::string hash = auth::hash_password(password);
    store_.write([&](db::Database& db) {
        with_invite([&] {
            db::Transaction tx(db);
            std::string now = store_.now();
            // The code is looked up again inside the transaction that spends it, so an earlier
            // preview is not relied on.
            invites::Invite invite = invites::find_usable(db, kind, code, now);
            std::string name = kind == Kind::Parent ? parent_name : invite.target_name;
            // The login comes first because its id is needed by every step below. An address
            // already in use stops the sign-up here, before anything is written.
            std::string user_id = create_account(db, email, hash, {{"full_name", name}}, now);
            // Must follow create_account, which makes the id, and is a named local so that it
            // lasts until the lambda ends and covers the writes below.
            audit::ActorScope actor(db, user_id);
            const char* role = kind == Kind::Teacher ? "teacher" : kind == Kind::Student ? "student" : "parent";
            // Written before the teacher, student or guardian row that refers to it. The school
            // comes from the invite, never from the request.
            insert_profile(db, user_id, name, email, role, invite.school_id, now);
            // A teacher or student already has a record, which is now tied to the new profile; a
            // parent has none, so a link to the child is added instead.
            if (kind == Kind::Teacher)
                db.query("UPDATE teachers SET profile_id = ?1, updated_at = ?2 WHERE id = ?3",
                         {user_id, now, invite.target_id});
            else if (kind == Kind::Student)
                db.query("UPDATE students SET profile_id = ?1, updated_at = ?2 WHERE id = ?3",
                         {user_id, now, invite.target_id});
            else link_guardian(db, invite, user_id, now);
            // Marked used last and in the same transaction: if any step above throws, commit is
            // not reached and the code is not spent.
            invites::mark_used(db, kind, invite.id, now);
            tx.commit();
        });
    });
}

void ServerOperations::redeem_parent_invite(const policy::Caller& user, const json& data) {
    std::string code = text_arg(data, "code");
    store_.write([&](db::Database& db) {
        with_invite([&] {
            db::Transaction tx(db);
            std::string now = store_.now();
            // The lookup precedes the check of the caller because only the invite tells which
            // school the child belongs to.
            invites::Invite invite = invites::find_usable(db, Kind::Parent, code, now);
            if (!user.is("parent") || user.school_id != invite.school_id)
                throw OperationError("Only a parent account of the child's school can use this code.");
            // No account or profile is made here: the caller is already a parent and only gains a
            // link to one more child. As in signup, the code is spent after the link is stored.
            link_guardian(db, invite, user.user_id, now);
            invites::mark_used(db, Kind::Parent, invite.id, now);
            tx.commit();
        });
    });
}

}  // namespace talvo::server_ops
