#include "services/sql/sql_service.hpp"

#include "services/sql/sqlite_error.hpp"

#include <stdexcept>

namespace talvo::sql {

std::filesystem::path database_file(std::string_view connection_string, const std::filesystem::path& folder) {
    auto colon = connection_string.find(':');
    if (colon == std::string_view::npos || connection_string.substr(0, colon) != "sqlite") {
        throw std::runtime_error("invalid connection url: " + std::string(connection_string));
    }
    // Pages name a plain file in the application's folder: no path, no parent, no hidden file,
    // so a page can never open or create a database anywhere else.
    auto name = connection_string.substr(colon + 1);
    bool plain = !name.empty() && name.size() <= 255 && name.front() != '.';
    for (char c : name) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '-' || c == '_';
        plain = plain && allowed;
    }
    if (!plain) throw std::runtime_error("invalid database name: " + std::string(connection_string));
    return folder / std::filesystem::path(name);
}

SqlService::SqlService(std::filesystem::path folder, PoolSettings settings)
    : folder_(std::move(folder)), settings_(settings) {}

std::string SqlService::load(const std::string& connection_string) {
    auto file = database_file(connection_string, folder_);
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) throw std::runtime_error("cannot create " + folder_.string() + ": " + error.message());

    bool is_new = !std::filesystem::exists(file);
    if (!is_new) {
        // A reloaded page keeps the pool it had: replacing it closed the last connection of the
        // old pool, which checkpointed the whole write-ahead log while the new page's first
        // statement waited. No state carries over, as a transaction never outlives its call.
        std::lock_guard lock(mutex_);
        if (pools_.contains(connection_string)) return connection_string;
    }
    auto pool = std::make_shared<ConnectionPool>(file, settings_);
    // The first connection opens now, so a database that cannot be opened fails its load.
    pool->run([is_new](sqlite3* db, StatementCache&) {
        if (is_new && sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw_last_error(db);
        }
    });

    std::shared_ptr<ConnectionPool> replaced;  // closed outside the lock
    std::lock_guard lock(mutex_);
    auto& kept = pools_[connection_string];
    replaced = std::exchange(kept, std::move(pool));
    return connection_string;
}

std::shared_ptr<ConnectionPool> SqlService::pool(const std::string& db) const {
    std::lock_guard lock(mutex_);
    auto entry = pools_.find(db);
    if (entry == pools_.end()) throw std::runtime_error("database " + db + " not loaded");
    return entry->second;
}

ExecResult SqlService::execute(const std::string& db, std::string_view query, const Json& values) {
    ExecResult result;
    pool(db)->run([&](sqlite3* connection, StatementCache& cache) {
        result = execute_statements(connection, cache, query, values);
    });
    return result;
}

Json SqlService::select(const std::string& db, std::string_view query, const Json& values) {
    Json rows;
    pool(db)->run(
        [&](sqlite3* connection, StatementCache& cache) { rows = select_rows(connection, cache, query, values); });
    return rows;
}

void SqlService::close(const std::optional<std::string>& db) {
    std::map<std::string, std::shared_ptr<ConnectionPool>> closing;  // closed outside the lock
    std::lock_guard lock(mutex_);
    if (!db) {
        closing.swap(pools_);
        return;
    }
    auto entry = pools_.find(*db);
    if (entry == pools_.end()) throw std::runtime_error("database " + *db + " not loaded");
    closing.insert(pools_.extract(entry));
}

namespace {

Json values_of(const bridge::CommandContext& call) {
    const auto& args = call.args();
    if (!args.contains("values") || args["values"].is_null()) return Json::array();
    return args["values"];
}

}  // namespace

void start_sql_service(bridge::Router& router, SqlService& service) {
    router.add("sql", "load",
               [&service](bridge::CommandContext& call) { return Json(service.load(call.get<std::string>("db"))); });
    router.add("sql", "execute", [&service](bridge::CommandContext& call) {
        auto result = service.execute(call.get<std::string>("db"), call.get<std::string>("query"), values_of(call));
        return Json::array({result.rows_affected, result.last_insert_id});
    });
    router.add("sql", "select", [&service](bridge::CommandContext& call) {
        return service.select(call.get<std::string>("db"), call.get<std::string>("query"), values_of(call));
    });
    router.add("sql", "close", [&service](bridge::CommandContext& call) {
        const auto& args = call.args();
        bool named = args.contains("db") && !args["db"].is_null();
        service.close(named ? std::optional(call.get<std::string>("db")) : std::nullopt);
        return Json(true);
    });
}

}  // namespace talvo::sql
