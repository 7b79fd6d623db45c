#pragma once

#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// Thrown at the co_await of a task that was dropped because its owner was destroyed (or because the
// app shut down). A fire-and-forget task that ends with it is not logged: stopping is not a failure.
class TaskCanceled : public std::exception {
public:
    const char* what() const noexcept override { return "the task was canceled"; }
};

template <class T = void>
class Task;

namespace Detail {

// The part of a Task that does not depend on its result type.
class TaskBase {
public:
    TaskBase() = default;
    TaskBase(TaskBase&& other) noexcept;
    TaskBase& operator=(TaskBase&& other) noexcept;
    ~TaskBase() { Release(); }

    bool Valid() const { return promise_ != nullptr || canceled_; }
    // Finished with a result, an exception, or dropped.
    bool IsDone() const { return canceled_ || !promise_ || promise_->handle.done(); }
    bool IsCanceled() const { return canceled_; }
    bool IsFaulted() const { return promise_ && promise_->handle.done() && promise_->exception; }

    // Called by the scheduler when it drops the coroutine under this Task.
    void Orphan()
    {
        promise_ = nullptr;
        canceled_ = true;
    }

protected:
    void Adopt(PromiseBase* promise)
    {
        promise_ = promise;
        promise_->taskObject = this;
    }
    void Bind(const Ref<Object>& owner);
    // Lets go of the coroutine: it runs on by itself and frees its frame when it ends.
    void Release();
    void ThrowIfFailed();

    PromiseBase* promise_ = nullptr;
    bool canceled_ = false;
};

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> self) noexcept;
    void await_resume() const noexcept {}
    PromiseBase& promise;
};

template <class P>
PromiseBase* AsEnginePromise(std::coroutine_handle<P> h)
{
    if constexpr (std::is_base_of_v<PromiseBase, P>) return &h.promise();
    else return nullptr;
}

template <class T>
struct Promise : PromiseBase {
    Task<T> get_return_object();
    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return FinalAwaiter{*this}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }
    template <class U>
    void return_value(U&& value)
    {
        result.emplace(std::forward<U>(value));
    }
    std::optional<T> result;
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object();
    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return FinalAwaiter{*this}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }
    void return_void() const noexcept {}
};

// Suspends into one of the scheduler's queues; Derived supplies ReadyNow (checked before suspending),
// Start (when suspending) and Ready (each pass).
template <class Derived>
struct SchedulerAwaiter : WaitBase {
    bool await_ready() { return static_cast<Derived&>(*this).ReadyNow(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h)
    {
        PromiseBase* promise = AsEnginePromise(h);
        static_assert(std::is_base_of_v<PromiseBase, P>, "engine awaitables are awaited from an Engine::Task");
        Scheduler* scheduler = Scheduler::Current();
        if (!scheduler) throw std::logic_error("a task waited while no app is running");
        if (!scheduler->IsMainThread()) throw std::logic_error("a task waited off the main thread; switch to it first");
        static_cast<Derived&>(*this).Start(*scheduler);
        scheduler->Enqueue(*promise, this, Derived::kQueue);
        promise->running = false;
    }
    void await_resume() {}
    static constexpr Scheduler::Queue kQueue = Scheduler::Queue::Tasks;
};

struct DelayAwaiter : SchedulerAwaiter<DelayAwaiter> {
    DelayAwaiter(float seconds, bool realtime) : seconds(seconds), realtime(realtime) {}
    bool ReadyNow() const { return seconds <= 0.f; }
    void Start(const Scheduler& s);
    bool Ready(const Scheduler& s) override;
    float seconds;
    bool realtime;
    double due = 0.0;
};

struct FrameAwaiter : SchedulerAwaiter<FrameAwaiter> {
    explicit FrameAwaiter(int frames) : frames(frames) {}
    bool ReadyNow() const { return frames <= 0; }
    void Start(const Scheduler& s);
    bool Ready(const Scheduler& s) override;
    int frames;
    std::int64_t due = 0;
};

struct EndOfFrameAwaiter : SchedulerAwaiter<EndOfFrameAwaiter> {
    static constexpr Scheduler::Queue kQueue = Scheduler::Queue::EndOfFrame;
    bool ReadyNow() const { return false; }
    void Start(const Scheduler&) {}
    bool Ready(const Scheduler&) override { return true; }
};

struct UntilAwaiter : SchedulerAwaiter<UntilAwaiter> {
    UntilAwaiter(std::function<bool()> predicate, bool expected) : predicate(std::move(predicate)), expected(expected) {}
    bool ReadyNow() { return Check(); }
    void Start(const Scheduler&) {}
    bool Ready(const Scheduler&) override { return Check(); }
    bool Check();
    void await_resume()
    {
        if (failure) std::rethrow_exception(failure);
    }
    std::function<bool()> predicate;
    bool expected;
    std::exception_ptr failure;
};

struct MainThreadAwaiter {
    bool await_ready() const;
    template <class P>
    void await_suspend(std::coroutine_handle<P> h)
    {
        static_assert(std::is_base_of_v<PromiseBase, P>, "engine awaitables are awaited from an Engine::Task");
        Suspend(h.promise());
    }
    void await_resume() const {}
    void Suspend(PromiseBase& promise);
};

template <class T>
struct TaskAwaiter {
    bool await_ready() const noexcept { return task.IsDone(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h)
    {
        static_assert(std::is_base_of_v<PromiseBase, P>, "a Task is awaited from another Engine::Task");
        PromiseBase* awaited = task.promise_;
        if (awaited->continuation) throw std::logic_error("a task is awaited by two tasks at once");
        awaited->continuation = h;
        awaited->awaiter = AsEnginePromise(h);
        if (awaited->awaiter) awaited->awaiter->running = false;
    }
    decltype(auto) await_resume() { return task.TakeResult(); }
    Task<T>& task;
};

} // namespace Detail

// A coroutine of the engine: `Task<int> Load() { co_await Delay(1.f); co_return 3; }`. It starts at the
// call and runs until its first suspension; after that it resumes only in the frame loop's Tasks phase
// (EndOfFrame waits in the EndOfFrame phase). Awaiting one task from another resumes the awaiter as soon
// as the awaited one ends; its exception is rethrown at the co_await. Dropping or forgetting a Task
// leaves the coroutine running; an exception nobody observed is logged as an error when it ends.
// As with every C++ coroutine, a capturing lambda that is a coroutine must outlive it: keep the lambda
// in a variable (or pass what it needs as parameters) rather than calling a temporary lambda.
template <class T>
class [[nodiscard]] Task : public Detail::TaskBase {
public:
    using promise_type = Detail::Promise<T>;

    Task() = default;
    Task(Task&&) noexcept = default;
    Task& operator=(Task&&) noexcept = default;

    // Binds the task to `owner`: once the owner is destroyed, the task is dropped at its suspension point
    // and never resumed (main thread only).
    Task&& BindTo(const Ref<Object>& owner) &&
    {
        Bind(owner);
        return std::move(*this);
    }
    Task& BindTo(const Ref<Object>& owner) &
    {
        Bind(owner);
        return *this;
    }
    // Fire and forget: an escaping exception is logged as an error and never ends the program.
    void Forget() && { Release(); }
    void Forget() & { Release(); }

    // The result of a finished task; rethrows its exception (TaskCanceled when it was dropped).
    T Result()
    {
        if (!IsDone()) throw std::logic_error("the result of a task that has not finished");
        return TakeResult();
    }

    Detail::TaskAwaiter<T> operator co_await() & noexcept { return {*this}; }
    Detail::TaskAwaiter<T> operator co_await() && noexcept { return {*this}; }

private:
    friend struct Detail::Promise<T>;
    friend struct Detail::TaskAwaiter<T>;

    explicit Task(Detail::Promise<T>* promise) { Adopt(promise); }

    T TakeResult()
    {
        ThrowIfFailed();
        if constexpr (!std::is_void_v<T>) {
            auto* promise = static_cast<Detail::Promise<T>*>(promise_);
            if (!promise->result) throw std::logic_error("a task's result was already taken");
            T value = std::move(*promise->result);
            return value;
        }
    }
};

namespace Detail {
template <class T>
Task<T> Promise<T>::get_return_object()
{
    handle = std::coroutine_handle<Promise<T>>::from_promise(*this);
    return Task<T>(this);
}
inline Task<void> Promise<void>::get_return_object()
{
    handle = std::coroutine_handle<Promise<void>>::from_promise(*this);
    return Task<void>(this);
}
} // namespace Detail

// --- awaitables (co_await them inside a Task)
// Waits `seconds` of scaled game time (never ends while the time scale is 0). 0 or less does not wait.
inline Detail::DelayAwaiter Delay(float seconds)
{
    return {seconds, false};
}
// Waits `seconds` of real (unscaled) time.
inline Detail::DelayAwaiter DelayRealtime(float seconds)
{
    return {seconds, true};
}
// Resumes in the next frame's Tasks phase.
inline Detail::FrameAwaiter NextFrame()
{
    return Detail::FrameAwaiter{1};
}
// Resumes `frames` frames later; 0 or less does not wait.
inline Detail::FrameAwaiter DelayFrame(int frames)
{
    return Detail::FrameAwaiter{frames};
}
// Resumes at the end of the current frame (the next frame's end when already there).
inline Detail::EndOfFrameAwaiter EndOfFrame()
{
    return {};
}
// Resumes once the predicate holds, checked now and then once per Tasks phase. An exception from the
// predicate is rethrown at the co_await.
// GCC 12 destroys a temporary awaiter's captures once too often when the predicate is a lambda built
// inside the co_await expression and holds by-value captures with destructors (a shared_ptr): name the
// awaiter first (`auto wait = WaitUntil(...); co_await wait;`) or capture plain pointers or references.
inline Detail::UntilAwaiter WaitUntil(std::function<bool()> predicate)
{
    return {std::move(predicate), true};
}
inline Detail::UntilAwaiter WaitWhile(std::function<bool()> predicate)
{
    return {std::move(predicate), false};
}
// Resumes once the object is destroyed (at once when it already is).
Detail::UntilAwaiter WaitUntilDestroyed(const Ref<Object>& object);
// Continues on the main thread: at once there, else in the main thread's next Tasks phase. A task
// started on a worker thread should be forgotten at once (`Work().Forget()`) and switch before it waits
// on anything else.
inline Detail::MainThreadAwaiter SwitchToMainThread()
{
    return {};
}

// Completes when every task has completed. The first failure in argument order is rethrown afterwards
// (TaskCanceled when a dropped task comes first).
Task<void> WhenAll(std::vector<Task<void>> tasks);

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks)
{
    std::exception_ptr first;
    std::vector<std::optional<T>> values(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        try {
            values[i].emplace(co_await tasks[i]);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    std::vector<T> results;
    results.reserve(values.size());
    for (auto& v : values) results.push_back(std::move(*v));
    co_return results;
}

namespace Detail {
template <class T>
Task<void> AsVoid(Task<T> task)
{
    co_await task;
}
} // namespace Detail

template <class... Ts>
requires(sizeof...(Ts) > 1) Task<void> WhenAll(Task<Ts>... tasks)
{
    std::vector<Task<void>> all;
    all.reserve(sizeof...(Ts));
    (all.push_back(Detail::AsVoid(std::move(tasks))), ...);
    return WhenAll(std::move(all));
}

} // namespace Engine
