#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace talvo::bridge {

// The shell's asynchronous workers: commands run here so the main thread never waits on them.
class WorkerPool {
public:
    // One worker per logical processor unless told otherwise.
    explicit WorkerPool(std::size_t workers = default_worker_count());
    ~WorkerPool();  // runs the jobs already queued, then joins

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void post(std::function<void()> job);

    static std::size_t default_worker_count();

private:
    void run(const std::stop_token& stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::jthread> workers_;
};

}  // namespace talvo::bridge
