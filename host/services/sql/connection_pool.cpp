/*
 * Lends connections to callers one at a time and takes them back afterwards, whether the work
 * succeeded or threw. Acquiring prefers an idle connection, then opens a new one below the limit,
 * and otherwise waits for a release. A background thread regularly removes idle connections that
 * are too old. The mutex guards the idle list and the count of open connections, while opening and
 * closing happen outside it because both can be slow.
 */
#include "services/sql/connection_pool.hpp"

#include <stdexcept>

namespace talvo::sql {

using Clock = std::chrono::steady_clock;

ConnectionPool::ConnectionPool(std::filesystem::path file, PoolSettings settings)
    : file_(std::move(file)), settings_(settings) {
    sweeper_ = std::jthread([this](const std::stop_token& stop) { sweep(stop); });
}

ConnectionPool::~ConnectionPool() {
    sweeper_.request_stop();
    sweeper_wake_.notify_all();
    sweeper_.join();
}

void ConnectionPool::run(Work work) {
    auto connection = acquire();
    try {
        connection->run(std::move(work));
    } catch (...) {
        release(std::move(connection));
        throw;
    }
    release(std::move(connection));
}

std::size_t ConnectionPool::open_connections() const {
    std::lock_guard lock(mutex_);
    return open_;
}

bool ConnectionPool::expired(const Connection& connection, Clock::time_point now) const {
    return now - connection.opened_at() >= settings_.max_lifetime;
}

// The caller must hold the mutex. With the default settings, a connection goes after 10 idle
// minutes, or 30 minutes after it was opened even if it was used a moment ago.
std::vector<std::unique_ptr<Connection>> ConnectionPool::take_expired(Clock::time_point now) {
    std::vector<std::unique_ptr<Connection>> closing;
    std::erase_if(idle_, [&](Idle& idle) {
        if (now - idle.since < settings_.idle_timeout && !expired(*idle.connection, now)) return false;
        closing.push_back(std::move(idle.connection));
        --open_;
        return true;
    });
    // Each removal lowers the open count, so a waiting caller may now open a connection of its
    // own.
    if (!closing.empty()) released_.notify_all();
    return closing;
}

std::unique_ptr<Connection> ConnectionPool::acquire() {
    auto deadline = Clock::now() + settings_.acquire_timeout;
    std::vector<std::unique_ptr<Connection>> closing;  // closed after the lock is released
    std::unique_lock lock(mutex_);
    for (;;) {
        auto expired_now = take_expired(Clock::now());
        std::move(expired_now.begin(), expired_now.end(), std::back_inserter(closing));
        if (!idle_.empty()) {
            // The most recently returned connection is reused first, which lets the surplus ones
            // at the front reach their idle timeout.
            auto connection = std::move(idle_.back().connection);
            idle_.pop_back();
            return connection;
        }
        if (open_ < settings_.max_connections) {
            // The slot is claimed before unlocking, so callers arriving during the slow open
            // cannot exceed the limit. A failed open gives the slot back and wakes one waiter.
            ++open_;
            lock.unlock();
            closing.clear();
            try {
                return std::make_unique<Connection>(file_, settings_.connection);
            } catch (...) {
                lock.lock();
                --open_;
                released_.notify_one();
                throw;
            }
        }
        // The deadline is fixed on entry, so repeated wake-ups that find nothing free do not
        // extend the total wait.
        if (released_.wait_until(lock, deadline) == std::cv_status::timeout && Clock::now() >= deadline) {
            throw std::runtime_error("pool timed out while waiting for an open connection");
        }
    }
}

void ConnectionPool::release(std::unique_ptr<Connection> connection) {
    std::unique_lock lock(mutex_);
    if (expired(*connection, Clock::now())) {
        --open_;
        lock.unlock();
        released_.notify_one();
        connection.reset();
        return;
    }
    idle_.push_back({std::move(connection), Clock::now()});
    lock.unlock();
    released_.notify_one();
}

void ConnectionPool::sweep(const std::stop_token& stop) {
    for (;;) {
        std::vector<std::unique_ptr<Connection>> closing;  // closed outside the lock
        {
            std::unique_lock lock(mutex_);
            // The predicate is always false, so only a stop request or the end of the interval
            // finishes this wait.
            sweeper_wake_.wait_for(lock, stop, settings_.sweep_interval, [] { return false; });
            if (stop.stop_requested()) return;
            closing = take_expired(Clock::now());
        }
    }
}

}  // namespace talvo::sql
