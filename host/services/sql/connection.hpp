#pragma once

#include "services/sql/statement_cache.hpp"

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace talvo::sql {

struct ConnectionSettings {
    std::chrono::milliseconds busy_timeout{5000};
    std::size_t statement_cache = 100;
    std::size_t queue_capacity = 50;
};

using Work = std::function<void(sqlite3*, StatementCache&)>;

// One SQLite connection and the thread that owns it. The connection is opened, used and
// closed on that thread only; work reaches it through a bounded queue.
class Connection {
public:
    // Opens the file (creating it when missing) with foreign keys on; fails with the SQLite error.
    Connection(const std::filesystem::path& file, const ConnectionSettings& settings);
    ~Connection();  // finishes the queued work, then closes the connection

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs `work` on the connection's thread and waits for it; its exception is rethrown here.
    // Waits while the queue is full.
    void run(Work work);

    std::chrono::steady_clock::time_point opened_at() const { return opened_at_; }

private:
    // A job's failure comes back as its message, so no exception object is shared between threads.
    struct Job {
        Work work;
        std::promise<std::optional<std::string>> failure;
    };
    void serve(const std::filesystem::path& file, ConnectionSettings settings,
               std::promise<std::optional<std::string>> opened);

    std::chrono::steady_clock::time_point opened_at_ = std::chrono::steady_clock::now();
    std::size_t queue_capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace talvo::sql
