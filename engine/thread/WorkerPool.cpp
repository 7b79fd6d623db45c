/*
 * Runs submitted jobs on a fixed set of threads. Submit() queues a job and wakes one worker, and
 * WorkerLoop() takes jobs in order until Shutdown() closes the pool. The mutex guards the job
 * queue, the running count and the accepting flag, and is not held while a job runs.
 */
#include "engine/thread/WorkerPool.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace Engine {

WorkerPool::WorkerPool(MainThreadQueue& queue, std::size_t threadCount) : queue_(queue)
{
    threadCount = std::max<std::size_t>(threadCount, 1);
    threads_.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool()
{
    Shutdown();
}

bool WorkerPool::Submit(std::function<void()> job)
{
    if (!job) return false;
    {
        std::lock_guard lock(mutex_);
        if (!accepting_) return false;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void WorkerPool::WaitIdle()
{
    std::unique_lock lock(mutex_);
    // A job being run has already left the queue, so the running count must be zero as well.
    idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

void WorkerPool::Shutdown()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        if (!accepting_ && threads_.empty()) return;
        accepting_ = false;
        stopping_->store(true);
        // Emptying the queue lets each worker leave its loop after its current job.
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    // Joined without the mutex, which workers need to finish. A worker must not call this, as a
    // thread cannot join itself.
    for (std::thread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
    {
        std::lock_guard lock(mutex_);
        threads_.clear();
    }
    // Dropping the jobs can make the pool idle with no worker left to announce it.
    idle_.notify_all();
    if (!dropped.empty()) Log::Info("worker pool shut down with " + std::to_string(dropped.size()) + " job(s) not started");
}

bool WorkerPool::IsWorkerThread() const
{
    const auto self = std::this_thread::get_id();
    return std::any_of(threads_.begin(), threads_.end(), [self](const std::thread& t) { return t.get_id() == self; });
}

void WorkerPool::WorkerLoop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !jobs_.empty() || !accepting_; });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++running_;
        }
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(std::string("worker job failed: ") + e.what());
        } catch (...) {
            Log::Error("worker job failed with an unknown exception");
        }
        // Releases the job's captures before it counts as finished, so they are gone when
        // WaitIdle() returns.
        job = nullptr;
        {
            std::lock_guard lock(mutex_);
            --running_;
            if (jobs_.empty() && running_ == 0) idle_.notify_all();
        }
    }
}

} // namespace Engine
