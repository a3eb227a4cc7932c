#include "auth/auth_service.h"
#include "text/text.h"

#include <sodium.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>

#include "auth/jwt.h"
#include "crypto/random.h"
#include "schools/school_rules.h"
#include "auth/passwords.h"

namespace talvo::auth {

using json = nlohmann::json;

struct AuthService::Account {
    std::string id;
    std::string email;
    std::string passwordHash;
    json metadata = json::object();
    std::string confirmedAt;  // empty: not confirmed
    std::string lastSignInAt;
    std::string createdAt;
    std::string updatedAt;
};

namespace {

constexpr long long kLinkLifetimeSeconds = 24 * 3600;

long long nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Tokens are kept only as hashes, so a copy of the database holds no usable token.
std::string tokenHash(const std::string& token) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

std::string normalizeEmail(const json& body) {
    if (!body.is_object() || !body.contains("email") || !body["email"].is_string())
        throw AuthError(400, "validation_failed", "An email address is required");
    std::string email = body["email"].get<std::string>();
    auto b = email.find_first_not_of(" \t\r\n");
    auto e = email.find_last_not_of(" \t\r\n");
    email = b == std::string::npos ? "" : email.substr(b, e - b + 1);
    for (auto& c : email) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto at = email.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= email.size() || email.find_first_of(" \t,;<>") != std::string::npos ||
        email.size() > 254)
        throw AuthError(400, "validation_failed", "Unable to validate email address: invalid format");
    return email;
}

std::string passwordOf(const json& body) {
    if (!body.contains("password") || !body["password"].is_string())
        throw AuthError(400, "validation_failed", "A password is required");
    return body["password"].get<std::string>();
}

void checkPasswordStrength(const std::string& password) {
    if (std::string problem = passwordProblem(password); !problem.empty()) {
        AuthError e(422, "weak_password", problem);
        e.extra = {{"weak_password", {{"reasons", {"length"}}, {"message", e.what()}}}};
        throw e;
    }
}

std::string bearerToken(const std::string& header) {
    if (header.size() > 7 && (header.rfind("Bearer ", 0) == 0 || header.rfind("bearer ", 0) == 0)) return header.substr(7);
    return {};
}

std::string originOf(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    auto end = url.find_first_of("/?#", scheme + 3);
    std::string origin = url.substr(0, end);
    for (auto& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return origin;
}

// A redirect target parsed and written again: scheme, a plain host and port (no user part),
// then the path, query and fragment with anything unsafe in a header or a URL percent-encoded.
// Control characters refuse the whole target, so a Location header can never be split.
std::optional<std::string> cleanRedirect(const std::string& url) {
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return std::nullopt;
    auto scheme = url.find("://");
    if (scheme == std::string::npos || scheme == 0) return std::nullopt;
    for (std::size_t i = 0; i < scheme; ++i)
        if (!std::isalnum(static_cast<unsigned char>(url[i])) && url[i] != '+' && url[i] != '-' && url[i] != '.')
            return std::nullopt;
    auto end = url.find_first_of("/?#", scheme + 3);
    std::string authority = url.substr(scheme + 3, end == std::string::npos ? std::string::npos : end - scheme - 3);
    if (authority.empty()) return std::nullopt;
    for (unsigned char c : authority)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']') return std::nullopt;
    std::string out = url.substr(0, scheme + 3) + authority;
    static const char* hex = "0123456789ABCDEF";
    for (std::size_t i = end == std::string::npos ? url.size() : end; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (c >= 0x80 || c == ' ' || std::strchr("\"<>\\^`{|}", c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string formEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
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

AuthService::AuthService(db::Store& store, const settings::Settings& settings, std::string publicUrl)
    : store_(store), settings_(settings), publicUrl_(std::move(publicUrl)) {}

void AuthService::createTables(db::Database& db) {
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

std::optional<AuthService::Account> findAccount(db::Database& db, const std::string& column, const std::string& value) {
    auto rows = db.query("SELECT id, email, password_hash, user_metadata, coalesce(email_confirmed_at, ''), "
                         "coalesce(last_sign_in_at, ''), created_at, updated_at FROM auth_users WHERE " +
                             column + " = ?1",
                         {value});
    if (rows.empty()) return std::nullopt;
    auto text = [&](int i) { return std::get<std::string>(rows[0][static_cast<std::size_t>(i)]); };
    AuthService::Account a;
    a.id = text(0);
    a.email = text(1);
    a.passwordHash = text(2);
    a.metadata = json::parse(text(3), nullptr, false);
    if (!a.metadata.is_object()) a.metadata = json::object();
    a.confirmedAt = text(4);
    a.lastSignInAt = text(5);
    a.createdAt = text(6);
    a.updatedAt = text(7);
    return a;
}

json userJson(const AuthService::Account& a) {
    auto orNull = [](const std::string& s) { return s.empty() ? json(nullptr) : json(s); };
    return {{"id", a.id},
            {"aud", "authenticated"},
            {"role", "authenticated"},
            {"email", a.email},
            {"email_confirmed_at", orNull(a.confirmedAt)},
            {"confirmed_at", orNull(a.confirmedAt)},
            {"phone", ""},
            {"last_sign_in_at", orNull(a.lastSignInAt)},
            {"app_metadata", {{"provider", "email"}, {"providers", {"email"}}}},
            {"user_metadata", a.metadata},
            {"identities", json::array()},
            {"created_at", a.createdAt},
            {"updated_at", a.updatedAt},
            {"is_anonymous", false}};
}

}  // namespace

std::string AuthService::createSession(db::Database& db, const std::string& userId) {
    std::string id = crypto::randomUuid();
    db.query("INSERT INTO auth_sessions (id, user_id, created_at) VALUES (?1, ?2, ?3)", {id, userId, store_.now()});
    return id;
}

std::string AuthService::issueRefreshToken(db::Database& db, const std::string& sessionId) {
    std::string token = crypto::randomToken();
    db.query("INSERT INTO auth_refresh_tokens (token_hash, session_id, created_at) VALUES (?1, ?2, ?3)",
             {tokenHash(token), sessionId, store_.now()});
    return token;
}

json AuthService::sessionFor(db::Database& db, const Account& account, const std::string& sessionId) {
    long long iat = nowSeconds();
    long long exp = iat + settings_.accessTokenTtl;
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
                   {"session_id", sessionId},
                   {"is_anonymous", false}};
    return {{"access_token", signJwt(claims, settings_.jwtSecret)},
            {"token_type", "bearer"},
            {"expires_in", settings_.accessTokenTtl},
            {"expires_at", exp},
            {"refresh_token", issueRefreshToken(db, sessionId)},
            {"user", userJson(account)}};
}

void AuthService::sendLink(db::Database& db, const Account& account, const std::string& type, const std::string& redirectTo) {
    std::string token = crypto::randomToken();
    std::string target = allowedRedirect(redirectTo);
    db.query("INSERT INTO auth_email_links (token_hash, user_id, type, redirect_to, expires_at) VALUES (?1, ?2, ?3, ?4, ?5)",
             {tokenHash(token), account.id, type, target, static_cast<std::int64_t>(nowSeconds() + kLinkLifetimeSeconds)});
    std::string link = publicUrl_ + "/auth/v1/verify?token=" + token + "&type=" + type + "&redirect_to=" + formEncode(target);
    // No mail leaves this machine: the message is appended to the outbox file, readable only
    // by the owner of the data folder.
    std::string path = settings_.mailOutboxPath();
    {
        std::ofstream touch(path, std::ios::app);
    }
    ::chmod(path.c_str(), 0600);
    std::ofstream out(path, std::ios::app);
    out << json{{"to", account.email}, {"type", type}, {"link", link}, {"created_at", store_.now()}}.dump() << "\n";
}

std::string AuthService::allowedRedirect(const std::string& requested) const {
    std::string fallback = settings_.siteUrl.empty() ? publicUrl_ : settings_.siteUrl;
    if (requested.empty()) return fallback;
    std::optional<std::string> clean = cleanRedirect(requested);
    if (!clean) return fallback;
    std::string origin = originOf(*clean);
    if (origin == originOf(publicUrl_) || origin == originOf(fallback)) return *clean;
    for (const auto& allowed : settings_.clientOrigins)
        if (originOf(allowed) == origin) return *clean;
    return fallback;
}

AuthReply AuthService::signup(const json& body, const std::string& redirectTo) {
    std::string email = normalizeEmail(body);
    std::string password = passwordOf(body);
    checkPasswordStrength(password);
    json metadata = body.contains("data") && body["data"].is_object() ? body["data"] : json::object();
    // A sign-up that names a school registers it: its names are checked before any account exists.
    bool registersSchool = metadata.contains("school_name");
    if (registersSchool) {
        auto textOf = [&](const char* key) { return metadata.value(key, json()).is_string() ? metadata[key].get<std::string>() : std::string(); };
        if (auto error = schools::registrationError(textOf("school_name"), textOf("full_name")))
            throw AuthError(422, "validation_failed", *error);
    }
    std::string hash = hashPassword(password);
    return store_.write([&](db::Database& db) {
        db::Transaction tx(db);
        if (auto existing = findAccount(db, "email", email)) {
            if (!settings_.emailConfirmation)
                throw AuthError(422, "user_already_exists", "User already registered");
            // With confirmation on, the reply looks like a new sign-up, so it does not tell
            // whether the address has an account.
            Account fake;
            fake.id = crypto::randomUuid();
            fake.email = email;
            fake.metadata = metadata;
            fake.createdAt = fake.updatedAt = store_.now();
            return AuthReply{200, userJson(fake).dump(), {}};
        }
        Account a;
        a.id = crypto::randomUuid();
        a.email = email;
        a.passwordHash = hash;
        a.metadata = metadata;
        a.createdAt = a.updatedAt = store_.now();
        if (!settings_.emailConfirmation) a.confirmedAt = a.lastSignInAt = a.createdAt;
        db.query("INSERT INTO auth_users (id, email, password_hash, user_metadata, email_confirmed_at, last_sign_in_at, "
                 "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                 {a.id, a.email, a.passwordHash, a.metadata.dump(),
                  a.confirmedAt.empty() ? db::Value{} : db::Value{a.confirmedAt},
                  a.lastSignInAt.empty() ? db::Value{} : db::Value{a.lastSignInAt}, a.createdAt, a.updatedAt});
        AuthReply reply;
        if (settings_.emailConfirmation) {
            sendLink(db, a, "signup", redirectTo);
            reply.body = userJson(a).dump();
        } else {
            // The account and its school are made together, so no account is left without one.
            if (registersSchool) createRegisteredSchool(db, a, a.createdAt);
            reply.body = sessionFor(db, a, createSession(db, a.id)).dump();
        }
        tx.commit();
        return reply;
    });
}

AuthReply AuthService::token(const std::string& grantType, const json& body) {
    if (grantType == "password") {
        std::string email = normalizeEmail(body);
        std::string password = passwordOf(body);
        auto account = store_.read([&](db::Database& db) { return findAccount(db, "email", email); });
        // The same answer, after the same work, whether or not the address has an account.
        bool ok = account ? verifyPassword(account->passwordHash, password) : (verifyAgainstDummy(password), false);
        if (!ok || !account) throw AuthError(400, "invalid_credentials", "Invalid login credentials");
        if (account->confirmedAt.empty()) throw AuthError(400, "email_not_confirmed", "Email not confirmed");
        return store_.write([&](db::Database& db) {
            db::Transaction tx(db);
            account->lastSignInAt = store_.now();
            db.query("UPDATE auth_users SET last_sign_in_at = ?1 WHERE id = ?2", {account->lastSignInAt, account->id});
            AuthReply reply{200, sessionFor(db, *account, createSession(db, account->id)).dump(), {}};
            tx.commit();
            return reply;
        });
    }
    if (grantType == "refresh_token") {
        if (!body.is_object() || !body.contains("refresh_token") || !body["refresh_token"].is_string())
            throw AuthError(400, "validation_failed", "A refresh token is required");
        std::string hash = tokenHash(body["refresh_token"].get<std::string>());
        return store_.write([&](db::Database& db) {
            db::Transaction tx(db);
            auto rows = db.query("SELECT r.used, r.session_id, s.user_id FROM auth_refresh_tokens r JOIN auth_sessions s "
                                 "ON s.id = r.session_id WHERE r.token_hash = ?1",
                                 {hash});
            if (rows.empty()) throw AuthError(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
            std::string sessionId = std::get<std::string>(rows[0][1]);
            if (std::get<std::int64_t>(rows[0][0]) != 0) {
                // A refresh token used twice may have been copied: end the whole session.
                db.query("DELETE FROM auth_sessions WHERE id = ?1", {sessionId});
                tx.commit();
                throw AuthError(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
            }
            db.query("UPDATE auth_refresh_tokens SET used = 1 WHERE token_hash = ?1", {hash});
            auto account = findAccount(db, "id", std::get<std::string>(rows[0][2]));
            if (!account) throw AuthError(400, "user_not_found", "User from refresh token no longer exists");
            AuthReply reply{200, sessionFor(db, *account, sessionId).dump(), {}};
            tx.commit();
            return reply;
        });
    }
    throw AuthError(400, "unsupported_grant_type",
                    "unsupported_grant_type: the grant type must be password or refresh_token");
}

std::pair<AuthService::Account, std::string> AuthService::authenticated(db::Database& db, const std::string& bearer) {
    std::string token = bearerToken(bearer);
    if (token.empty()) throw AuthError(401, "no_authorization", "This endpoint requires a Bearer token");
    json claims;
    try {
        claims = verifyJwt(token, settings_.jwtSecret, nowSeconds());
    } catch (const TokenError& e) {
        throw AuthError(403, "bad_jwt", std::string("invalid JWT: unable to parse or verify signature, ") + e.what());
    }
    if (claims.value("role", "") != "authenticated" || !claims.contains("sub"))
        throw AuthError(403, "bad_jwt", "invalid claim: missing sub claim");
    std::string sessionId = claims.value("session_id", "");
    if (db.query("SELECT 1 FROM auth_sessions WHERE id = ?1 AND user_id = ?2", {sessionId, claims.value("sub", "")}).empty())
        throw AuthError(403, "session_not_found", "Session from session_id claim in JWT does not exist");
    auto account = findAccount(db, "id", claims.value("sub", ""));
    if (!account) throw AuthError(403, "user_not_found", "User from sub claim in JWT does not exist");
    return {*account, sessionId};
}

AuthReply AuthService::getUser(const std::string& bearer) {
    return store_.read([&](db::Database& db) { return AuthReply{200, userJson(authenticated(db, bearer).first).dump(), {}}; });
}

AuthReply AuthService::updateUser(const std::string& bearer, const json& body) {
    if (!body.is_object()) throw AuthError(400, "validation_failed", "Expected a JSON object");
    if (body.contains("email") && !body["email"].is_null())
        throw AuthError(422, "email_change_not_supported", "Changing the email address is not supported");
    std::string hash;
    if (body.contains("password")) {
        std::string password = passwordOf(body);
        checkPasswordStrength(password);
        hash = hashPassword(password);
    }
    return store_.write([&](db::Database& db) {
        db::Transaction tx(db);
        auto [account, sessionId] = authenticated(db, bearer);
        if (body.contains("data") && body["data"].is_object())
            for (const auto& [k, v] : body["data"].items()) account.metadata[k] = v;
        if (!hash.empty()) {
            account.passwordHash = hash;
            // A new password ends every other session of the account (a stolen one included).
            db.query("DELETE FROM auth_sessions WHERE user_id = ?1 AND id <> ?2", {account.id, sessionId});
        }
        account.updatedAt = store_.now();
        db.query("UPDATE auth_users SET password_hash = ?1, user_metadata = ?2, updated_at = ?3 WHERE id = ?4",
                 {account.passwordHash, account.metadata.dump(), account.updatedAt, account.id});
        tx.commit();
        return AuthReply{200, userJson(account).dump(), {}};
    });
}

AuthReply AuthService::recover(const json& body, const std::string& redirectTo) {
    std::string email = normalizeEmail(body);
    store_.write([&](db::Database& db) {
        // Same reply whether or not the address has an account.
        if (auto account = findAccount(db, "email", email)) sendLink(db, *account, "recovery", redirectTo);
    });
    return AuthReply{200, "{}", {}};
}

namespace {

std::string trimmedText(const json& value) {
    return value.is_string() ? text::trim(value.get_ref<const std::string&>()) : std::string();
}

}  // namespace

// A school registered with e-mail confirmation on never reaches the registration operation (the
// client only calls it with a session), so confirming the address creates the school and the
// administrator's profile from the sign-up's metadata, as that operation would have.
void AuthService::createRegisteredSchool(db::Database& db, const Account& account, const std::string& now) {
    std::string schoolName = trimmedText(account.metadata.value("school_name", json()));
    std::string fullName = trimmedText(account.metadata.value("full_name", json()));
    if (schools::registrationError(schoolName, fullName)) return;
    if (!db.query("SELECT 1 FROM profiles WHERE id = ?1", {account.id}).empty()) return;
    std::string schoolId = crypto::randomUuid();
    db.query("INSERT INTO schools (id, name, created_at, updated_at) VALUES (?1, ?2, ?3, ?3)", {schoolId, schoolName, now});
    db.query("INSERT INTO profiles (id, full_name, email, role, school_id, created_at, updated_at) "
             "VALUES (?1, ?2, ?3, 'admin', ?4, ?5, ?5)",
             {account.id, fullName.empty() ? db::Value{} : db::Value{fullName}, account.email, schoolId, now});
}

AuthService::Redeemed AuthService::redeemLink(db::Database& db, const std::string& token, const std::string& type) {
    std::string stored = type == "email" ? "signup" : type;
    auto rows = db.query("SELECT user_id, coalesce(redirect_to, '') FROM auth_email_links WHERE token_hash = ?1 AND type = ?2 "
                         "AND used = 0 AND expires_at > ?3",
                         {tokenHash(token), stored, static_cast<std::int64_t>(nowSeconds())});
    if (rows.empty()) throw AuthError(403, "otp_expired", "Email link is invalid or has expired");
    db.query("UPDATE auth_email_links SET used = 1 WHERE token_hash = ?1", {tokenHash(token)});
    auto account = findAccount(db, "id", std::get<std::string>(rows[0][0]));
    if (!account) throw AuthError(403, "otp_expired", "Email link is invalid or has expired");
    std::string now = store_.now();
    if (stored == "signup" && account->confirmedAt.empty()) createRegisteredSchool(db, *account, now);
    if (account->confirmedAt.empty()) account->confirmedAt = now;
    account->lastSignInAt = now;
    db.query("UPDATE auth_users SET email_confirmed_at = ?1, last_sign_in_at = ?2 WHERE id = ?3",
             {account->confirmedAt, now, account->id});
    return {sessionFor(db, *account, createSession(db, account->id)), std::get<std::string>(rows[0][1])};
}

AuthReply AuthService::verifyLink(const std::string& token, const std::string& type, const std::string& redirectTo) {
    AuthReply reply;
    reply.status = 303;
    try {
        Redeemed r = store_.write([&](db::Database& db) {
            db::Transaction tx(db);
            Redeemed out = redeemLink(db, token, type);
            tx.commit();
            return out;
        });
        // The session travels in the fragment, where the client library picks it up.
        std::string target = allowedRedirect(redirectTo.empty() ? r.redirectTo : redirectTo);
        const json& s = r.session;
        reply.location = target + "#access_token=" + s["access_token"].get<std::string>() +
                         "&expires_at=" + std::to_string(s["expires_at"].get<long long>()) +
                         "&expires_in=" + std::to_string(s["expires_in"].get<long long>()) +
                         "&refresh_token=" + s["refresh_token"].get<std::string>() + "&token_type=bearer&type=" +
                         (type == "email" ? "signup" : type);
    } catch (const AuthError& e) {
        reply.location = allowedRedirect(redirectTo) + "#error=access_denied&error_code=" + e.code +
                         "&error_description=" + formEncode(e.what());
    }
    return reply;
}

AuthReply AuthService::verifyOtp(const json& body) {
    if (!body.is_object() || !body.contains("type") || !body["type"].is_string())
        throw AuthError(400, "validation_failed", "Verify requires a verification type");
    std::string token = body.contains("token_hash") && body["token_hash"].is_string() ? body["token_hash"].get<std::string>()
                        : body.contains("token") && body["token"].is_string()       ? body["token"].get<std::string>()
                                                                                    : "";
    if (token.empty()) throw AuthError(400, "validation_failed", "Verify requires a token");
    return store_.write([&](db::Database& db) {
        db::Transaction tx(db);
        Redeemed r = redeemLink(db, token, body["type"].get<std::string>());
        tx.commit();
        return AuthReply{200, r.session.dump(), {}};
    });
}

AuthReply AuthService::logout(const std::string& bearer, const std::string& scope) {
    return store_.write([&](db::Database& db) {
        auto [account, sessionId] = authenticated(db, bearer);
        if (scope == "local") db.query("DELETE FROM auth_sessions WHERE id = ?1", {sessionId});
        else if (scope == "others") db.query("DELETE FROM auth_sessions WHERE user_id = ?1 AND id <> ?2", {account.id, sessionId});
        else db.query("DELETE FROM auth_sessions WHERE user_id = ?1", {account.id});
        return AuthReply{204, "", {}};
    });
}

policy::Caller AuthService::caller(const std::string& apikey, const std::string& authorization) {
    std::string token = bearerToken(authorization);
    if (token.empty()) token = apikey;
    if (token.empty()) throw CallerError("No API key found in request", false, true);
    json claims;
    try {
        claims = verifyJwt(token, settings_.jwtSecret, nowSeconds());
        if (!apikey.empty() && apikey != token) verifyJwt(apikey, settings_.jwtSecret, nowSeconds());
    } catch (const TokenError& e) {
        throw CallerError(e.what(), e.expired);
    }
    policy::Caller caller;
    std::string role = claims.value("role", "");
    if (role == "anon") return caller;
    if (role != "authenticated") throw CallerError("JWT role is not allowed", false);
    caller.signedIn = true;
    caller.userId = claims.value("sub", "");
    caller.email = claims.value("email", "");
    caller.sessionId = claims.value("session_id", "");
    store_.read([&](db::Database& db) {
        if (db.query("SELECT 1 FROM auth_sessions WHERE id = ?1 AND user_id = ?2", {caller.sessionId, caller.userId}).empty())
            throw CallerError("JWT session has ended", false);
        auto rows = db.query("SELECT coalesce(role, ''), coalesce(school_id, '') FROM profiles WHERE id = ?1", {caller.userId});
        if (!rows.empty()) {
            caller.role = std::get<std::string>(rows[0][0]);
            caller.schoolId = std::get<std::string>(rows[0][1]);
        }
        caller.platformStaff = !db.query("SELECT 1 FROM platform_staff WHERE user_id = ?1", {caller.userId}).empty();
    });
    return caller;
}

void AuthService::addPlatformStaff(db::Database& db, const std::string& email, const std::string& now) {
    std::string normalized = normalizeEmail(json{{"email", email}});
    auto account = findAccount(db, "email", normalized);
    if (!account) throw std::invalid_argument("no account has the address " + normalized);
    db.query("INSERT OR IGNORE INTO platform_staff (user_id, created_at) VALUES (?1, ?2)", {account->id, now});
}

}  // namespace talvo::auth
