/*
 * Runs posted jobs on a fixed set of threads that share one queue, oldest job first, under one
 * mutex.
 */
#include "bridge/worker_pool.hpp"

#include <algorithm>

namespace talvo::bridge {

std::size_t WorkerPool::default_worker_count() { return std::max(1u, std::thread::hardware_concurrency()); }

WorkerPool::WorkerPool(std::size_t workers) {
    workers_.reserve(workers);
    for (std::size_t i = 0; i < std::max<std::size_t>(1, workers); ++i) {
        workers_.emplace_back([this](const std::stop_token& stop) { run(stop); });
    }
}

WorkerPool::~WorkerPool() {
    // Every worker is asked to stop before the first join, so they drain the remaining queue
    // together instead of one after another.
    for (auto& worker : workers_) worker.request_stop();
    wake_.notify_all();
    workers_.clear();  // joins
}

void WorkerPool::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::run(const std::stop_token& stop) {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, stop, [this] { return !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping and nothing left to run
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Called with the lock released, so jobs can overlap and a job may itself post more.
        job();
    }
}

}  // namespace talvo::bridge
