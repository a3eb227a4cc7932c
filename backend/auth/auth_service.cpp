/*
 * Keeps accounts, sessions and one-time tokens in the database and issues signed access tokens for
 * them. Sign-up, password sign-in and link redemption all end in create_session() and
 * session_for(), which pair a short-lived JWT with a refresh token stored as a hash. The JWT
 * carries the session id, and authenticated() and caller() look that session up on each call, so
 * deleting its row ends access before the token expires. Slow password hashing runs outside the
 * store's read and write callbacks, and related changes share one transaction that must be
 * committed explicitly.
 */
#include "auth/auth_service.h"
#include "text/text.h"

#include <sodium.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>

#include "auth/jwt.h"
#include "auth/passwords.h"
#include "auth/redirect_target.h"
#include "crypto/random.h"
#include "schools/school_rules.h"

namespace talvo::auth {

using json = nlohmann::json;

// A working copy of an auth_users row. Changing it does not touch the database: each method that
// alters a field also runs its own UPDATE. Signup also builds one that is not stored at all.
struct AuthService::Account {
    std::string id;
    // Trimmed and lower-cased by normalize_email(); lookups compare it exactly.
    std::string email;
    std::string password_hash;
    // Kept a JSON object even when the stored text is damaged, so callers can merge keys into it.
    json metadata = json::object();
    std::string confirmed_at;  // empty: not confirmed
    std::string last_sign_in_at;
    std::string created_at;
    std::string updated_at;
};

namespace {

// 86400 seconds, for sign-up and recovery links alike.
constexpr long long kLinkLifetimeSeconds = 24 * 3600;

// Wall-clock Unix seconds, the unit of the JWT times and of expires_at, so moving the system clock
// shifts when tokens and links run out.
long long now_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Tokens are kept only as hashes, so a copy of the database holds no usable token.
std::string token_hash(const std::string& token) {
    // There is no salt because the row is found by hashing the presented token again, so equal
    // tokens must give equal hashes. The 32 bytes become 64 hex digits.
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

std::string normalize_email(const json& body) {
    if (!body.is_object() || !body.contains("email") || !body["email"].is_string())
        throw AuthError(400, "validation_failed", "An email address is required");
    std::string email = body["email"].get<std::string>();
    auto b = email.find_first_not_of(" \t\r\n");
    auto e = email.find_last_not_of(" \t\r\n");
    // Text made only of whitespace gives npos, and substr would throw on it; the empty string
    // fails the check for '@' below instead.
    email = b == std::string::npos ? "" : email.substr(b, e - b + 1);
    for (auto& c : email) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Requires something on both sides of the '@': in 'a@' the position is 1 and 1 + 1 reaches the
    // size 2, so it is refused.
    auto at = email.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= email.size() ||
        email.find_first_of(" \t,;<>") != std::string::npos || email.size() > 254)
        throw AuthError(400, "validation_failed", "Unable to validate email address: invalid format");
    return email;
}

// The password is taken exactly as sent, without trimming. contains() is false on a non-object, so
// such a body ends in the 400 as well.
std::string password_of(const json& body) {
    if (!body.contains("password") || !body["password"].is_string())
        throw AuthError(400, "validation_failed", "A password is required");
    return body["password"].get<std::string>();
}

void check_password_strength(const std::string& password) {
    // An empty string from password_problem() means the password is acceptable; otherwise its text
    // becomes the message, and send_error() copies `extra` into the reply.
    if (std::string problem = password_problem(password); !problem.empty()) {
        AuthError e(422, "weak_password", problem);
        e.extra = {{"weak_password", {{"reasons", {"length"}}, {"message", e.what()}}}};
        throw e;
    }
}

// Returns an empty string when there is no usable token, and callers test for that. 'Bearer ' is 7
// characters long, so the size test also refuses a prefix with nothing after it.
std::string bearer_token(const std::string& header) {
    if (header.size() > 7 && (header.rfind("Bearer ", 0) == 0 || header.rfind("bearer ", 0) == 0))
        return header.substr(7);
    return {};
}

std::string form_encode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned so that values from 0x80 up do not give a negative index. A
    // slash, 0x2F, splits into 2 and 15 and becomes %2F; a space becomes %20, not a plus sign.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

// public_url is joined with paths that begin with a slash, so it should not end in one.
AuthService::AuthService(db::Store& store, const settings::Settings& settings, std::string public_url)
    : store_(store), settings_(settings), publicUrl_(std::move(public_url)) {}

void AuthService::check_metadata_size(const json& metadata) const {
    // The metadata travels in every access token: a large one would make each request too big.
    if (metadata.dump().size() > settings_.max_user_metadata_bytes)
        throw AuthError(422, "validation_failed",
                        "User metadata is too large: at most " + std::to_string(settings_.max_user_metadata_bytes) +
                            " bytes are allowed");
}

void AuthService::create_tables(db::Database& db) {
    // Running this at each start leaves existing tables as they are, so a changed column list here
    // does not alter them. The cascades carry the logic of ending access: deleting a user removes
    // its sessions, and deleting a session removes its refresh tokens. SQLite applies them only
    // while foreign keys are enforced on the connection.
    db.exec(R"sql(
CREATE TABLE IF NOT EXISTS auth_users (
  id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL,
  user_metadata TEXT NOT NULL DEFAULT '{}', email_confirmed_at TEXT, last_sign_in_at TEXT,
  created_at TEXT NOT NULL, updated_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS auth_sessions (
  id TEXT PRIMARY KEY, user_id TEXT NOT NULL REFERENCES auth_users(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS auth_refresh_tokens (
  token_hash TEXT PRIMARY KEY, session_id TEXT NOT NULL REFERENCES auth_sessions(id) ON DELETE CASCADE,
  used INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS auth_email_links (
  token_hash TEXT PRIMARY KEY, user_id TEXT NOT NULL REFERENCES auth_users(id) ON DELETE CASCADE,
  type TEXT NOT NULL, redirect_to TEXT, expires_at INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS platform_staff (
  user_id TEXT PRIMARY KEY REFERENCES auth_users(id) ON DELETE CASCADE, created_at TEXT NOT NULL);
)sql");
}

namespace {

// `column` is joined into the SQL text, so it must be a fixed name from the code, as 'email' and
// 'id' are; only `value` is bound as a parameter.
std::optional<AuthService::Account> find_account(db::Database& db, const std::string& column,
                                                 const std::string& value) {
    // The coalesce calls matter because text() reads each cell as a string, and std::get throws on
    // a null cell.
    auto rows = db.query(
        "SELECT id, email, password_hash, user_metadata, coalesce(email_confirmed_at, ''), "
        "coalesce(last_sign_in_at, ''), created_at, updated_at FROM auth_users WHERE " +
            column + " = ?1",
        {value});
    if (rows.empty()) return std::nullopt;
    auto text = [&](int i) { return std::get<std::string>(rows[0][static_cast<std::size_t>(i)]); };
    AuthService::Account a;
    a.id = text(0);
    a.email = text(1);
    a.password_hash = text(2);
    // Parsing with exceptions off turns damaged text into a discarded value, which the next line
    // replaces with an empty object, so one bad row does not block a sign-in.
    a.metadata = json::parse(text(3), nullptr, false);
    if (!a.metadata.is_object()) a.metadata = json::object();
    a.confirmed_at = text(4);
    a.last_sign_in_at = text(5);
    a.created_at = text(6);
    a.updated_at = text(7);
    return a;
}

// The account as clients see it. The password hash is left out, and a field added to Account stays
// private until it is listed here.
json user_json(const AuthService::Account& a) {
    auto or_null = [](const std::string& s) { return s.empty() ? json(nullptr) : json(s); };
    return {{"id", a.id},
            {"aud", "authenticated"},
            {"role", "authenticated"},
            {"email", a.email},
            {"email_confirmed_at", or_null(a.confirmed_at)},
            {"confirmed_at", or_null(a.confirmed_at)},
            {"phone", ""},
            {"last_sign_in_at", or_null(a.last_sign_in_at)},
            {"app_metadata", {{"provider", "email"}, {"providers", {"email"}}}},
            {"user_metadata", a.metadata},
            {"identities", json::array()},
            {"created_at", a.created_at},
            {"updated_at", a.updated_at},
            {"is_anonymous", false}};
}

}  // namespace

// The row is what keeps a session alive. It must exist before session_for() runs, because the
// refresh token refers to it.
std::string AuthService::create_session(db::Database& db, const std::string& user_id) {
    std::string id = crypto::random_uuid();
    db.query("INSERT INTO auth_sessions (id, user_id, created_at) VALUES (?1, ?2, ?3)", {id, user_id, store_.now()});
    return id;
}

std::string AuthService::issue_refresh_token(db::Database& db, const std::string& session_id) {
    // Only the hash is stored, so the returned value is the one chance to hand the token over.
    std::string token = crypto::random_token();
    db.query("INSERT INTO auth_refresh_tokens (token_hash, session_id, created_at) VALUES (?1, ?2, ?3)",
             {token_hash(token), session_id, store_.now()});
    return token;
}

// Writes as well as reads: each call adds a refresh token to the session, so it belongs inside a
// write callback. The claims are a snapshot, and metadata changed later shows up in the token only
// after the next refresh or sign-in.
json AuthService::session_for(db::Database& db, const Account& account, const std::string& session_id) {
    long long iat = now_seconds();
    // With a lifetime of 3600, a token issued at 1000 expires at 4600. The same value goes into
    // the claim and into expires_at, so the client and the verifier agree.
    long long exp = iat + settings_.access_token_ttl;
    json claims = {{"aud", "authenticated"},
                   {"exp", exp},
                   {"iat", iat},
                   {"iss", publicUrl_ + "/auth/v1"},
                   {"sub", account.id},
                   {"email", account.email},
                   {"phone", ""},
                   {"app_metadata", {{"provider", "email"}, {"providers", {"email"}}}},
                   {"user_metadata", account.metadata},
                   {"role", "authenticated"},
                   {"aal", "aal1"},
                   {"amr", json::array({{{"method", "password"}, {"timestamp", iat}}})},
                   {"session_id", session_id},
                   {"is_anonymous", false}};
    return {{"access_token", sign_jwt(claims, settings_.jwt_secret)},
            {"token_type", "bearer"},
            {"expires_in", settings_.access_token_ttl},
            {"expires_at", exp},
            {"refresh_token", issue_refresh_token(db, session_id)},
            {"user", user_json(account)}};
}

void AuthService::send_link(db::Database& db, const Account& account, const std::string& type,
                            const std::string& redirect_to) {
    // The plain token appears only in the link; the table gets its hash. The redirect is checked
    // before it is stored, so the row holds an allowed target.
    std::string token = crypto::random_token();
    std::string target = allowed_redirect(redirect_to);
    db.query(
        "INSERT INTO auth_email_links (token_hash, user_id, type, redirect_to, expires_at) VALUES (?1, ?2, ?3, ?4, ?5)",
        {token_hash(token), account.id, type, target, static_cast<std::int64_t>(now_seconds() + kLinkLifetimeSeconds)});
    std::string link =
        publicUrl_ + "/auth/v1/verify?token=" + token + "&type=" + type + "&redirect_to=" + form_encode(target);
    // No mail leaves this machine: the message is appended to the outbox file, readable only
    // by the owner of the data folder.
    std::string path = settings_.mail_outbox_path();
    { std::ofstream touch(path, std::ios::app); }
    ::chmod(path.c_str(), 0600);
    // The file is first created empty, closed and restricted to its owner, and only then opened
    // for writing, so a new outbox does not receive a link under wider default permissions.
    std::ofstream out(path, std::ios::app);
    // One JSON object per line, so the file can be read line by line while it grows.
    out << json{{"to", account.email}, {"type", type}, {"link", link}, {"created_at", store_.now()}}.dump() << "\n";
}

// Session tokens are appended to the address returned here, so it must belong to a known client. A
// missing, unusable or unlisted address is replaced by the fallback and not reported as an error.
std::string AuthService::allowed_redirect(const std::string& requested) const {
    std::string fallback = settings_.site_url.empty() ? publicUrl_ : settings_.site_url;
    if (requested.empty()) return fallback;
    std::optional<std::string> clean = clean_redirect(requested);
    if (!clean) return fallback;
    // Origins are compared as a whole rather than as text prefixes: any path on a known origin is
    // accepted, while a longer host name that merely starts the same way is not.
    std::string origin = origin_of(*clean);
    if (origin == origin_of(publicUrl_) || origin == origin_of(fallback)) return *clean;
    for (const auto& allowed : settings_.client_origins)
        if (origin_of(allowed) == origin) return *clean;
    return fallback;
}

// Validates everything and hashes the password first, then does the lookup and all inserts in one
// transaction. The reply holds a full session, or just the user when the address must be confirmed
// first.
AuthReply AuthService::signup(const json& body, const std::string& redirect_to) {
    std::string email = normalize_email(body);
    std::string password = password_of(body);
    check_password_strength(password);
    json metadata = body.contains("data") && body["data"].is_object() ? body["data"] : json::object();
    check_metadata_size(metadata);
    // A sign-up that names a school registers it: its names are checked before any account exists.
    bool registers_school = metadata.contains("school_name");
    if (registers_school) {
        // A missing key or a value that is not a string counts as empty text, which leaves the
        // verdict to registration_error().
        auto text_of = [&](const char* key) {
            return metadata.value(key, json()).is_string() ? metadata[key].get<std::string>() : std::string();
        };
        if (auto error = schools::registration_error(text_of("school_name"), text_of("full_name")))
            throw AuthError(422, "validation_failed", *error);
    }
    // Hashed before the address is looked up, so a taken address costs the same slow work as a new
    // one, and the write callback does not have to wait for it.
    std::string hash = hash_password(password);
    return store_.write([&](db::Database& db) {
        db::Transaction tx(db);
        if (auto existing = find_account(db, "email", email)) {
            if (!settings_.email_confirmation) throw AuthError(422, "user_already_exists", "User already registered");
            // With confirmation on, the reply looks like a new sign-up, so it does not tell
            // whether the address has an account.
            Account fake;
            // Nothing of this account is stored and no link is sent. The random id and the empty
            // confirmation time match what a new unconfirmed account would show.
            fake.id = crypto::random_uuid();
            fake.email = email;
            fake.metadata = metadata;
            fake.created_at = fake.updated_at = store_.now();
            return AuthReply{200, user_json(fake).dump(), {}};
        }
        Account a;
        a.id = crypto::random_uuid();
        a.email = email;
        a.password_hash = hash;
        a.metadata = metadata;
        a.created_at = a.updated_at = store_.now();
        // Without confirmation the account counts as confirmed and signed in from its creation.
        // Otherwise both times stay empty and are stored as null, and token() refuses the sign-in.
        if (!settings_.email_confirmation) a.confirmed_at = a.last_sign_in_at = a.created_at;
        db.query(
            "INSERT INTO auth_users (id, email, password_hash, user_metadata, email_confirmed_at, last_sign_in_at, "
            "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
            {a.id, a.email, a.password_hash, a.metadata.dump(),
             a.confirmed_at.empty() ? db::Value{} : db::Value{a.confirmed_at},
             a.last_sign_in_at.empty() ? db::Value{} : db::Value{a.last_sign_in_at}, a.created_at, a.updated_at});
        AuthReply reply;
        if (settings_.email_confirmation) {
            // The reply carries no session here; the client gets one when the link is redeemed.
            send_link(db, a, "signup", redirect_to);
            reply.body = user_json(a).dump();
        } else {
            // The account and its school are made together, so no account is left without one.
            if (registers_school) create_registered_school(db, a, a.created_at);
            // create_session() is an argument, so its row exists before session_for() inserts the
            // refresh token that refers to it.
            reply.body = session_for(db, a, create_session(db, a.id)).dump();
        }
        tx.commit();
        return reply;
    });
}

// Two grants share this entry: a password starts a new session, while a refresh token continues an
// existing one. Any other value ends in the 400 at the bottom.
AuthReply AuthService::token(const std::string& grant_type, const json& body) {
    if (grant_type == "password") {
        std::string email = normalize_email(body);
        std::string password = password_of(body);
        // The account is copied out of the read, so the slow password check below runs without
        // holding the store.
        auto account = store_.read([&](db::Database& db) { return find_account(db, "email", email); });
        // The same answer, after the same work, whether or not the address has an account.
        bool ok = account ? verify_password(account->password_hash, password) : (verify_against_dummy(password), false);
        if (!ok || !account) throw AuthError(400, "invalid_credentials", "Invalid login credentials");
        // Tested only after the password has matched, so someone without the password does not
        // learn that the account is unconfirmed.
        if (account->confirmed_at.empty()) throw AuthError(400, "email_not_confirmed", "Email not confirmed");
        return store_.write([&](db::Database& db) {
            db::Transaction tx(db);
            // Set on the copy as well as in the row, because the reply is built from the copy.
            account->last_sign_in_at = store_.now();
            db.query("UPDATE auth_users SET last_sign_in_at = ?1 WHERE id = ?2",
                     {account->last_sign_in_at, account->id});
            AuthReply reply{200, session_for(db, *account, create_session(db, account->id)).dump(), {}};
            tx.commit();
            return reply;
        });
    }
    if (grant_type == "refresh_token") {
        if (!body.is_object() || !body.contains("refresh_token") || !body["refresh_token"].is_string())
            throw AuthError(400, "validation_failed", "A refresh token is required");
        std::string hash = token_hash(body["refresh_token"].get<std::string>());
        return store_.write([&](db::Database& db) {
            db::Transaction tx(db);
            // Deleting a session cascades to its tokens, so the refresh token of an ended session
            // is simply not found.
            auto rows = db.query(
                "SELECT r.used, r.session_id, s.user_id FROM auth_refresh_tokens r JOIN auth_sessions s "
                "ON s.id = r.session_id WHERE r.token_hash = ?1",
                {hash});
            if (rows.empty())
                throw AuthError(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
            std::string session_id = std::get<std::string>(rows[0][1]);
            if (std::get<std::int64_t>(rows[0][0]) != 0) {
                // A refresh token used twice may have been copied: end the whole session.
                db.query("DELETE FROM auth_sessions WHERE id = ?1", {session_id});
                // The commit has to come before the throw, or the exception would undo the
                // deletion of the session.
                tx.commit();
                throw AuthError(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
            }
            // Each refresh token works once. If token A was exchanged for B and A is presented
            // again, the branch above deletes the session, and B goes with it.
            db.query("UPDATE auth_refresh_tokens SET used = 1 WHERE token_hash = ?1", {hash});
            auto account = find_account(db, "id", std::get<std::string>(rows[0][2]));
            if (!account) throw AuthError(400, "user_not_found", "User from refresh token no longer exists");
            // The session id is kept, so refreshing does not open another session, and the account
            // was read again, so the new claims carry its current metadata.
            AuthReply reply{200, session_for(db, *account, session_id).dump(), {}};
            tx.commit();
            return reply;
        });
    }
    throw AuthError(400, "unsupported_grant_type",
                    "unsupported_grant_type: the grant type must be password or refresh_token");
}

// Checks the token in two stages: signature and expiry first, then the session row, which is why a
// logout takes effect while the JWT is still within its lifetime. A missing token gives 401, every
// later failure 403.
std::pair<AuthService::Account, std::string> AuthService::authenticated(db::Database& db, const std::string& bearer) {
    std::string token = bearer_token(bearer);
    if (token.empty()) throw AuthError(401, "no_authorization", "This endpoint requires a Bearer token");
    json claims;
    try {
        claims = verify_jwt(token, settings_.jwt_secret, now_seconds());
    } catch (const TokenError& e) {
        throw AuthError(403, "bad_jwt", std::string("invalid JWT: unable to parse or verify signature, ") + e.what());
    }
    // The public client key is signed with the same secret and passes the signature check; its
    // role `anon` is what stops it here.
    if (claims.value("role", "") != "authenticated" || !claims.contains("sub"))
        throw AuthError(403, "bad_jwt", "invalid claim: missing sub claim");
    std::string session_id = claims.value("session_id", "");
    // Matching the user as well as the id ties the session to the account the token names.
    if (db.query("SELECT 1 FROM auth_sessions WHERE id = ?1 AND user_id = ?2", {session_id, claims.value("sub", "")})
            .empty())
        throw AuthError(403, "session_not_found", "Session from session_id claim in JWT does not exist");
    auto account = find_account(db, "id", claims.value("sub", ""));
    if (!account) throw AuthError(403, "user_not_found", "User from sub claim in JWT does not exist");
    return {*account, session_id};
}

AuthReply AuthService::get_user(const std::string& bearer) {
    return store_.read([&](db::Database& db) {
        // The reply is built from the stored row rather than from the claims, so it shows changes
        // made since the token was issued.
        return AuthReply{200, user_json(authenticated(db, bearer).first).dump(), {}};
    });
}

// Authenticates twice: once in a read, to refuse strangers before any hashing, and again inside
// the write that applies the change.
AuthReply AuthService::update_user(const std::string& bearer, const json& body) {
    if (!body.is_object()) throw AuthError(400, "validation_failed", "Expected a JSON object");
    // The caller is known before anything slow runs: an unknown caller costs one signature check.
    Account before = store_.read([&](db::Database& db) { return authenticated(db, bearer).first; });
    if (body.contains("email") && !body["email"].is_null())
        throw AuthError(422, "email_change_not_supported", "Changing the email address is not supported");
    bool changes_data = body.contains("data") && body["data"].is_object();
    // Merges top-level keys only: {"a":1,"b":2} with {"b":3} gives {"a":1,"b":3}, and a nested
    // object is replaced whole. A null is stored as a value and does not remove the key.
    auto merged = [&](json metadata) {
        if (changes_data)
            for (const auto& [k, v] : body["data"].items()) metadata[k] = v;
        return metadata;
    };
    // An account already over the bound may still shrink its metadata.
    if (changes_data) {
        json after = merged(before.metadata);
        // With a bound of 100 bytes, going from 150 to 120 is accepted, while going from 150 to
        // 160 is refused.
        if (after.dump().size() > before.metadata.dump().size()) check_metadata_size(after);
    }
    // Stays empty when no password is sent, and the write below takes that as leaving the old one
    // in place.
    std::string hash;
    if (body.contains("password")) {
        std::string password = password_of(body);
        check_password_strength(password);
        hash = hash_password(password);
    }
    return store_.write([&](db::Database& db) {
        db::Transaction tx(db);
        // Hashing takes time, and the session may have ended meanwhile, so it is checked again.
        // The merge also starts from the row as it is now, which keeps keys that another request
        // stored in between.
        auto [account, sessionId] = authenticated(db, bearer);
        account.metadata = merged(account.metadata);
        if (!hash.empty()) {
            account.password_hash = hash;
            // A new password ends every other session of the account (a stolen one included).
            db.query("DELETE FROM auth_sessions WHERE user_id = ?1 AND id <> ?2", {account.id, sessionId});
        }
        account.updated_at = store_.now();
        // One statement serves both kinds of change; a part that was not sent is written back with
        // the value just read in this transaction.
        db.query("UPDATE auth_users SET password_hash = ?1, user_metadata = ?2, updated_at = ?3 WHERE id = ?4",
                 {account.password_hash, account.metadata.dump(), account.updated_at, account.id});
        tx.commit();
        return AuthReply{200, user_json(account).dump(), {}};
    });
}

// The link sent here gives a session when redeemed, and with that session update_user() can set
// the new password.
AuthReply AuthService::recover(const json& body, const std::string& redirect_to) {
    std::string email = normalize_email(body);
    store_.write([&](db::Database& db) {
        // Same reply whether or not the address has an account.
        if (auto account = find_account(db, "email", email)) send_link(db, *account, "recovery", redirect_to);
    });
    return AuthReply{200, "{}", {}};
}

namespace {

std::string trimmed_text(const json& value) {
    // Anything but a string, such as the null used for a missing key, becomes empty text.
    return value.is_string() ? text::trim(value.get_ref<const std::string&>()) : std::string();
}

}  // namespace

// A school registered with e-mail confirmation on never reaches the registration operation (the
// client only calls it with a session), so confirming the address creates the school and the
// administrator's profile from the sign-up's metadata, as that operation would have.
void AuthService::create_registered_school(db::Database& db, const Account& account, const std::string& now) {
    // The names are trimmed and checked again here, because the metadata may have changed between
    // the sign-up and the confirmation.
    std::string school_name = trimmed_text(account.metadata.value("school_name", json()));
    std::string full_name = trimmed_text(account.metadata.value("full_name", json()));
    // Returns without an error, so the confirmation or sign-up goes on without a school.
    if (schools::registration_error(school_name, full_name)) return;
    // The profile shares the account's id, so an existing one means the user already belongs
    // somewhere and must not get a second school.
    if (!db.query("SELECT 1 FROM profiles WHERE id = ?1", {account.id}).empty()) return;
    std::string school_id = crypto::random_uuid();
    // The school goes in first because the profile refers to its id. Both rows take the caller's
    // `now` for their two timestamps.
    db.query("INSERT INTO schools (id, name, created_at, updated_at) VALUES (?1, ?2, ?3, ?3)",
             {school_id, school_name, now});
    db.query(
        "INSERT INTO profiles (id, full_name, email, role, school_id, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, 'admin', ?4, ?5, ?5)",
        {account.id, full_name.empty() ? db::Value{} : db::Value{full_name}, account.email, school_id, now});
}

// Exchanges a one-time token for a new session. It opens no transaction itself, so the caller must
// hold one: the used mark, the confirmation, the school and the session have to be kept or dropped
// together.
AuthService::Redeemed AuthService::redeem_link(db::Database& db, const std::string& token, const std::string& type) {
    // Clients may call the sign-up confirmation 'email', but send_link() stores it as 'signup'.
    std::string stored = type == "email" ? "signup" : type;
    // One query covers a token that is unknown, used, expired or of another type, and all four
    // give the same error. A link made at second t last works at t + 86399.
    auto rows = db.query(
        "SELECT user_id, coalesce(redirect_to, '') FROM auth_email_links WHERE token_hash = ?1 AND type = ?2 "
        "AND used = 0 AND expires_at > ?3",
        {token_hash(token), stored, static_cast<std::int64_t>(now_seconds())});
    if (rows.empty()) throw AuthError(403, "otp_expired", "Email link is invalid or has expired");
    db.query("UPDATE auth_email_links SET used = 1 WHERE token_hash = ?1", {token_hash(token)});
    auto account = find_account(db, "id", std::get<std::string>(rows[0][0]));
    if (!account) throw AuthError(403, "otp_expired", "Email link is invalid or has expired");
    // One reading of the clock serves the confirmation, the sign-in time and the new school.
    std::string now = store_.now();
    // Must come before the next line: once confirmed_at is filled, this condition is false and the
    // school would not be created.
    if (stored == "signup" && account->confirmed_at.empty()) create_registered_school(db, *account, now);
    // An earlier confirmation time is kept. A recovery link confirms the address too, since it is
    // redeemed with a token sent there.
    if (account->confirmed_at.empty()) account->confirmed_at = now;
    account->last_sign_in_at = now;
    db.query("UPDATE auth_users SET email_confirmed_at = ?1, last_sign_in_at = ?2 WHERE id = ?3",
             {account->confirmed_at, now, account->id});
    return {session_for(db, *account, create_session(db, account->id)), std::get<std::string>(rows[0][1])};
}

// Opened by a browser, so both outcomes are a 303 redirect with the result in the fragment. A
// redirect given in the query wins over the one stored with the link, and either passes through
// allowed_redirect() here.
AuthReply AuthService::verify_link(const std::string& token, const std::string& type, const std::string& redirect_to) {
    AuthReply reply;
    reply.status = 303;
    try {
        Redeemed r = store_.write([&](db::Database& db) {
            db::Transaction tx(db);
            Redeemed out = redeem_link(db, token, type);
            tx.commit();
            return out;
        });
        // The session travels in the fragment, where the client library picks it up.
        std::string target = allowed_redirect(redirect_to.empty() ? r.redirect_to : redirect_to);
        const json& s = r.session;
        // The type is echoed only after redeem_link() matched it to a stored link, and 'email' is
        // reported as signup.
        reply.location = target + "#access_token=" + s["access_token"].get<std::string>() +
                         "&expires_at=" + std::to_string(s["expires_at"].get<long long>()) +
                         "&expires_in=" + std::to_string(s["expires_in"].get<long long>()) +
                         "&refresh_token=" + s["refresh_token"].get<std::string>() +
                         "&token_type=bearer&type=" + (type == "email" ? "signup" : type);
    } catch (const AuthError& e) {
        // The stored redirect is not available after a failure, so only the one from the query is
        // used, or the fallback when it is empty.
        reply.location = allowed_redirect(redirect_to) + "#error=access_denied&error_code=" + e.code +
                         "&error_description=" + form_encode(e.what());
    }
    return reply;
}

AuthReply AuthService::verify_otp(const json& body) {
    if (!body.is_object() || !body.contains("type") || !body["type"].is_string())
        throw AuthError(400, "validation_failed", "Verify requires a verification type");
    // Either field carries the plain token, because redeem_link() hashes whatever it gets;
    // token_hash wins when both are strings.
    std::string token = body.contains("token_hash") && body["token_hash"].is_string()
                            ? body["token_hash"].get<std::string>()
                        : body.contains("token") && body["token"].is_string() ? body["token"].get<std::string>()
                                                                              : "";
    if (token.empty()) throw AuthError(400, "validation_failed", "Verify requires a token");
    // Errors leave as AuthError and become JSON replies, unlike in verify_link(). A throw skips
    // the commit, so the link is not used up.
    return store_.write([&](db::Database& db) {
        db::Transaction tx(db);
        Redeemed r = redeem_link(db, token, body["type"].get<std::string>());
        tx.commit();
        return AuthReply{200, r.session.dump(), {}};
    });
}

// Deleting session rows is the whole logout: refresh tokens go by cascade, and access tokens fail
// the session lookup on their next use. 'local' ends this session, 'others' all but this one, and
// any other scope every session of the account.
AuthReply AuthService::logout(const std::string& bearer, const std::string& scope) {
    return store_.write([&](db::Database& db) {
        auto [account, sessionId] = authenticated(db, bearer);
        if (scope == "local") db.query("DELETE FROM auth_sessions WHERE id = ?1", {sessionId});
        else if (scope == "others")
            db.query("DELETE FROM auth_sessions WHERE user_id = ?1 AND id <> ?2", {account.id, sessionId});
        else db.query("DELETE FROM auth_sessions WHERE user_id = ?1", {account.id});
        return AuthReply{204, "", {}};
    });
}

// Tells the policy code who is calling. The bearer token decides the identity, the apikey stands
// in when there is none, and failures are thrown as CallerError.
policy::Caller AuthService::caller(const std::string& apikey, const std::string& authorization) {
    std::string token = bearer_token(authorization);
    if (token.empty()) token = apikey;
    if (token.empty()) throw CallerError("No API key found in request", false, true);
    json claims;
    try {
        claims = verify_jwt(token, settings_.jwt_secret, now_seconds());
        // When both are sent, the key must verify too, though its claims are not used.
        if (!apikey.empty() && apikey != token) verify_jwt(apikey, settings_.jwt_secret, now_seconds());
    } catch (const TokenError& e) {
        throw CallerError(e.what(), e.expired);
    }
    policy::Caller caller;
    std::string role = claims.value("role", "");
    // An anonymous caller has no session or profile, so this returns the default Caller without
    // touching the database.
    if (role == "anon") return caller;
    if (role != "authenticated") throw CallerError("JWT role is not allowed", false);
    caller.signed_in = true;
    // A missing claim becomes empty text, which then fails the session lookup below.
    caller.user_id = claims.value("sub", "");
    caller.email = claims.value("email", "");
    caller.session_id = claims.value("session_id", "");
    store_.read([&](db::Database& db) {
        if (db.query("SELECT 1 FROM auth_sessions WHERE id = ?1 AND user_id = ?2", {caller.session_id, caller.user_id})
                .empty())
            throw CallerError("JWT session has ended", false);
        // The role and school come from the profile and not from the token, so a change to them
        // applies from the next request. Without a profile row, both keep their defaults.
        auto rows = db.query("SELECT coalesce(role, ''), coalesce(school_id, '') FROM profiles WHERE id = ?1",
                             {caller.user_id});
        if (!rows.empty()) {
            caller.role = std::get<std::string>(rows[0][0]);
            caller.school_id = std::get<std::string>(rows[0][1]);
        }
        caller.platform_staff = !db.query("SELECT 1 FROM platform_staff WHERE user_id = ?1", {caller.user_id}).empty();
    });
    return caller;
}

// Throws std::invalid_argument for an unknown address, but AuthError for a malformed one. Adding
// the same account again changes nothing, because the existing row is kept with its first date.
void AuthService::add_platform_staff(db::Database& db, const std::string& email, const std::string& now) {
    std::string normalized = normalize_email(json{{"email", email}});
    auto account = find_account(db, "email", normalized);
    if (!account) throw std::invalid_argument("no account has the address " + normalized);
    db.query("INSERT OR IGNORE INTO platform_staff (user_id, created_at) VALUES (?1, ?2)", {account->id, now});
}

}  // namespace talvo::auth
