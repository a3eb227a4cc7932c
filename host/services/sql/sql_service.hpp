#pragma once

#include "bridge/json.hpp"
#include "bridge/router.hpp"
#include "services/sql/connection_pool.hpp"
#include "services/sql/statements.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace talvo::sql {

// The file a "sqlite:" connection string names: the rest of the string, a plain file name
// (letters, digits, ".", "-", "_"; not starting with "."), within `folder`. Other schemes fail
// with "invalid connection url: …", other names with "invalid database name: …".
std::filesystem::path database_file(std::string_view connection_string, const std::filesystem::path& folder);

// The pages' SQL databases, by the connection string they were loaded with.
class SqlService {
public:
    // `folder` is the application's per-user configuration folder; it is created when needed.
    explicit SqlService(std::filesystem::path folder, PoolSettings settings = {});

    // Opens the database (a missing file is created in WAL mode) and keeps its pool under the
    // connection string. A database loaded already stays open as it is, unless its file has gone;
    // then a new one replaces it.
    std::string load(const std::string& connection_string);
    ExecResult execute(const std::string& db, std::string_view query, const Json& values);
    Json select(const std::string& db, std::string_view query, const Json& values);
    // Closes the named database, or every database when no name is given.
    void close(const std::optional<std::string>& db);

private:
    std::shared_ptr<ConnectionPool> pool(const std::string& db) const;

    std::filesystem::path folder_;
    PoolSettings settings_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<ConnectionPool>> pools_;
};

// The SQL service's commands: load, execute, select, close.
void start_sql_service(bridge::Router& router, SqlService& service);

}  // namespace talvo::sql
