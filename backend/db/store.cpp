#include "db/store.h"

#include <algorithm>
#include <chrono>

#include "db/timestamp.h"

namespace talvo::db {

namespace {

long long system_micros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The last microsecond before the current millisecond: the triggers' SQL stamps whole
// milliseconds, so a version it writes from now on is later than this.
long long before_this_millisecond() {
    const long long micros = system_micros();
    return micros - micros % 1000 - 1;
}

}  // namespace

Store::Store(const std::string& path, std::size_t readers)
    : writer_(path), startMicros_(before_this_millisecond()), lastMicros_(startMicros_) {
    for (std::size_t i = 0; i < readers; ++i) {
        readers_.push_back(std::make_unique<Database>(path));
        idle_.push_back(readers_.back().get());
    }
}

Store::Lease::Lease(Store& s) : store(s) {
    std::unique_lock<std::mutex> lock(store.readMutex_);
    store.readerFree_.wait(lock, [&] { return !store.idle_.empty(); });
    db = store.idle_.back();
    store.idle_.pop_back();
}

Store::Lease::~Lease() {
    {
        std::lock_guard<std::mutex> lock(store.readMutex_);
        store.idle_.push_back(db);
    }
    store.readerFree_.notify_one();
}

std::string Store::now() {
    long long micros = system_micros();
    if (micros <= lastMicros_) micros = lastMicros_ + 1;
    lastMicros_ = micros;
    return format_micros(micros);
}

Store::Horizon Store::horizon() {
    return write([&](Database& db) {
        // Waits out a write another program has open on the file; the backend's own are over
        // already while this one holds the writing connection.
        Transaction wait(db);
        const long long settled = before_this_millisecond();
        // The stamps of later writes stay past it even if the clock goes back meanwhile.
        lastMicros_ = std::max(lastMicros_, settled);
        return Horizon{format_micros(settled), format_micros(startMicros_)};
    });
}

}  // namespace talvo::db
