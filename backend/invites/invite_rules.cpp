#include "invites/invite_rules.h"

#include <algorithm>

namespace talvo::invites {

namespace {

// The stored code as people type it, matching the lookup indexes that install() creates.
const std::string kStoredCode = "upper(trim(i.invite_code, ' ' || char(9) || char(10) || char(13)))";

const char* table_of(Kind kind) { return kind == Kind::Teacher ? "teacher_invites" : "student_invites"; }

}  // namespace

// Recreated at every start, so a changed rule replaces the stored one.
// Seven days after created_at, to the microsecond ("YYYY-MM-DDTHH:MM:SS" + ".ffffff+00:00"); the
// issuer is the account on whose behalf the insert ran (the audit actor), whatever the client sent.
// Codes are stored trimmed and in upper case, as people are told to type them; codes stored
// before that rule are found case-insensitively (the indexes keep that lookup fast).
void install(db::Database& db) {
    const std::string normal = "upper(trim(invite_code, ' ' || char(9) || char(10) || char(13)))";
    std::string sql;
    for (const char* table : {"student_invites", "teacher_invites"}) {
        std::string t = table;
        sql += "DROP TRIGGER IF EXISTS \"" + t + "_expiry\";\nCREATE TRIGGER \"" + t + "_expiry\" AFTER INSERT ON \"" +
               t + "\" BEGIN UPDATE \"" + t +
               "\" SET expires_at = strftime('%Y-%m-%dT%H:%M:%S', substr(NEW.created_at, "
               "1, 19), '+7 days') || substr(NEW.created_at, 20), created_by = coalesce((SELECT actor_id FROM "
               "audit_actor), NEW.created_by), invite_code = " +
               normal + " WHERE id = NEW.id; END;\n";
        sql += "DROP TRIGGER IF EXISTS \"" + t + "_code_case\";\nCREATE TRIGGER \"" + t +
               "_code_case\" AFTER UPDATE OF invite_code ON \"" + t + "\" WHEN NEW.invite_code IS NOT " +
               "upper(trim(NEW.invite_code, ' ' || char(9) || char(10) || char(13))) BEGIN UPDATE \"" + t + "\" SET " +
               "invite_code = " + normal + " WHERE id = NEW.id; END;\n";
        sql += "CREATE INDEX IF NOT EXISTS \"" + t + "_code_lookup\" ON \"" + t + "\" (" + normal + ");\n";
    }
    db.exec(sql);
}

std::string normalize_code(const std::string& code) {
    auto b = code.find_first_not_of(" \t\r\n");
    auto e = code.find_last_not_of(" \t\r\n");
    std::string out = b == std::string::npos ? "" : code.substr(b, e - b + 1);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

Invite find_usable(db::Database& db, Kind kind, const std::string& raw_code, const std::string& now) {
    std::string code = normalize_code(raw_code);
    if (code.empty()) throw InviteError("Enter the invite code your school gave you.");
    std::vector<std::vector<db::Value>> rows;
    if (kind == Kind::Teacher) {
        rows = db.query(
            "SELECT i.id, i.school_id, t.id, t.full_name, coalesce(t.profile_id, ''), NULL, i.used_at, i.expires_at "
            "FROM teacher_invites i JOIN teachers t ON t.id = i.teacher_id WHERE " +
                kStoredCode + " = ?1",
            {code});
    } else {
        rows = db.query(
            "SELECT i.id, i.school_id, s.id, s.first_name || ' ' || s.last_name, coalesce(s.profile_id, ''), "
            "i.relationship, i.used_at, i.expires_at FROM student_invites i JOIN students s ON s.id = i.student_id "
            "WHERE " +
                kStoredCode + " = ?1 AND i.kind = ?2",
            {code, kind == Kind::Parent ? "parent" : "student"});
    }
    if (rows.empty()) throw InviteError("This invite code is not valid.");
    const auto& r = rows[0];
    if (!std::holds_alternative<std::monostate>(r[6])) throw InviteError("This invite code has already been used.");
    if (db::as_text(r[7]) <= now) throw InviteError("This invite code has expired. Ask your school for a new one.");
    Invite invite{db::as_text(r[0]), db::as_text(r[1]), db::as_text(r[2]),
                  db::as_text(r[3]), db::as_text(r[4]), db::as_text(r[5])};
    if (kind != Kind::Parent && !invite.target_profile.empty())
        throw InviteError(kind == Kind::Teacher ? "This teacher already has a login account."
                                                : "This student already has a login account.");
    return invite;
}

void mark_used(db::Database& db, Kind kind, const std::string& invite_id, const std::string& now) {
    db.query(std::string("UPDATE \"") + table_of(kind) +
                 "\" SET used_at = ?1, updated_at = ?1 WHERE id = ?2 AND used_at IS NULL",
             {now, invite_id});
    if (db.changes() != 1) throw InviteError("This invite code has already been used.");
}

}  // namespace talvo::invites
