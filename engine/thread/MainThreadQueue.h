#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Engine {

// Work that must run on the main thread: worker threads, network replies and platform callbacks post
// here, and the frame loop's queue phase calls Drain(). Items run in the order they were posted.
// Work posted while Drain() runs waits for the next Drain(), so a callback that posts again cannot
// starve the frame.
class MainThreadQueue {
public:
    // The thread that constructs the queue is its main thread until BindToCurrentThread() says otherwise.
    MainThreadQueue();
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    void BindToCurrentThread();
    bool IsMainThread() const;

    // Safe from any thread. After Shutdown() posts are dropped (nothing is left to run them).
    void Post(std::function<void()> work);
    // Runs at once when called on the main thread, otherwise posts. What an SDK-style callback uses to
    // reach game code: on the main thread it behaves as a direct call.
    void RunOrPost(std::function<void()> work);

    // Runs everything posted before this call, in order, on the calling thread; returns how many ran.
    // An exception escaping an item is logged and the rest still run.
    std::size_t Drain();

    std::size_t Pending() const;

    // Refuses further posts and drops what is still pending (logged with its count). Workers must be
    // joined first so that nothing they post is lost silently; see WorkerPool::Shutdown.
    void Shutdown();
    bool IsShutDown() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> items_;
    std::thread::id mainThread_;
    bool shutDown_ = false;
};

} // namespace Engine
