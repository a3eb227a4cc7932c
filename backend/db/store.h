#pragma once
// The backend's one database connection, used by one request at a time, with the clock that
// stamps created_at / updated_at.
#include <mutex>
#include <string>
#include <utility>

#include "db/sqlite.h"

namespace talvo::db {

class Store {
public:
    explicit Store(const std::string& path) : db_(path) {}

    // Runs `work` with the connection while no other request uses it.
    template <class Work>
    auto run(Work&& work) {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::forward<Work>(work)(db_);
    }

    // A strictly increasing timestamp, so two updates never share a version text.
    // Call only inside run().
    std::string now();

private:
    std::mutex mutex_;
    Database db_;
    long long lastMicros_ = 0;
};

}  // namespace talvo::db
