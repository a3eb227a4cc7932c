#include "register_services.hpp"

#include <optional>
#include <string>

#include "app_folders.hpp"
#include "services/process/restart.hpp"
#include "services/sql/sql_service.hpp"

namespace talvo {
namespace {

// Holds a service's place in the registration order until its commands are
// built: it answers to its name and needs no set-up.
class CommandlessService final : public Service {
public:
    explicit CommandlessService(std::string name) : name_(std::move(name)) {}
    std::string_view name() const override { return name_; }
    void setup(const AppContext&) override {}

private:
    std::string name_;
};

// The pages' databases live in the per-user configuration folder named by the identifier.
class SqlEntry final : public Service {
public:
    std::string_view name() const override { return "sql"; }
    void setup(const AppContext& context) override {
        service_.emplace(app_folders(context.settings.identifier).config);
    }
    void add_commands(bridge::Router& router) override { sql::start_sql_service(router, *service_); }
    void close_all() {
        if (service_) service_->close(std::nullopt);
    }

private:
    std::optional<sql::SqlService> service_;
};

// Restarting closes the databases first, so the new copy finds them complete.
class ProcessEntry final : public Service {
public:
    explicit ProcessEntry(SqlEntry& sql)
        : service_(process::current_arguments(), {[&sql] { sql.close_all(); }, process::end_process_now}) {}
    std::string_view name() const override { return "process"; }
    void setup(const AppContext&) override {}
    void add_commands(bridge::Router& router) override { process::start_process_service(router, service_); }

private:
    process::RestartService service_;
};

}  // namespace

void register_services(ServiceRegistry& registry) {
    auto sql = std::make_unique<SqlEntry>();
    SqlEntry& sql_entry = *sql;
    registry.add(std::move(sql));
    registry.add(std::make_unique<CommandlessService>("updater"));
    registry.add(std::make_unique<ProcessEntry>(sql_entry));
}

}  // namespace talvo
