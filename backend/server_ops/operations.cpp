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
std::string textArg(const json& data, const char* name, bool required = true) {
    if (data.is_object() && data.contains(name) && data[name].is_string()) return data[name].get<std::string>();
    if (required) throw OperationError(std::string("The field ") + name + " is missing");
    return {};
}

std::optional<std::string> optionalText(const json& data, const char* name) {
    if (!data.is_object() || !data.contains(name) || !data[name].is_string()) return std::nullopt;
    return data[name].get<std::string>();
}

db::Value orNull(const std::optional<std::string>& s) { return s ? db::Value{*s} : db::Value{}; }

using text::lower;
using text::plausibleEmail;
using text::trim;

// Anonymous fields are bounded so a caller cannot fill the database or the logs.
constexpr std::size_t kMaxCode = 64;
constexpr std::size_t kMaxName = 120;

// A confirmed login that can sign in at once: the invite stands in for the e-mail check.
std::string createAccount(db::Database& db, const std::string& email, const std::string& passwordHash,
                          const json& metadata, const std::string& now) {
    if (!db.query("SELECT 1 FROM auth_users WHERE email = ?1", {email}).empty())
        throw OperationError("A user with this email address has already been registered");
    std::string id = crypto::randomUuid();
    db.query("INSERT INTO auth_users (id, email, password_hash, user_metadata, email_confirmed_at, created_at, updated_at) "
             "VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?5)",
             {id, email, passwordHash, metadata.dump(), now});
    return id;
}

void insertProfile(db::Database& db, const std::string& id, const std::string& fullName, const std::string& email,
                   const std::string& role, const std::string& schoolId, const std::string& now) {
    db.query("INSERT INTO profiles (id, full_name, email, role, school_id, created_at, updated_at) "
             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)",
             {id, fullName.empty() ? db::Value{} : db::Value{fullName}, email, role, schoolId, now});
}

void linkGuardian(db::Database& db, const invites::Invite& invite, const std::string& parentId, const std::string& now) {
    if (!db.query("SELECT 1 FROM guardian_links WHERE parent_profile_id = ?1 AND student_id = ?2", {parentId, invite.targetId})
             .empty())
        throw OperationError("This child is already linked to your account.");
    db.query("INSERT INTO guardian_links (id, school_id, parent_profile_id, student_id, relationship, created_at, updated_at) "
             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)",
             {crypto::randomUuid(), invite.schoolId, parentId, invite.targetId,
              invite.relationship.empty() ? db::Value{} : db::Value{invite.relationship}, now});
}

// Runs invite work, turning an unusable code into the operation's refusal.
template <class Work>
auto withInvite(Work&& work) {
    try {
        return work();
    } catch (const invites::InviteError& e) {
        throw OperationError(e.what());
    }
}

}  // namespace

// The client build names each operation by the SHA-256 of its name.
std::string ServerOperations::idOf(const std::string& name) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(name.data()), name.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

ServerOperations::ServerOperations(db::Store& store) : store_(store) {
    auto none = json(json::value_t::discarded);
    auto add = [this](const std::string& name, bool needsUser, auto run) {
        operations_[idOf(name)] = Operation{name, needsUser, run};
    };
    add("submitLead", false, [this](const OperationCaller&, const json& d) { return submitLead(d); });
    add("sendContactMessage", false, [this](const OperationCaller&, const json& d) { return sendContactMessage(d); });
    add("recordPageView", false, [this, none](const OperationCaller& c, const json& d) { recordPageView(c, d); return none; });
    add("registerSchool", true, [this, none](const OperationCaller& c, const json& d) { registerSchool(*c.user, d); return none; });
    add("previewTeacherInvite", false, [this](const OperationCaller&, const json& d) { return previewInvite(Kind::Teacher, d); });
    add("signupTeacher", false, [this, none](const OperationCaller&, const json& d) { signup(Kind::Teacher, d); return none; });
    add("previewStudentInvite", false, [this](const OperationCaller&, const json& d) { return previewInvite(Kind::Student, d); });
    add("signupStudent", false, [this, none](const OperationCaller&, const json& d) { signup(Kind::Student, d); return none; });
    add("previewParentInvite", false, [this](const OperationCaller&, const json& d) { return previewInvite(Kind::Parent, d); });
    add("signupParent", false, [this, none](const OperationCaller&, const json& d) { signup(Kind::Parent, d); return none; });
    add("redeemParentInvite", true, [this, none](const OperationCaller& c, const json& d) { redeemParentInvite(*c.user, d); return none; });
}

void ServerOperations::createTables(db::Database& db) {
    // Page views are kept apart from the tables the client can read.
    db.exec(R"sql(
CREATE TABLE IF NOT EXISTS page_views (
  id TEXT PRIMARY KEY, path TEXT NOT NULL, referrer TEXT, locale TEXT, user_id TEXT, created_at TEXT NOT NULL);
)sql");
    // Data folders made before contact messages were kept lack their column.
    if (db.query("SELECT 1 FROM pragma_table_info('marketing_leads') WHERE name = 'message'").empty())
        db.exec("ALTER TABLE marketing_leads ADD COLUMN message TEXT");
}

const ServerOperations::Operation* ServerOperations::find(const std::string& id) const {
    auto it = operations_.find(id);
    return it == operations_.end() ? nullptr : &it->second;
}

json ServerOperations::submitLead(const json& data) {
    std::string kind = textArg(data, "kind", false);
    std::string email = trim(textArg(data, "email", false));
    auto full_name = optionalText(data, "fullName");
    auto school_name = optionalText(data, "schoolName");
    auto phone = optionalText(data, "phone");
    auto source_path = optionalText(data, "sourcePath");
    auto locale = optionalText(data, "locale");
    // The hidden trap field is filled only by robots: thank them and keep nothing.
    if (!textArg(data, "company", false).empty()) return {{"ok", true}};
    bool valid = (kind == "demo" || kind == "newsletter") && plausibleEmail(email) &&
                 (kind == "newsletter" || (full_name && !trim(*full_name).empty() && full_name->size() <= 120)) &&
                 (!school_name || school_name->size() <= 160) && (!phone || phone->size() <= 40) &&
                 (!source_path || source_path->size() <= 2048) && (!locale || locale->size() <= 16);
    if (!valid) return {{"ok", false}};
    store_.write([&](db::Database& db) {
        std::string now = store_.now();
        db.query("INSERT INTO marketing_leads (id, kind, email, full_name, school_name, phone, source_path, locale, created_at, "
                 "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?9)",
                 {crypto::randomUuid(), kind, email, orNull(full_name), orNull(school_name), orNull(phone), orNull(source_path),
                  orNull(locale), now});
    });
    return {{"ok", true}};
}

// The contact form's message is kept with the leads (kind "contact"), where platform staff read it.
json ServerOperations::sendContactMessage(const json& data) {
    std::string name = trim(textArg(data, "name", false));
    std::string email = trim(textArg(data, "email", false));
    std::string message = trim(textArg(data, "message", false));
    if (name.empty() || message.empty()) throw OperationError("Enter your name and your message.");
    if (!plausibleEmail(email)) throw OperationError("Please enter a valid email address and try again.");
    // Anonymous fields are bounded, as the lead forms' are.
    if (name.size() > kMaxName || message.size() > 5000 || textArg(data, "school", false).size() > 160 ||
        textArg(data, "phone", false).size() > 40 || textArg(data, "sourcePath", false).size() > 2048 ||
        textArg(data, "locale", false).size() > 16)
        throw OperationError("A field is too long.");
    auto blankAsNull = [&](const char* field) {
        std::string value = trim(textArg(data, field, false));
        return value.empty() ? db::Value{} : db::Value{value};
    };
    store_.write([&](db::Database& db) {
        std::string now = store_.now();
        db.query("INSERT INTO marketing_leads (id, kind, email, full_name, school_name, phone, source_path, locale, message, "
                 "created_at, updated_at) VALUES (?1, 'contact', ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?9)",
                 {crypto::randomUuid(), email, name, blankAsNull("school"), blankAsNull("phone"), blankAsNull("sourcePath"),
                  blankAsNull("locale"), message, now});
    });
    return {{"ok", true}};
}

void ServerOperations::recordPageView(const OperationCaller& caller, const json& data) {
    std::string path = textArg(data, "path");
    auto referrer = optionalText(data, "referrer");
    auto locale = optionalText(data, "locale");
    if (path.empty() || path.front() != '/' || path.size() > 2048 || (referrer && referrer->size() > 2048) ||
        (locale && locale->size() > 16))
        throw OperationError("The page view is not valid");
    store_.write([&](db::Database& db) {
        db.query("INSERT INTO page_views (id, path, referrer, locale, user_id, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                 {crypto::randomUuid(), path, orNull(referrer), orNull(locale),
                  caller.user ? db::Value{caller.user->userId} : db::Value{}, store_.now()});
    });
}

void ServerOperations::registerSchool(const policy::Caller& user, const json& data) {
    // The role is not read: a registration always makes the caller the school's administrator.
    std::string schoolName = text::trim(textArg(data, "schoolName", false));
    std::string fullName = text::trim(textArg(data, "fullName", false));
    if (auto error = schools::registrationError(schoolName, fullName)) throw OperationError(*error);
    store_.write([&](db::Database& db) {
        db::Transaction tx(db);
        // A sign-up that named this school already made it, with this account as its administrator:
        // the registration is then done, and calling again is harmless.
        auto existing = db.query("SELECT p.role, s.name FROM profiles p LEFT JOIN schools s ON s.id = p.school_id WHERE p.id = ?1",
                                 {user.userId});
        if (!existing.empty()) {
            bool sameRegistration = existing[0][0] == db::Value{std::string("admin")} && existing[0][1] == db::Value{schoolName};
            if (sameRegistration) return;
            throw OperationError("This account already belongs to a school.");
        }
        std::string now = store_.now();
        std::string schoolId = crypto::randomUuid();
        db.query("INSERT INTO schools (id, name, created_at, updated_at) VALUES (?1, ?2, ?3, ?3)", {schoolId, schoolName, now});
        insertProfile(db, user.userId, fullName, user.email, "admin", schoolId, now);
        tx.commit();
    });
}

json ServerOperations::previewInvite(Kind kind, const json& data) {
    std::string code = textArg(data, "code");
    if (code.size() > kMaxCode) throw OperationError("This invite code is not valid.");
    auto invite = store_.write([&](db::Database& db) { return withInvite([&] { return invites::findUsable(db, kind, code, store_.now()); }); });
    return {{kind == Kind::Teacher ? "teacherName" : "studentName", invite.targetName}};
}

void ServerOperations::signup(Kind kind, const json& data) {
    std::string code = textArg(data, "code");
    std::string email = lower(trim(textArg(data, "email")));
    std::string password = textArg(data, "password");
    std::string parentName = kind == Kind::Parent ? trim(textArg(data, "fullName", false)) : "";
    if (!plausibleEmail(email)) throw OperationError("Enter a valid email address.");
    if (std::string problem = auth::passwordProblem(password); !problem.empty()) throw OperationError(problem);
    if (code.size() > kMaxCode) throw OperationError("This invite code is not valid.");
    if (parentName.size() > kMaxName) throw OperationError("The name is too long.");
    // Hashing is slow on purpose; do it before taking the database.
    std::string hash = auth::hashPassword(password);
    store_.write([&](db::Database& db) {
        withInvite([&] {
            db::Transaction tx(db);
            std::string now = store_.now();
            invites::Invite invite = invites::findUsable(db, kind, code, now);
            std::string name = kind == Kind::Parent ? parentName : invite.targetName;
            std::string userId = createAccount(db, email, hash, {{"full_name", name}}, now);
            audit::ActorScope actor(db, userId);
            const char* role = kind == Kind::Teacher ? "teacher" : kind == Kind::Student ? "student" : "parent";
            insertProfile(db, userId, name, email, role, invite.schoolId, now);
            if (kind == Kind::Teacher)
                db.query("UPDATE teachers SET profile_id = ?1, updated_at = ?2 WHERE id = ?3", {userId, now, invite.targetId});
            else if (kind == Kind::Student)
                db.query("UPDATE students SET profile_id = ?1, updated_at = ?2 WHERE id = ?3", {userId, now, invite.targetId});
            else
                linkGuardian(db, invite, userId, now);
            invites::markUsed(db, kind, invite.id, now);
            tx.commit();
        });
    });
}

void ServerOperations::redeemParentInvite(const policy::Caller& user, const json& data) {
    std::string code = textArg(data, "code");
    store_.write([&](db::Database& db) {
        withInvite([&] {
            db::Transaction tx(db);
            std::string now = store_.now();
            invites::Invite invite = invites::findUsable(db, Kind::Parent, code, now);
            if (!user.is("parent") || user.schoolId != invite.schoolId)
                throw OperationError("Only a parent account of the child's school can use this code.");
            linkGuardian(db, invite, user.userId, now);
            invites::markUsed(db, Kind::Parent, invite.id, now);
            tx.commit();
        });
    });
}

}  // namespace talvo::server_ops
