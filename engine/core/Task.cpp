#include "engine/core/Task.h"

#include "engine/core/Log.h"

#include <memory>

namespace Engine {

namespace {

// Frame times are sums of float dts; without a little slack a 1 s delay at dt 0.02 would end one frame
// late because 50 x 0.02f falls a hair short of 1.
constexpr double kDelayTolerance = 1e-5;

} // namespace

namespace Detail {

PromiseBase::PromiseBase()
{
    if (Scheduler* s = Scheduler::Current(); s && s->IsMainThread()) s->Register(*this);
}

PromiseBase::~PromiseBase()
{
    if (scheduler) scheduler->Unregister(*this);
    if (exception && !exceptionObserved) {
        try {
            std::rethrow_exception(exception);
        } catch (const TaskCanceled&) {
        } catch (const std::exception& e) {
            Log::Error(std::string("a task ended with an exception nobody awaited: ") + e.what());
        } catch (...) {
            Log::Error("a task ended with an unknown exception nobody awaited");
        }
    }
}

TaskBase::TaskBase(TaskBase&& other) noexcept : promise_(other.promise_), canceled_(other.canceled_)
{
    other.promise_ = nullptr;
    if (promise_) promise_->taskObject = this;
}

TaskBase& TaskBase::operator=(TaskBase&& other) noexcept
{
    if (this == &other) return *this;
    Release();
    promise_ = other.promise_;
    canceled_ = other.canceled_;
    other.promise_ = nullptr;
    if (promise_) promise_->taskObject = this;
    return *this;
}

void TaskBase::Bind(const Ref<Object>& owner)
{
    if (!promise_ || promise_->handle.done()) return;
    promise_->owner = owner;
    promise_->hasOwner = true;
    if (!promise_->scheduler) {
        if (Scheduler* s = Scheduler::Current(); s && s->IsMainThread()) s->Register(*promise_);
    }
}

void TaskBase::Release()
{
    if (!promise_) return;
    PromiseBase* p = promise_;
    promise_ = nullptr;
    // Written only when set: a task made on a worker may already be running on the main thread.
    if (p->taskObject) p->taskObject = nullptr;
    if (p->continuation) {
        p->continuation = {};
        p->awaiter = nullptr;
    }
    if (p->refs.fetch_sub(1) == 1) p->handle.destroy();
}

void TaskBase::ThrowIfFailed()
{
    if (canceled_) throw TaskCanceled();
    if (!promise_) throw std::logic_error("an empty task was awaited");
    if (promise_->exception) {
        promise_->exceptionObserved = true;
        std::rethrow_exception(promise_->exception);
    }
}

std::coroutine_handle<> FinalAwaiter::await_suspend(std::coroutine_handle<> self) noexcept
{
    PromiseBase& p = promise;
    p.running = false;
    std::coroutine_handle<> next = p.continuation;
    PromiseBase* awaiting = p.awaiter;
    p.continuation = {};
    p.awaiter = nullptr;
    // Nothing but the frame may be touched after this: the last reference frees it.
    if (p.refs.fetch_sub(1) == 1) self.destroy();
    if (!next) return std::noop_coroutine();
    if (awaiting) {
        if (awaiting->OwnerDead()) {
            if (awaiting->scheduler) awaiting->scheduler->DeferCancel(*awaiting);
            return std::noop_coroutine();
        }
        awaiting->running = true;
    }
    return next;
}

void DelayAwaiter::Start(const Scheduler& s)
{
    due = (realtime ? s.RealNow() : s.Now()) + seconds;
}

bool DelayAwaiter::Ready(const Scheduler& s)
{
    return (realtime ? s.RealNow() : s.Now()) + kDelayTolerance >= due;
}

void FrameAwaiter::Start(const Scheduler& s)
{
    due = s.Frame() + frames;
}

bool FrameAwaiter::Ready(const Scheduler& s)
{
    return s.Frame() >= due;
}

bool UntilAwaiter::Check()
{
    if (failure) return true;
    try {
        return static_cast<bool>(predicate()) == expected;
    } catch (...) {
        failure = std::current_exception();
        return true;
    }
}

bool MainThreadAwaiter::await_ready() const
{
    Scheduler* s = Scheduler::Current();
    return s && s->IsMainThread();
}

namespace {

// Holds a coroutine on its way to the main thread; frees it if the post is thrown away unrun.
struct SwitchTicket {
    explicit SwitchTicket(PromiseBase* p) : promise(p) {}
    ~SwitchTicket()
    {
        if (promise) promise->handle.destroy();
    }
    PromiseBase* promise;
};

} // namespace

void MainThreadAwaiter::Suspend(PromiseBase& promise)
{
    Scheduler* s = Scheduler::Current();
    if (!s) throw std::logic_error("a task switched to the main thread while no app is running");
    auto ticket = std::make_shared<SwitchTicket>(&promise);
    promise.running = false;
    s->Post([ticket] {
        Scheduler* main = Scheduler::Current();
        if (!main || !ticket->promise) return;
        PromiseBase* p = ticket->promise;
        ticket->promise = nullptr;
        main->Enqueue(*p, nullptr);
    });
}

} // namespace Detail

Detail::UntilAwaiter WaitUntilDestroyed(const Ref<Object>& object)
{
    return WaitUntil([object] { return object.IsNull(); });
}

Task<void> WhenAll(std::vector<Task<void>> tasks)
{
    // The tasks already run; awaiting them in order ends when the last has ended.
    std::exception_ptr first;
    for (Task<void>& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

} // namespace Engine
