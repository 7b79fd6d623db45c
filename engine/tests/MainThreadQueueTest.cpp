/*
 * Checks that work posted from any thread runs on the thread that drains the queue, and that the
 * worker pool hands its results back through the same queue. The test's own thread plays the main
 * thread: it builds the queue, calls Drain and compares thread ids. The pool keeps using the queue
 * it was given, so each test declares the queue first and the pool goes away before it.
 */
#include "engine/thread/MainThreadQueue.h"

#include "engine/core/Log.h"
#include "engine/thread/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Engine;

TEST(MainThreadQueue, DrainRunsItemsInPostOrderAndLeavesNewPostsForTheNextDrain)
{
    MainThreadQueue queue;
    std::vector<int> order;
    queue.Post([&] { order.push_back(1); });
    queue.Post([&] {
        order.push_back(2);
        // Posted while Drain is running. It must wait for the next call, otherwise an item that
        // posts itself again would keep one Drain going forever. So the first Drain reports 3 and
        // leaves 1 pending.
        queue.Post([&] { order.push_back(4); });
    });
    queue.Post([&] { order.push_back(3); });

    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.Pending(), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(MainThreadQueue, PostsFromManyThreadsKeepEachThreadsOrder)
{
    MainThreadQueue queue;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    // Only the draining thread writes to these vectors, inside the posted items, so they need no
    // lock although four threads post.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) queue.Post([&, t, i] { seen[t].push_back(i); });
        });
    }
    // Counts up to 4 * 500 = 2000 items; a lost post would keep the loop below from ending.
    std::size_t ran = 0;
    while (ran < kThreads * kPerThread) ran += queue.Drain(); // drains while the posters still run
    for (auto& thread : threads) thread.join();

    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(seen[t][i], i);
    }
}

TEST(MainThreadQueue, RunOrPostIsDirectOnTheMainThreadAndQueuedElsewhere)
{
    MainThreadQueue queue;
    bool direct = false;
    queue.RunOrPost([&] { direct = true; });
    EXPECT_TRUE(direct);

    std::thread::id ranOn;
    std::thread worker([&] { queue.RunOrPost([&] { ranOn = std::this_thread::get_id(); }); });
    worker.join();
    // The worker has been joined, so its call is over and the item must be sitting in the queue,
    // not yet run.
    EXPECT_EQ(queue.Pending(), 1u);
    queue.Drain();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(MainThreadQueue, AThrowingItemIsLoggedAndTheRestStillRun)
{
    MainThreadQueue queue;
    LogCapture log;
    Log::SetStderrEnabled(false);
    bool after = false;
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { after = true; });
    // The item that throws counts as run too, hence 2.
    EXPECT_EQ(queue.Drain(), 2u);
    Log::SetStderrEnabled(true);
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

TEST(MainThreadQueue, ShutdownDropsPendingWorkAndRefusesNewPosts)
{
    MainThreadQueue queue;
    int ran = 0;
    queue.Post([&] { ++ran; });
    queue.Shutdown();
    // Posted after the shutdown and refused, while the item before it was accepted and then
    // dropped; ran stays 0 for both.
    queue.Post([&] { ++ran; });
    EXPECT_EQ(queue.Drain(), 0u);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(queue.IsShutDown());
}

TEST(WorkerPool, RunDeliversTheResultOnTheMainThreadAtDrain)
{
    MainThreadQueue queue;
    WorkerPool pool(queue, 2);
    std::thread::id workedOn;
    std::thread::id doneOn;
    int value = 0;
    pool.Run<int>(
        [&] {
        workedOn = std::this_thread::get_id();
        return 42;
        },
        [&](int v) {
        doneOn = std::this_thread::get_id();
        value = v;
    });
    pool.WaitIdle();
    // WaitIdle waits for the work, not for its delivery: the callback with 42 is still in the
    // queue until Drain.
    EXPECT_EQ(value, 0);
    queue.Drain();
    EXPECT_EQ(value, 42);
    EXPECT_EQ(doneOn, std::this_thread::get_id());
    EXPECT_NE(workedOn, std::this_thread::get_id());
}

TEST(WorkerPool, ShutdownStopsLongJobsDropsQueuedOnesAndJoinsEveryThread)
{
    MainThreadQueue queue;
    auto pool = std::make_unique<WorkerPool>(queue, 2);
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    for (int i = 0; i < 6; ++i) {
        // Each job holds its own copy of the flag handle and loops until the flag is set. Two
        // threads therefore take two of the six jobs, and the other four stay queued until the
        // shutdown.
        pool->Submit([&, flag = pool->StopFlag()] {
            ++started;
            while (!flag->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++finished;
        });
    }
    while (started.load() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    pool->Shutdown();
    // Reading the counts right away works because Shutdown has joined the threads. A third start
    // would mean that a queued job was run instead of dropped.
    EXPECT_EQ(started.load(), 2);
    EXPECT_EQ(finished.load(), 2);
    EXPECT_FALSE(pool->Submit([] {}));
    pool.reset(); // a second shutdown from the destructor is harmless
    queue.Shutdown();
}
