/*
 * Runs a build step from its queued parameter to its reported result. Execute is a plain function
 * that calls Begin at once and then hands over to the coroutine Finish, which waits until the
 * step's asynchronous half has filled a shared slot. An empty optional from Begin means the result
 * is already reported, and Finish then ends without waiting. The base class hooks succeed or do
 * nothing, so a derived step overrides just the half it needs.
 */
#include "framework/build/BuildStep.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace CorvaleBuild::Runtime {

void BuildContext::PopPara()
{
    if (Paras.empty()) throw std::logic_error("the build context has no queued parameter");
    CurrentPara = std::move(Paras.front());
    Paras.pop_front();
}

void BuildEvent::Raise(const std::vector<std::function<void()>>& handlers)
{
    // A copy, so that a handler may add or remove handlers.
    const std::vector<std::function<void()>> listening = handlers;
    for (const auto& handler : listening) {
        if (handler) handler();
    }
}

std::any BuildConfigBase::GetPara(const BuildContext&) const
{
    return GetPara();
}

std::any BuildConfigBase::GetPara() const
{
    return std::string();
}

void BuildConfigBase::ExecuteWhateverEnable(BuildContext&) {}

// Completes before returning, so for a step without its own asynchronous half the slot is already
// filled when Finish looks at it.
void BuildConfigBase::AsyncExecute(BuildContext&, ResultCallback onComplete)
{
    onComplete(BuildProcessResult::Success);
}

BuildProcessResult BuildConfigBase::SyncExecute(BuildContext&)
{
    return BuildProcessResult::Success;
}

void BuildConfigBase::OnDroneEnvHandled() {}

namespace {

using AsyncResult = std::shared_ptr<std::optional<BuildProcessResult>>;

void Report(const BuildConfigBase::ResultCallback& result, BuildProcessResult value)
{
    if (result) result(value);
}

// Everything of a step's run before the wait for its asynchronous half. The synchronous result, or
// nullopt when the run has ended here (and reported).
std::optional<BuildProcessResult> Begin(BuildConfigBase& step, BuildContext& context,
                                        const BuildConfigBase::ResultCallback& result, const AsyncResult& asyncResult)
{
    auto fail = [&](const std::exception& e) -> std::optional<BuildProcessResult> {
        Engine::Log::Error(Engine::Format("{0}: {1}", step.Label(), e.what()));
        Report(result, BuildProcessResult::Failed);
        return std::nullopt;
    };
    try {
        context.PopPara();
    } catch (const std::exception& e) {
        return fail(e);
    }
    step.ExecuteWhateverEnable(context);
    if (!step.Enable) {
        Report(result, BuildProcessResult::Success);
        Engine::Log::Info(Engine::Format("跳过{0}", step.Label()));
        return std::nullopt;
    }
    BuildProcessResult syncResult = BuildProcessResult::None;
    try {
        syncResult = step.SyncExecute(context);
    } catch (const std::exception& e) {
        return fail(e);
    }
    try {
        // Only the first completion counts; the callback may outlive the run.
        step.AsyncExecute(context, [asyncResult](BuildProcessResult value) {
            if (!*asyncResult) *asyncResult = value;
        });
    } catch (const std::exception& e) {
        return fail(e);
    }
    return syncResult;
}

Engine::Task<> Finish(std::optional<BuildProcessResult> syncResult, AsyncResult asyncResult,
                      BuildConfigBase::ResultCallback result)
{
    if (!syncResult) co_return;
    // A named predicate: a capturing temporary inside the co_await is not safe with every compiler.
    std::function<bool()> done = [asyncResult] { return asyncResult->has_value(); };
    co_await Engine::WaitUntil(done);
    // The results are bit flags: Success (1) with Failed (2) gives 3, which has both flags, so
    // test for failure with HasFlag and not by comparing with Failed.
    Report(result, *syncResult | **asyncResult);
}

} // namespace

Engine::Task<> BuildConfigBase::Execute(BuildContext& context, ResultCallback result)
{
    // On the heap and shared, because the completion callback may run after this function has
    // returned, or even after the coroutine is gone.
    auto asyncResult = std::make_shared<std::optional<BuildProcessResult>>();
    std::optional<BuildProcessResult> syncResult = Begin(*this, context, result, asyncResult);
    // Finish takes its arguments by value, since its frame outlives these locals once it suspends.
    return Finish(syncResult, std::move(asyncResult), std::move(result));
}

} // namespace CorvaleBuild::Runtime
