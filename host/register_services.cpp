#include "register_services.hpp"

#include <optional>

#include "app_folders.hpp"
#include "services/process/restart.hpp"
#include "services/sql/sql_service.hpp"
#include "services/update/default_handler_launcher.hpp"
#include "services/update/settings.hpp"
#include "services/update/updater_service.hpp"

namespace talvo {
namespace {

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

// Ending the program for a restart or an installer closes the databases first, so the next
// copy finds them complete.
process::ShutdownHooks shutdown_hooks(SqlEntry& sql) {
    return {.clean_up = [&sql] { sql.close_all(); }, .end_process = process::end_process_now};
}

// The update service checks the configured endpoint and hands a verified installer to the
// desktop's default handler for its type.
class UpdaterEntry final : public Service {
public:
    explicit UpdaterEntry(process::ShutdownHooks shutdown) : shutdown_(std::move(shutdown)) {}
    std::string_view name() const override { return "updater"; }
    void setup(const AppContext& context) override {
        auto config = update::updater_config(context.settings);
        // Empty except in builds whose tests serve updates over HTTPS with a test certificate.
        config.tls.ca_file = TALVO_UPDATE_CA_FILE;
        auto arguments = process::current_arguments();
        if (!arguments.empty()) arguments.erase(arguments.begin());
        settings_.emplace(updater::UpdaterServiceSettings{.config = std::move(config),
                                                          .launch = update::open_installer_with_default_handler,
                                                          .shutdown = shutdown_,
                                                          .current_arguments = std::move(arguments)});
    }
    void add_commands(bridge::Router& router) override { updater::start_updater_service(router, *settings_); }

private:
    process::ShutdownHooks shutdown_;
    std::optional<updater::UpdaterServiceSettings> settings_;
};

// Restarting starts the same executable with the same arguments once the databases are closed.
class ProcessEntry final : public Service {
public:
    explicit ProcessEntry(SqlEntry& sql) : service_(process::current_arguments(), shutdown_hooks(sql)) {}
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
    registry.add(std::make_unique<UpdaterEntry>(shutdown_hooks(sql_entry)));
    registry.add(std::make_unique<ProcessEntry>(sql_entry));
}

}  // namespace talvo
