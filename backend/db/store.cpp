#include "db/store.h"

#include <chrono>

#include "db/timestamp.h"

namespace talvo::db {

Store::Store(const std::string& path, std::size_t readers) : writer_(path) {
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
    long long micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    if (micros <= lastMicros_) micros = lastMicros_ + 1;
    lastMicros_ = micros;
    return format_micros(micros);
}

}  // namespace talvo::db
