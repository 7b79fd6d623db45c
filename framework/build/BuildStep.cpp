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

std::any BuildConfigBase::GetPara(const BuildContext&) const { return GetPara(); }

std::any BuildConfigBase::GetPara() const { return std::string(); }

void BuildConfigBase::ExecuteWhateverEnable(BuildContext&) {}

void BuildConfigBase::AsyncExecute(BuildContext&, ResultCallback onComplete) { onComplete(BuildProcessResult::Success); }

BuildProcessResult BuildConfigBase::SyncExecute(BuildContext&) { return BuildProcessResult::Success; }

void BuildConfigBase::OnDroneEnvHandled() {}

Engine::Task<> BuildConfigBase::Execute(BuildContext& context, ResultCallback result)
{
    auto report = [&result](BuildProcessResult value) {
        if (result) result(value);
    };
    try {
        context.PopPara();
    } catch (const std::exception& e) {
        Engine::Log::Error(Engine::Format("{0}: {1}", Label(), e.what()));
        report(BuildProcessResult::Failed);
        co_return;
    }
    ExecuteWhateverEnable(context);
    if (!Enable) {
        report(BuildProcessResult::Success);
        Engine::Log::Info(Engine::Format("跳过{0}", Label()));
        co_return;
    }
    BuildProcessResult syncResult = BuildProcessResult::None;
    try {
        syncResult = SyncExecute(context);
    } catch (const std::exception& e) {
        Engine::Log::Error(Engine::Format("{0}: {1}", Label(), e.what()));
        report(BuildProcessResult::Failed);
        co_return;
    }
    // Shared with the callback, which may come after this routine is gone; only its first call counts.
    auto asyncResult = std::make_shared<std::optional<BuildProcessResult>>();
    try {
        AsyncExecute(context, [asyncResult](BuildProcessResult value) {
            if (!*asyncResult) *asyncResult = value;
        });
    } catch (const std::exception& e) {
        Engine::Log::Error(Engine::Format("{0}: {1}", Label(), e.what()));
        report(BuildProcessResult::Failed);
        co_return;
    }
    co_await Engine::WaitUntil([asyncResult] { return asyncResult->has_value(); });
    report(syncResult | **asyncResult);
}

} // namespace CorvaleBuild::Runtime
