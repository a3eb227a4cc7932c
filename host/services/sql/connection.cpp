/*
 * Gives each SQLite connection a thread of its own and feeds it work through a bounded queue. The
 * constructor starts the thread and waits until it reports that the database opened or why it
 * failed. After that, callers queue a job and block on its future while the thread runs jobs in
 * order of arrival. One mutex and one condition variable guard the queue and the stop flag for
 * both sides.
 */
#include "services/sql/connection.hpp"

#include "services/sql/sqlite_error.hpp"

#include <memory>

namespace talvo::sql {

namespace {

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

// Statements reach only the opened database: attaching another file (VACUUM INTO attaches
// its target too), detaching and loading extensions are refused whatever the page sends.
int confine(void*, int action, const char* first, const char*, const char*, const char*) {
    switch (action) {
        case SQLITE_ATTACH:
            // Plain VACUUM attaches an unnamed temporary database; any named file is refused.
            return first && *first ? SQLITE_DENY : SQLITE_OK;
        case SQLITE_DETACH:
            return SQLITE_DENY;
        case SQLITE_FUNCTION:
            return first && sqlite3_stricmp(first, "load_extension") == 0 ? SQLITE_DENY : SQLITE_OK;
        default:
            return SQLITE_OK;
    }
}

Database open_database(const std::filesystem::path& file, const ConnectionSettings& settings) {
    sqlite3* raw = nullptr;
    // NOMUTEX turns off SQLite's own locking for the connection, which holds only while a single
    // thread uses it.
    int result =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands back a handle even when opening fails, so it is owned before the result
    // is checked. Without a handle, the message has to come from the result code alone.
    Database db(raw);
    if (result != SQLITE_OK) {
        if (!db) throw SqliteError(result, sqlite3_errstr(result));
        throw_last_error(db.get());
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), static_cast<int>(settings.busy_timeout.count()));
    // SQLite keeps this setting per connection, not in the file, so every newly opened connection
    // has to set it again.
    if (sqlite3_exec(db.get(), "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw_last_error(db.get());
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_set_authorizer(db.get(), confine, nullptr);
    return db;
}

}  // namespace

Connection::Connection(const std::filesystem::path& file, const ConnectionSettings& settings)
    : queue_capacity_(std::max<std::size_t>(1, settings.queue_capacity)) {
    std::promise<std::optional<std::string>> opened;
    auto open_failure = opened.get_future();
    thread_ = std::thread(&Connection::serve, this, file, settings, std::move(opened));
    if (auto message = open_failure.get()) {
        // The destructor does not run when a constructor throws, and destroying a thread that is
        // still joinable would terminate the program.
        thread_.join();
        throw std::runtime_error(*message);
    }
}

Connection::~Connection() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

// Work must not call run on its own connection: it would wait for the very thread it occupies.
void Connection::run(Work work) {
    std::future<std::optional<std::string>> failure;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return queue_.size() < queue_capacity_; });
        queue_.push_back(Job{std::move(work), {}});
        // The future is taken under the lock, because the thread may move the job out of the queue
        // as soon as the lock is free.
        failure = queue_.back().failure.get_future();
    }
    changed_.notify_all();
    // Only the message crosses over, so a SqliteError arrives as a plain runtime_error without its
    // code.
    if (auto message = failure.get()) throw std::runtime_error(*message);
}

void Connection::serve(const std::filesystem::path& file, ConnectionSettings settings,
                       std::promise<std::optional<std::string>> opened) {
    Database db;
    try {
        db = open_database(file, settings);
    } catch (const std::exception& error) {
        opened.set_value(error.what());
        return;
    }
    opened.set_value(std::nullopt);

    StatementCache cache(settings.statement_cache);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping alone does not end the loop: with two jobs still queued at destruction,
            // both run first, and their callers get an answer.
            if (queue_.empty()) break;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        changed_.notify_all();  // room in the queue
        std::optional<std::string> failure;
        try {
            job.work(db.get(), cache);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        job.failure.set_value(std::move(failure));
    }
    cache.clear();  // statements are finalised before the connection closes
}

}  // namespace talvo::sql
