#pragma once
// The backend's database: one writing connection, used by one request at a time, and a few
// reading connections that serve reads side by side (SQLite's WAL mode lets readers run while
// a write is under way). Also the clock that stamps created_at / updated_at.
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "db/sqlite.h"

namespace talvo::db {

class Store {
public:
    // One reading connection per core (at least four), so concurrent large reads run side by side.
    explicit Store(const std::string& path, std::size_t readers = default_readers());
    static std::size_t default_readers() { return std::max<std::size_t>(4, std::thread::hardware_concurrency()); }

    // Runs `work` with the writing connection while no other write is under way.
    template <class Work>
    auto write(Work&& work) {
        std::lock_guard<std::mutex> lock(writeMutex_);
        return std::forward<Work>(work)(writer_);
    }

    // Runs `work` with a reading connection; it must not write.
    template <class Work>
    auto read(Work&& work) {
        Lease lease(*this);
        return std::forward<Work>(work)(*lease.db);
    }

    // A strictly increasing timestamp, so two updates never share a version text.
    // Call only inside write().
    std::string now();

    // Where a reader of changes may stop reading again. `settled`: every version written after
    // this call is later, and every version up to it is committed already. `since`: every version
    // this process writes is later; a new value after a restart, whose clock may have gone back.
    // Both hold while the system clock does not step back during the run: the versions the
    // database's own triggers stamp come from it.
    struct Horizon {
        std::string settled;
        std::string since;
    };
    Horizon horizon();

private:
    struct Lease {
        explicit Lease(Store& store);
        ~Lease();
        Store& store;
        Database* db;
    };

    std::mutex writeMutex_;
    Database writer_;
    std::mutex readMutex_;
    std::condition_variable readerFree_;
    std::vector<std::unique_ptr<Database>> readers_;
    std::vector<Database*> idle_;
    long long startMicros_;
    long long lastMicros_;
};

}  // namespace talvo::db
