/*
 * Checks the contract of a build step: it takes one queued parameter, runs its unconditional part,
 * then its synchronous and asynchronous halves if enabled, and reports one combined result.
 * ScriptedStep plays the step, with fields that choose what each half returns, throws or
 * postpones, and a log of what ran. The harness supplies the frames on which a waiting step
 * resumes. Parameter queue and build event are also tested on their own.
 */
#include "framework/build/BuildStep.h"

#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace CorvaleBuild::Runtime;

namespace {

// A step whose halves do what the case asks and which records what ran.
class ScriptedStep final : public BuildConfigBase {
public:
    BuildProcessResult syncResult = BuildProcessResult::Success;
    bool syncThrows = false;
    BuildProcessResult asyncResult = BuildProcessResult::Success;
    bool asyncThrows = false;
    // Set: the asynchronous half keeps its callback for the test to call.
    bool asyncLater = false;
    // Stays empty unless asyncLater is set. It is not cleared after a call, so a test can complete
    // the step twice.
    ResultCallback pending;
    std::vector<std::string> ran;

    void ExecuteWhateverEnable(BuildContext&) override { ran.push_back("whatever"); }
    BuildProcessResult SyncExecute(BuildContext&) override
    {
        // Each part is recorded before it can throw, so the log also names the one that failed.
        ran.push_back("sync");
        if (syncThrows) throw std::runtime_error("sync broke");
        return syncResult;
    }
    void AsyncExecute(BuildContext&, ResultCallback onComplete) override
    {
        ran.push_back("async");
        if (asyncThrows) throw std::runtime_error("async broke");
        // The callback is moved out because it has to outlive this call.
        if (asyncLater) pending = std::move(onComplete);
        else onComplete(asyncResult);
    }
    // The skip message for a disabled step is checked against this label.
    std::string Label() const override { return "Scripted"; }
};

} // namespace

TEST(BuildContext, ParametersQueueFirstInFirstOut)
{
    BuildContext context;
    EXPECT_EQ(context.Mode, BuildMode::Local);
    EXPECT_FALSE(context.GetPara().has_value());
    // The text is wrapped in std::string because any_cast needs the exact stored type, and a plain
    // literal would not match it.
    context.PushPara(std::string("first"));
    context.PushPara(2);
    // A pop moves the oldest queued value into the current slot that GetPara reads. The current
    // value is no longer part of Paras, so one entry remains after the first of two pops.
    context.PopPara();
    EXPECT_EQ(std::any_cast<std::string>(context.GetPara()), "first");
    ASSERT_EQ(context.Paras.size(), 1u);
    context.PopPara();
    EXPECT_EQ(std::any_cast<int>(context.GetPara()), 2);
    EXPECT_TRUE(context.Paras.empty());
    EXPECT_THROW(context.PopPara(), std::logic_error);
    EXPECT_EQ(std::any_cast<int>(context.GetPara()), 2) << "a failed pop keeps the current value";
    EXPECT_EQ(static_cast<int>(BuildMode::Remote), 1);
    EXPECT_EQ(static_cast<int>(BuildMode::Apply), 2);
}

TEST(BuildConfigBase, ExecuteTakesTheParameterRunsTheHalvesAndReportsOnce)
{
    using R = BuildProcessResult;
    // Each row scripts the two halves and lists which parts may run, so a row checks the control
    // flow as well as the result.
    struct Case {
        const char* what;
        bool queued, enable;
        R sync;
        bool syncThrows;
        R async;
        bool asyncThrows;
        R expected;
        std::vector<std::string> ran;
        const char* logged; // at Error, or at Info for a skip; null: nothing expected
    };
    // Results combine as flags, so Failed and Skip are reported together. The disabled row scripts
    // both halves to fail and still expects Success, because neither may run. A throwing
    // synchronous half keeps the asynchronous one from starting, and without a queued parameter
    // not even the unconditional part runs.
    const Case cases[] = {
        {"both succeed", true, true, R::Success, false, R::Success, false, R::Success, {"whatever", "sync", "async"}, nullptr},
        {"union of the halves",
         true,
         true,
         R::Failed,
         false,
         R::Skip,
         false,
         R::Failed | R::Skip,
         {"whatever", "sync", "async"},
         nullptr},
        {"disabled", true, false, R::Failed, false, R::Failed, false, R::Success, {"whatever"}, "跳过Scripted"},
        {"sync throws", true, true, R::Success, true, R::Success, false, R::Failed, {"whatever", "sync"}, "sync broke"},
        {"async cannot start",
         true,
         true,
         R::Success,
         false,
         R::Success,
         true,
         R::Failed,
         {"whatever", "sync", "async"},
         "async broke"},
        {"nothing queued", false, true, R::Success, false, R::Success, false, R::Failed, {}, "no queued parameter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Testing::Harness harness;
        BuildContext context;
        if (c.queued) context.PushPara(std::string("para"));
        ScriptedStep step;
        step.Enable = c.enable;
        step.syncResult = c.sync;
        step.syncThrows = c.syncThrows;
        step.asyncResult = c.async;
        step.asyncThrows = c.asyncThrows;
        std::vector<R> reported;
        auto run = step.Execute(context, [&](R r) { reported.push_back(r); });
        harness.StepFrames(2);
        EXPECT_TRUE(run.IsDone());
        // Comparing the whole list checks the value and also that the callback ran exactly once.
        EXPECT_EQ(reported, std::vector<R>{c.expected});
        EXPECT_EQ(step.ran, c.ran);
        // Without a queued parameter there is no current value, and the cast would throw.
        if (c.queued) {
            EXPECT_EQ(std::any_cast<std::string>(context.GetPara()), "para");
            EXPECT_TRUE(context.Paras.empty());
        }
        if (c.logged) {
            EXPECT_TRUE(harness.Log().Contains(c.logged));
        }
    }
}

TEST(BuildConfigBase, ExecuteWaitsForTheAsynchronousHalf)
{
    Engine::Testing::Harness harness;
    BuildContext context;
    context.PushPara(1);
    ScriptedStep step;
    step.asyncLater = true;
    std::vector<BuildProcessResult> reported;
    auto run = step.Execute(context, [&](BuildProcessResult r) { reported.push_back(r); });
    harness.StepFrames(3);
    EXPECT_FALSE(run.IsDone());
    EXPECT_TRUE(reported.empty());
    ASSERT_TRUE(step.pending);
    // Both completions arrive before the next frame. The first one counts, giving Success | Skip,
    // and the later Failed must not be added to it.
    step.pending(BuildProcessResult::Skip);
    step.pending(BuildProcessResult::Failed); // a second completion is ignored
    harness.StepFrames(1);
    EXPECT_TRUE(run.IsDone());
    EXPECT_EQ(reported, std::vector<BuildProcessResult>{BuildProcessResult::Success | BuildProcessResult::Skip});
}

TEST(BuildConfigBase, TheBaseStepSucceedsAndAsksForEmptyText)
{
    Engine::Testing::Harness harness;
    BuildConfigBase step;
    BuildContext context;
    EXPECT_EQ(std::any_cast<std::string>(step.GetPara(context)), "");
    context.PushPara(std::string("x"));
    std::vector<BuildProcessResult> reported;
    auto run = step.Execute(context, [&](BuildProcessResult r) { reported.push_back(r); });
    // No frame has been stepped: the base halves finish at once, so the whole run completes inside
    // Execute.
    EXPECT_TRUE(run.IsDone()) << "nothing to wait for";
    EXPECT_EQ(reported, std::vector<BuildProcessResult>{BuildProcessResult::Success});
}

TEST(BuildEvent, RaisesToEveryListenerAndToNobodyQuietly)
{
    BuildEvent event;
    // Raising with no listeners must simply do nothing.
    event.OnSuccess();
    event.OnFailed();
    std::vector<std::string> heard;
    event.Success.push_back([&] { heard.push_back("ok 1"); });
    event.Success.push_back([&] { heard.push_back("ok 2"); });
    event.Failed.push_back([&] { heard.push_back("failed"); });
    event.OnSuccess();
    event.OnFailed();
    // Success listeners run in the order they were added, and each list hears only its own event.
    EXPECT_EQ(heard, (std::vector<std::string>{"ok 1", "ok 2", "failed"}));
}
