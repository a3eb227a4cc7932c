#pragma once
// The server operations of the web deployment, served at `/_serverFn/<id>`: the school
// registration, the invite previews and sign-ups, the parent's code redemption, the lead forms,
// the contact form and the page-view reports. Each works on plain JSON arguments; a refusal is an
// OperationError whose message is for the page.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "db/store.h"
#include "invites/invite_rules.h"
#include "policy/caller.h"

namespace talvo::server_ops {

class OperationError : public std::runtime_error {
public:
    explicit OperationError(const std::string& message, int status = 400)
        : std::runtime_error(message), status(status) {}
    int status;
};

// Who calls: the verified account of the bearer token, if one was sent and is valid.
struct OperationCaller {
    std::optional<policy::Caller> user;
};

class ServerOperations {
public:
    explicit ServerOperations(db::Store& store);

    static void create_tables(db::Database& db);

    // The operation served under `id` (SHA-256 of its name, as the client build computes it).
    struct Operation {
        std::string name;
        bool needs_user;
        std::function<nlohmann::json(const OperationCaller&, const nlohmann::json&)> run;  // discarded = no result
    };
    const Operation* find(const std::string& id) const;
    static std::string id_of(const std::string& name);

    nlohmann::json submit_lead(const nlohmann::json& data);
    nlohmann::json send_contact_message(const nlohmann::json& data);
    void record_page_view(const OperationCaller& caller, const nlohmann::json& data);
    void register_school(const policy::Caller& user, const nlohmann::json& data);
    nlohmann::json preview_invite(invites::Kind kind, const nlohmann::json& data);
    void signup(invites::Kind kind, const nlohmann::json& data);
    void redeem_parent_invite(const policy::Caller& user, const nlohmann::json& data);

private:
    db::Store& store_;
    std::map<std::string, Operation> operations_;
};

}  // namespace talvo::server_ops
