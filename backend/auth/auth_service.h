#pragma once
// The authentication service (`/auth/v1/…`): accounts with Argon2id passwords, sessions with
// single-use refresh tokens, signed access tokens, e-mail links (written to a mail outbox in the
// data folder, since no mail is sent), and resolution of the caller of every request.
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "db/store.h"
#include "policy/caller.h"
#include "settings/settings.h"

namespace talvo::auth {

// A refusal, rendered as the authentication service's error body.
class AuthError : public std::runtime_error {
public:
    AuthError(int status, std::string code, const std::string& message)
        : std::runtime_error(message), status(status), code(std::move(code)) {}
    int status;
    std::string code;
    nlohmann::json extra = nlohmann::json::object();
};

struct AuthReply {
    int status = 200;
    std::string body;
    std::string location;  // for redirects
};

// A token the table interface refuses; mapped to PGRST301 / PGRST303 there.
class CallerError : public std::runtime_error {
public:
    CallerError(const std::string& message, bool expired, bool no_key = false)
        : std::runtime_error(message), expired(expired), no_key(no_key) {}
    bool expired;
    bool no_key;
};

class AuthService {
public:
    AuthService(db::Store& store, const settings::Settings& settings, std::string public_url);

    // Creates the service's own tables (idempotent).
    static void create_tables(db::Database& db);

    AuthReply signup(const nlohmann::json& body, const std::string& redirect_to);
    AuthReply token(const std::string& grant_type, const nlohmann::json& body);
    AuthReply get_user(const std::string& bearer);
    AuthReply update_user(const std::string& bearer, const nlohmann::json& body);
    AuthReply recover(const nlohmann::json& body, const std::string& redirect_to);
    AuthReply verify_link(const std::string& token, const std::string& type, const std::string& redirect_to);
    AuthReply verify_otp(const nlohmann::json& body);
    AuthReply logout(const std::string& bearer, const std::string& scope);

    // The caller of a table request, from its `apikey` and `Authorization` headers.
    policy::Caller caller(const std::string& apikey, const std::string& authorization);

    // Records an existing account as platform staff (the administration command).
    static void add_platform_staff(db::Database& db, const std::string& email, const std::string& now);

private:
public:
    struct Account;

private:
    struct Redeemed {
        nlohmann::json session;
        std::string redirect_to;
    };
    // Uses an e-mail link once and opens a session for its account; throws AuthError.
    Redeemed redeem_link(db::Database& db, const std::string& token, const std::string& type);
    // On the first confirmation of a sign-up that named a school: that school and its administrator.
    void create_registered_school(db::Database& db, const Account& account, const std::string& now);
    nlohmann::json session_for(db::Database& db, const Account& account, const std::string& session_id);
    std::string issue_refresh_token(db::Database& db, const std::string& session_id);
    std::string create_session(db::Database& db, const std::string& user_id);
    void send_link(db::Database& db, const Account& account, const std::string& type, const std::string& redirect_to);
    std::string allowed_redirect(const std::string& requested) const;
    // Throws a 422 when user metadata is larger than the settings allow.
    void check_metadata_size(const nlohmann::json& metadata) const;
    // The account and session of a valid access token; throws AuthError.
    std::pair<Account, std::string> authenticated(db::Database& db, const std::string& bearer);

    db::Store& store_;
    const settings::Settings& settings_;
    std::string publicUrl_;
};

}  // namespace talvo::auth
