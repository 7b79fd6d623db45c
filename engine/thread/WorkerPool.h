#pragma once

#include "engine/thread/MainThreadQueue.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Engine {

// A fixed set of worker threads for blocking work (network transfers, the clock query, slow file
// work). Results reach game code only through the MainThreadQueue: use Run(work, done), or post from
// inside the job.
//
// Shutdown order at exit: WorkerPool::Shutdown() (no new jobs, pending ones dropped, long jobs told to
// stop through Stopping(), every thread joined), then MainThreadQueue::Shutdown().
class WorkerPool {
public:
    WorkerPool(MainThreadQueue& queue, std::size_t threadCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False after Shutdown(): the job is dropped.
    bool Submit(std::function<void()> job);

    // Runs work on a worker, then done(result) on the main thread at the next Drain().
    template <typename T>
    bool Run(std::function<T()> work, std::function<void(T)> done)
    {
        MainThreadQueue* queue = &queue_;
        return Submit([queue, work = std::move(work), done = std::move(done)]() mutable {
            auto result = std::make_shared<T>(work());
            queue->Post([done = std::move(done), result]() mutable {
                if (done) done(std::move(*result));
            });
        });
    }

    // Long jobs poll this (or the flag) and end early once the pool shuts down.
    bool Stopping() const { return stopping_->load(); }
    std::shared_ptr<const std::atomic<bool>> StopFlag() const { return stopping_; }

    // Blocks until no job is queued or running. For tests and tools.
    void WaitIdle();

    void Shutdown();

    MainThreadQueue& Queue() const { return queue_; }
    std::size_t ThreadCount() const { return threads_.size(); }
    bool IsWorkerThread() const;

private:
    void WorkerLoop();

    MainThreadQueue& queue_;
    std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::size_t running_ = 0;
    bool accepting_ = true;
    std::vector<std::thread> threads_;
};

} // namespace Engine
