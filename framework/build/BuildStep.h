#pragma once

#include "engine/core/Task.h"

#include <any>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace CorvaleBuild::Runtime {

class BuildSetting;
class ChannelConfig;

enum class BuildMode : int { Local = 0, Remote = 1, Apply = 2 };

// What a build step reports; a step that runs both halves reports the union of their results.
enum class BuildProcessResult : int { None = 0, Success = 1, Failed = 2, Skip = 4 };

constexpr BuildProcessResult operator|(BuildProcessResult a, BuildProcessResult b)
{
    return static_cast<BuildProcessResult>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(BuildProcessResult value, BuildProcessResult flag)
{
    return (static_cast<int>(value) & static_cast<int>(flag)) != 0;
}

// The state a build hands from step to step: how it runs and a queue of parameters, one taken by each
// step as it starts.
class BuildContext {
public:
    BuildMode Mode = BuildMode::Local;
    std::any CurrentPara;
    std::deque<std::any> Paras;

    // Appends a value to the queue.
    void PushPara(std::any value) { Paras.push_back(std::move(value)); }
    // Makes the first queued value current and removes it from the queue; throws std::logic_error (and
    // leaves the current value) when nothing is queued.
    void PopPara();
    // The current value.
    const std::any& GetPara() const { return CurrentPara; }
};

// The outcome of a whole build, for whoever listens.
class BuildEvent {
public:
    virtual ~BuildEvent() = default;

    std::vector<std::function<void()>> Success;
    std::vector<std::function<void()>> Failed;

    virtual void OnSuccess() { Raise(Success); }
    virtual void OnFailed() { Raise(Failed); }

private:
    static void Raise(const std::vector<std::function<void()>>& handlers);
};

// One step of a build. Execute runs it: the step takes the next queued parameter, runs
// ExecuteWhateverEnable, and when enabled its synchronous half and then its asynchronous half, and
// reports once. A step shown in the tools under a label overrides Label.
class BuildConfigBase {
public:
    using ResultCallback = std::function<void(BuildProcessResult)>;

    BuildConfigBase() = default;
    BuildConfigBase(const BuildConfigBase&) = default;
    BuildConfigBase& operator=(const BuildConfigBase&) = default;
    virtual ~BuildConfigBase() = default;

    bool Enable = true;
    bool Visible = true;

    // The parameter this step wants queued for it; the base gives GetPara(), which is empty text.
    virtual std::any GetPara(const BuildContext& context) const;
    virtual std::any GetPara() const;
    // Runs whether or not the step is enabled, after its parameter is taken.
    virtual void ExecuteWhateverEnable(BuildContext& context);
    // Starts the asynchronous half; `onComplete` is called once, on the main thread, when it ends. An
    // exception means it could not start. The base completes at once with Success.
    virtual void AsyncExecute(BuildContext& context, ResultCallback onComplete);
    // The synchronous half; an exception means it failed. The base gives Success.
    virtual BuildProcessResult SyncExecute(BuildContext& context);
    virtual void OnDroneEnvHandled();
    // How the step is named in the build's log.
    virtual std::string Label() const { return "BuildConfigBase"; }

    // Runs the step and calls `result` exactly once:
    //   no queued parameter                     Failed (logged)
    //   disabled                                Success, "跳过<label>" logged
    //   SyncExecute or AsyncExecute throws      Failed, the error logged
    //   otherwise                               SyncExecute's result | AsyncExecute's result
    // Everything up to the wait for the asynchronous half runs at the call.
    Engine::Task<> Execute(BuildContext& context, ResultCallback result);
};

// A step that sets the compile symbols of the build (`Value`, the list as the tools write it).
class ScriptingDefineSymbolsConfig : public BuildConfigBase {
public:
    std::string Value;
    std::string Label() const override { return "ScriptingDefineSymbolsConfig"; }
};

// Builds one channel; the build tools provide it.
class CorvaleBuildPipelineBase {
public:
    virtual ~CorvaleBuildPipelineBase() = default;
    virtual Engine::Task<> Build(ChannelConfig& channelConfig, BuildContext& buildContext, BuildSetting& buildSetting,
                                 std::string buildPath, BuildEvent& buildEvent) = 0;
};

} // namespace CorvaleBuild::Runtime
