/*
 * Passes closures from any thread to the one that calls Drain(). One mutex guards the items, the
 * main thread's id and the shutdown flag, and it is released before an item runs, so work may call
 * back into the queue.
 */
#include "engine/thread/MainThreadQueue.h"

#include "engine/core/Log.h"

#include <exception>
#include <string>
#include <utility>

namespace Engine {

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

MainThreadQueue::~MainThreadQueue()
{
    Shutdown();
}

void MainThreadQueue::BindToCurrentThread()
{
    std::lock_guard lock(mutex_);
    mainThread_ = std::this_thread::get_id();
}

bool MainThreadQueue::IsMainThread() const
{
    std::lock_guard lock(mutex_);
    return mainThread_ == std::this_thread::get_id();
}

void MainThreadQueue::Post(std::function<void()> work)
{
    if (!work) return;
    std::lock_guard lock(mutex_);
    if (shutDown_) return;
    items_.push_back(std::move(work));
}

void MainThreadQueue::RunOrPost(std::function<void()> work)
{
    if (!work) return;
    if (IsMainThread()) {
        // Runs ahead of items still pending, and an exception reaches the caller instead of the
        // log.
        work();
        return;
    }
    Post(std::move(work));
}

std::size_t MainThreadQueue::Drain()
{
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole batch leaves items_ empty, so posts made by running work land in the
        // next batch.
        batch.swap(items_);
    }
    std::size_t ran = 0;
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("main-thread work failed: ") + e.what());
        } catch (...) {
            Log::Error("main-thread work failed with an unknown exception");
        }
        ++ran;
    }
    return ran;
}

std::size_t MainThreadQueue::Pending() const
{
    std::lock_guard lock(mutex_);
    return items_.size();
}

void MainThreadQueue::Shutdown()
{
    // Declared outside the lock so that dropped closures, and whatever they captured, are
    // destroyed after the mutex is released.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        // Makes the destructor's call harmless after an explicit Shutdown().
        if (shutDown_) return;
        shutDown_ = true;
        dropped.swap(items_);
    }
    if (!dropped.empty()) Log::Info("main-thread queue shut down with " + std::to_string(dropped.size()) + " item(s) not run");
}

bool MainThreadQueue::IsShutDown() const
{
    std::lock_guard lock(mutex_);
    return shutDown_;
}

} // namespace Engine
