#pragma once

#include "engine/core/Object.h"

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class App;
class Scheduler;

namespace Detail {

class TaskBase;

// Bookkeeping every task coroutine carries. The scheduler knows a promise by its slot and generation,
// so a wait entry whose coroutine was dropped reads as gone instead of dangling.
struct PromiseBase {
    PromiseBase();
    ~PromiseBase();
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    bool OwnerDead() const { return hasOwner && owner.IsNull(); }

    std::coroutine_handle<> handle;
    std::coroutine_handle<> continuation; // the coroutine awaiting this one
    PromiseBase* awaiter = nullptr;       // its promise, when it is a task
    TaskBase* taskObject = nullptr;       // the Task that holds this coroutine, if any
    Scheduler* scheduler = nullptr;       // null until registered on the main thread
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    Ref<Object> owner;
    bool hasOwner = false;
    bool running = true; // tasks start eagerly
    bool exceptionObserved = false;
    std::exception_ptr exception;
    // One reference for the running coroutine, one for its Task; whoever lets go last frees the frame.
    std::atomic<int> refs{2};
};

// A condition a suspended task waits on; it lives in the task's frame while the task is suspended.
struct WaitBase {
    virtual ~WaitBase() = default;
    virtual bool Ready(const Scheduler& scheduler) = 0;
};

} // namespace Detail

// Resumes suspended tasks in the frame loop: continuations run in the Tasks phase, end-of-frame ones
// in the EndOfFrame phase, work posted from other threads lands in the Queue phase. It keeps its own
// double-precision clocks (advanced from the app's scaled and unscaled frame times) so long sessions
// do not lose delay precision. Tasks bound to an owner are dropped at their suspension point once the
// owner is destroyed: after the destroy flush and again before any continuation runs. Main thread only,
// except Post.
class Scheduler {
public:
    explicit Scheduler(App& app);
    ~Scheduler(); // drops every task still suspended
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The scheduler of the running app, or null.
    static Scheduler* Current();
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // --- clocks as the tasks see them
    double Now() const { return now_; }
    double RealNow() const { return realNow_; }
    std::int64_t Frame() const;

    // --- work from other threads
    using Poster = std::function<void(std::function<void()>)>;
    // Where SwitchToMainThread sends its continuations; the default is a lock-protected list drained
    // in the Queue phase. Pass an empty function to go back to it.
    void SetMainThreadPoster(Poster poster);
    // Runs `work` on the main thread through the poster; safe from any thread.
    void Post(std::function<void()> work);

    // --- cancellation
    // Drops every suspended task bound to `owner` (a running one is dropped at its next suspension).
    void CancelOwnedBy(const Object* owner);
    std::size_t LiveTaskCount() const;
    std::size_t WaitingCount() const { return waiting_.size() + endOfFrame_.size(); }

    // --- used by the awaitables
    enum class Queue { Tasks, EndOfFrame };
    void Enqueue(Detail::PromiseBase& promise, Detail::WaitBase* wait, Queue queue = Queue::Tasks);
    void DeferCancel(Detail::PromiseBase& promise);
    void Register(Detail::PromiseBase& promise);
    void Unregister(Detail::PromiseBase& promise);

    // --- frame steps (run by the app's hooks; public for tools)
    void DrainPosted();
    void RunTasks();
    void RunEndOfFrame();
    void DropDeadOwners();

private:
    struct Slot {
        Detail::PromiseBase* promise = nullptr;
        std::uint32_t generation = 1;
    };
    struct Entry {
        std::uint32_t slot;
        std::uint32_t generation;
        Detail::WaitBase* wait; // null: ready at the next pass
    };

    Detail::PromiseBase* Resolve(std::uint32_t slot, std::uint32_t generation) const;
    void RunQueue(std::vector<Entry>& queue);
    void ResumeOrDrop(Detail::PromiseBase& promise);
    void Cancel(Detail::PromiseBase& promise);
    void RunDeferredCancels();

    App& app_;
    std::thread::id mainThread_;
    std::vector<int> hookIds_;
    double now_ = 0.0;
    double realNow_ = 0.0;

    std::vector<Slot> slots_{Slot{}};
    std::vector<std::uint32_t> freeSlots_;
    std::size_t live_ = 0;

    std::vector<Entry> waiting_;
    std::vector<Entry> endOfFrame_;
    std::vector<Entry> deferredCancels_;

    Poster poster_;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::shared_ptr<int> aliveToken_ = std::make_shared<int>(0);
};

} // namespace Engine
