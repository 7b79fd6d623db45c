/*
 * Runs coroutine tasks and posted work from the app's frame hooks. A waiting task is an entry of
 * slot, generation and optional wait in one of two queues; a pass drops entries whose task has
 * gone and resumes those that are ready. Cancelling destroys the coroutine frame, so a task that
 * is still running goes to deferredCancels_ until it has suspended. Posted work has a mutex of its
 * own; the slots and task queues have none.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"

#include <algorithm>

namespace Engine {

namespace {

std::atomic<Scheduler*> g_scheduler{nullptr};

} // namespace

Scheduler::Scheduler(App& app) : app_(app), mainThread_(std::this_thread::get_id())
{
    g_scheduler.store(this);
    hookIds_.push_back(app_.AddHook(FramePhase::Clocks, [this](float) {
        now_ += app_.DeltaTime();
        realNow_ += app_.UnscaledDeltaTime();
    }));
    hookIds_.push_back(app_.AddHook(FramePhase::Queue, [this](float) { DrainPosted(); }));
    hookIds_.push_back(app_.AddHook(FramePhase::Tasks, [this](float) { RunTasks(); }));
    hookIds_.push_back(app_.AddHook(FramePhase::Destroy, [this](float) { DropDeadOwners(); }));
    hookIds_.push_back(app_.AddHook(FramePhase::EndOfFrame, [this](float) { RunEndOfFrame(); }));
}

Scheduler::~Scheduler()
{
    // The hooks capture this, so they go before anything they use is torn down.
    for (int id : hookIds_) app_.RemoveHook(id);
    Scheduler* expected = this;
    // Clears the global only if it still points here; a scheduler made later stays current.
    g_scheduler.compare_exchange_strong(expected, nullptr);

    // Thrown-away posts free the coroutines they carry; that may post again, so not under the lock.
    std::vector<std::function<void()>> unrun;
    {
        std::lock_guard lock(postedMutex_);
        unrun.swap(posted_);
    }
    unrun.clear();
    // Drop every suspended task. Freeing one frame may free or release others, so sweep until a pass
    // finds nothing left; finished tasks stay with their Task objects.
    for (bool progress = true; progress;) {
        progress = false;
        // Slot 0 stands for no task, so the sweep starts at 1. It goes by index because destroying
        // a frame can run code that changes slots_.
        for (std::size_t i = 1; i < slots_.size(); ++i) {
            Detail::PromiseBase* p = slots_[i].promise;
            if (!p) continue;
            if (p->handle.done()) {
                Unregister(*p);
                continue;
            }
            if (p->taskObject) {
                p->taskObject->Orphan();
                p->taskObject = nullptr;
            }
            // The links to the awaiting task are cut before the frame is destroyed.
            p->continuation = {};
            p->awaiter = nullptr;
            p->handle.destroy();
            progress = true;
        }
    }
}

Scheduler* Scheduler::Current()
{
    return g_scheduler.load();
}

std::int64_t Scheduler::Frame() const
{
    return app_.FrameCount();
}

void Scheduler::SetMainThreadPoster(Poster poster)
{
    poster_ = std::move(poster);
}

// With a poster set, work goes to it and never enters posted_; otherwise it waits for the Queue
// phase.
void Scheduler::Post(std::function<void()> work)
{
    if (poster_) {
        // The queue may outlive this scheduler; the token tells the work whether it still may run.
        std::weak_ptr<int> alive = aliveToken_;
        poster_([alive, work = std::move(work)] {
            if (!alive.expired()) work();
        });
        return;
    }
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(work));
}

void Scheduler::DrainPosted()
{
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        // Swapped out under the lock and run outside it, so work may itself call Post; in posted_
        // such an item waits for the next drain.
        work.swap(posted_);
    }
    for (auto& w : work) {
        // Caught item by item, so one failure does not lose the work behind it.
        try {
            w();
        } catch (const std::exception& e) {
            Log::Error(std::string("work posted to the main thread failed: ") + e.what());
        } catch (...) {
            Log::Error("work posted to the main thread failed");
        }
    }
}

void Scheduler::Register(Detail::PromiseBase& promise)
{
    // A promise keeps the slot it has, so callers may register without checking first.
    if (promise.scheduler) return;
    std::uint32_t index;
    if (freeSlots_.empty()) {
        slots_.push_back(Slot{});
        index = static_cast<std::uint32_t>(slots_.size() - 1);
    } else {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    }
    slots_[index].promise = &promise;
    promise.slot = index;
    promise.generation = slots_[index].generation;
    promise.scheduler = this;
    ++live_;
}

void Scheduler::Unregister(Detail::PromiseBase& promise)
{
    if (promise.scheduler != this) return;
    Slot& slot = slots_[promise.slot];
    slot.promise = nullptr;
    // Entries still queued for this task now resolve to null, even once the slot is reused: an
    // entry with generation 3 finds 4.
    ++slot.generation;
    freeSlots_.push_back(promise.slot);
    promise.scheduler = nullptr;
    --live_;
}

std::size_t Scheduler::LiveTaskCount() const
{
    return live_;
}

Detail::PromiseBase* Scheduler::Resolve(std::uint32_t slot, std::uint32_t generation) const
{
    if (slot == 0 || slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.generation == generation ? s.promise : nullptr;
}

// The entry names the task by slot and generation, not by pointer, so the task may be destroyed
// while queued. A null wait counts as ready in the next pass.
void Scheduler::Enqueue(Detail::PromiseBase& promise, Detail::WaitBase* wait, Queue queue)
{
    Register(promise);
    Entry entry{promise.slot, promise.generation, wait};
    (queue == Queue::EndOfFrame ? endOfFrame_ : waiting_).push_back(entry);
}

void Scheduler::DeferCancel(Detail::PromiseBase& promise)
{
    Register(promise);
    deferredCancels_.push_back(Entry{promise.slot, promise.generation, nullptr});
}

void Scheduler::RunTasks()
{
    // Cancelled tasks and those with dead owners go first, so that they are not resumed; the last
    // call handles cancels asked for during the pass.
    RunDeferredCancels();
    DropDeadOwners();
    RunQueue(waiting_);
    RunDeferredCancels();
}

void Scheduler::RunEndOfFrame()
{
    RunQueue(endOfFrame_);
    RunDeferredCancels();
}

void Scheduler::RunQueue(std::vector<Entry>& queue)
{
    // Waits added while the queue runs belong to a later pass; slot 0 marks an entry as used up.
    const std::size_t count = queue.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, because a resumed task may add entries and reallocate the queue.
        const Entry entry = queue[i];
        Detail::PromiseBase* p = Resolve(entry.slot, entry.generation);
        if (!p) {
            queue[i].slot = 0;
            continue;
        }
        if (p->OwnerDead()) {
            queue[i].slot = 0;
            Cancel(*p);
            continue;
        }
        // The wait is consulted only after its task was found alive. An entry that is not ready
        // keeps its place in the queue.
        if (entry.wait && !entry.wait->Ready(*this)) continue;
        // Marked before resuming: if the task waits again it adds a new entry, which must survive
        // the clean-up below.
        queue[i].slot = 0;
        ResumeOrDrop(*p);
        // Takes effect before the next entry, so a task just cancelled by this one is not resumed
        // in the same pass.
        RunDeferredCancels();
    }
    std::erase_if(queue, [](const Entry& e) { return e.slot == 0; });
}

void Scheduler::ResumeOrDrop(Detail::PromiseBase& promise)
{
    if (promise.OwnerDead()) {
        Cancel(promise);
        return;
    }
    // While this is set, the cancelling paths put the task off instead of destroying a frame in
    // use. The frame may be gone after resume, so promise is not touched again.
    promise.running = true;
    promise.handle.resume();
}

// The task must be suspended, since its frame is destroyed on the spot.
void Scheduler::Cancel(Detail::PromiseBase& promise)
{
    Entry awaiting{0, 0, nullptr};
    // The awaiter is noted first, as the promise cannot be read once its frame is gone. It may not
    // have a slot yet, so it is registered here.
    if (promise.awaiter) {
        Register(*promise.awaiter);
        awaiting = Entry{promise.awaiter->slot, promise.awaiter->generation, nullptr};
    }
    promise.continuation = {};
    promise.awaiter = nullptr;
    if (promise.taskObject) {
        promise.taskObject->Orphan();
        promise.taskObject = nullptr;
    }
    promise.handle.destroy();
    // The awaiting task learns of it at its co_await, in the next Tasks pass.
    if (awaiting.slot != 0) waiting_.push_back(awaiting);
}

void Scheduler::RunDeferredCancels()
{
    // A cancel may request further cancels; those land in the emptied list and are taken by the
    // next round.
    while (!deferredCancels_.empty()) {
        std::vector<Entry> list;
        list.swap(deferredCancels_);
        std::vector<Entry> later;
        for (const Entry& e : list) {
            Detail::PromiseBase* p = Resolve(e.slot, e.generation);
            if (!p || p->handle.done()) continue;
            if (p->running) later.push_back(e);
            else Cancel(*p);
        }
        // Running tasks are put back and the loop left; going round again would spin, as they
        // cannot suspend while this function holds the thread.
        if (!later.empty()) {
            deferredCancels_.insert(deferredCancels_.end(), later.begin(), later.end());
            return;
        }
    }
}

void Scheduler::DropDeadOwners()
{
    // Collected first and resolved again below, because cancelling one task may destroy others on
    // the list or change slots_.
    std::vector<Entry> dead;
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        const Detail::PromiseBase* p = slots_[i].promise;
        if (p && p->OwnerDead() && !p->running && !p->handle.done()) dead.push_back(Entry{p->slot, p->generation, nullptr});
    }
    for (const Entry& e : dead) {
        if (Detail::PromiseBase* p = Resolve(e.slot, e.generation); p && !p->running && !p->handle.done()) Cancel(*p);
    }
}

// Unlike DropDeadOwners, which skips running tasks, this queues them for a deferred cancel, so a
// task may cancel its own owner's tasks, itself included.
void Scheduler::CancelOwnedBy(const Object* owner)
{
    if (!owner) return;
    std::vector<Entry> owned;
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        const Detail::PromiseBase* p = slots_[i].promise;
        if (p && p->hasOwner && p->owner.Get() == owner && !p->handle.done())
            owned.push_back(Entry{p->slot, p->generation, nullptr});
    }
    for (const Entry& e : owned) {
        Detail::PromiseBase* p = Resolve(e.slot, e.generation);
        if (!p || p->handle.done()) continue;
        if (p->running) deferredCancels_.push_back(e);
        else Cancel(*p);
    }
}

} // namespace Engine
