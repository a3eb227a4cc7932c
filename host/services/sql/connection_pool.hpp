#pragma once

#include "services/sql/connection.hpp"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace talvo::sql {

struct PoolSettings {
    std::size_t max_connections = 10;
    std::chrono::milliseconds acquire_timeout = std::chrono::seconds(30);
    std::chrono::milliseconds idle_timeout = std::chrono::minutes(10);
    std::chrono::milliseconds max_lifetime = std::chrono::minutes(30);
    std::chrono::milliseconds sweep_interval = std::chrono::seconds(30);  // how often idle ones are checked
    ConnectionSettings connection;
};

// Connections to one database file, opened when needed. A caller waits for a free connection
// up to the acquire timeout; connections idle too long or open too long are closed.
class ConnectionPool {
public:
    ConnectionPool(std::filesystem::path file, PoolSettings settings);
    ~ConnectionPool();

    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    // Runs `work` on a free connection of the pool.
    void run(Work work);

    std::size_t open_connections() const;

private:
    struct Idle {
        std::unique_ptr<Connection> connection;
        std::chrono::steady_clock::time_point since;
    };

    std::unique_ptr<Connection> acquire();
    void release(std::unique_ptr<Connection> connection);
    // Takes out the idle connections that have expired, to be closed outside the lock.
    std::vector<std::unique_ptr<Connection>> take_expired(std::chrono::steady_clock::time_point now);
    bool expired(const Connection& connection, std::chrono::steady_clock::time_point now) const;
    void sweep(const std::stop_token& stop);

    std::filesystem::path file_;
    PoolSettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::condition_variable_any sweeper_wake_;
    std::vector<Idle> idle_;
    std::size_t open_ = 0;  // idle, in use and being opened
    std::jthread sweeper_;
};

}  // namespace talvo::sql
