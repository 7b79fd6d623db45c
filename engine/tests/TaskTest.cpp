/*
 * Runs coroutine tasks on an App that is stepped by hand and checks on which frame, in which phase
 * and on which thread they resume. A task runs at once up to its first real wait; after that the
 * scheduler resumes it from App::Step, so the tests count frames to know when something is due. A
 * parameterised suite covers the plain waits at several time scales. The other tests cover results
 * and exceptions, tasks bound to a GameObject that dies, and work that starts on another thread.
 * LiveTaskCount and Sentinel show whether coroutine frames are really freed.
 */
#include "engine/core/Task.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;

namespace {

// Seconds per frame. At time scale 1 a wait of one second is over in frame 10, at scale 2 in frame
// 5.
constexpr float kDt = 0.1f;

// Counts its live copies, so a test can see that a dropped coroutine's locals were destroyed.
struct Sentinel {
    explicit Sentinel(int* live) : live(live) { ++*live; }
    ~Sentinel() { --*live; }
    // A copy would lower the counter when destroyed without ever having raised it.
    Sentinel(const Sentinel&) = delete;
    Sentinel& operator=(const Sentinel&) = delete;
    int* live;
};

// Gives each test an app of its own, so frame counts and live tasks start afresh.
class Tasks : public ::testing::Test {
protected:
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) app.Step(kDt);
    }
    App app;
};

// One wait at one time scale. The start function receives the vector in which the coroutine notes
// the phase it was resumed in.
struct AwaitCase {
    const char* name;
    std::function<Task<>(std::vector<FramePhase>*)> start;
    float timeScale;
    int expectedFrame; // -1: never within the run
};

// gtest finds this by the argument's type and prints the case by its name instead of as raw bytes.
void PrintTo(const AwaitCase& c, std::ostream* os)
{
    *os << c.name;
}

// The parameters are copied into the coroutine frame, but the vector behind the pointer is not, so
// it has to outlive the task. The same holds for the helpers below.
Task<> AwaitDelay(std::vector<FramePhase>* phases, float s)
{
    co_await Delay(s);
    phases->push_back(App::Current()->CurrentPhase());
}
Task<> AwaitRealtime(std::vector<FramePhase>* phases, float s)
{
    co_await DelayRealtime(s);
    phases->push_back(App::Current()->CurrentPhase());
}
Task<> AwaitNextFrame(std::vector<FramePhase>* phases)
{
    co_await NextFrame();
    phases->push_back(App::Current()->CurrentPhase());
}
Task<> AwaitFrames(std::vector<FramePhase>* phases, int n)
{
    co_await DelayFrame(n);
    phases->push_back(App::Current()->CurrentPhase());
}
Task<> AwaitEndOfFrame(std::vector<FramePhase>* phases)
{
    co_await EndOfFrame();
    phases->push_back(App::Current()->CurrentPhase());
}
Task<> AwaitUntil(std::vector<FramePhase>* phases)
{
    // Depends on the frame number alone, so it ends in frame 4 of a fresh app even at time scale
    // 0.
    co_await WaitUntil([] { return Time::frameCount() >= 4; });
    phases->push_back(App::Current()->CurrentPhase());
}
Task<> AwaitAll(std::vector<FramePhase>* phases)
{
    // The slower child decides. At scale 1 that is 0.5 s in frame 5; at scale 2 three frames make
    // 0.6 s, so frame 3; at scale 0 the delay never ends. The children note their phases in the
    // same vector.
    co_await WhenAll(AwaitFrames(phases, 2), AwaitDelay(phases, 0.5f));
    phases->push_back(App::Current()->CurrentPhase());
}

class TaskAwaitables : public Tasks, public ::testing::WithParamInterface<AwaitCase> {};

} // namespace

TEST_P(TaskAwaitables, ResumeOnTheExpectedFrameAndOnlyInTheirPhase)
{
    const AwaitCase& c = GetParam();
    app.SetTimeScale(c.timeScale);
    std::vector<FramePhase> phases;
    Task<> task = c.start(&phases);
    int doneAt = -1;
    // Thirty frames are three times the longest finite wait in the table, so a task still waiting
    // then counts as never done and doneAt stays -1.
    for (int frame = 1; frame <= 30 && doneAt < 0; ++frame) {
        app.Step(kDt);
        if (task.IsDone()) doneAt = frame;
    }
    EXPECT_EQ(doneAt, c.expectedFrame);
    // The expected phase is chosen by the start of the case's name, so a new end-of-frame case has
    // to be named to match.
    const FramePhase expectedPhase = std::string(c.name).starts_with("EndOfFrame") ? FramePhase::EndOfFrame : FramePhase::Tasks;
    for (FramePhase p : phases) EXPECT_EQ(p, expectedPhase);
}

// Delay follows the time scale: one second takes 10 frames at scale 1, 5 at scale 2 and never ends
// at 0. The realtime wait takes 10 frames at each scale, and waits counted in frames ignore the
// scale too. The last argument names each test after its case, so the names must be unique.
INSTANTIATE_TEST_SUITE_P(ByTimeScale, TaskAwaitables,
                         ::testing::Values(AwaitCase{"Delay_x1", [](auto* p) { return AwaitDelay(p, 1.f); }, 1.f, 10},
                                           AwaitCase{"Delay_x2", [](auto* p) { return AwaitDelay(p, 1.f); }, 2.f, 5},
                                           AwaitCase{"Delay_x0", [](auto* p) { return AwaitDelay(p, 1.f); }, 0.f, -1},
                                           AwaitCase{"Realtime_x1", [](auto* p) { return AwaitRealtime(p, 1.f); }, 1.f, 10},
                                           AwaitCase{"Realtime_x2", [](auto* p) { return AwaitRealtime(p, 1.f); }, 2.f, 10},
                                           AwaitCase{"Realtime_x0", [](auto* p) { return AwaitRealtime(p, 1.f); }, 0.f, 10},
                                           AwaitCase{"NextFrame_x1", [](auto* p) { return AwaitNextFrame(p); }, 1.f, 1},
                                           AwaitCase{"NextFrame_x0", [](auto* p) { return AwaitNextFrame(p); }, 0.f, 1},
                                           AwaitCase{"DelayFrame_x2", [](auto* p) { return AwaitFrames(p, 3); }, 2.f, 3},
                                           AwaitCase{"DelayFrame_x0", [](auto* p) { return AwaitFrames(p, 3); }, 0.f, 3},
                                           AwaitCase{"EndOfFrame_x1", [](auto* p) { return AwaitEndOfFrame(p); }, 1.f, 1},
                                           AwaitCase{"EndOfFrame_x0", [](auto* p) { return AwaitEndOfFrame(p); }, 0.f, 1},
                                           AwaitCase{"WaitUntil_x2", [](auto* p) { return AwaitUntil(p); }, 2.f, 4},
                                           AwaitCase{"WaitUntil_x0", [](auto* p) { return AwaitUntil(p); }, 0.f, 4},
                                           AwaitCase{"WhenAll_x1", [](auto* p) { return AwaitAll(p); }, 1.f, 5},
                                           AwaitCase{"WhenAll_x2", [](auto* p) { return AwaitAll(p); }, 2.f, 3},
                                           AwaitCase{"WhenAll_x0", [](auto* p) { return AwaitAll(p); }, 0.f, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tasks, StartEagerlyAndSkipWaitsThatAreAlreadyOver)
{
    std::vector<std::string> log;
    // The lambda stays in a named variable because the coroutine reads its captures through the
    // closure object, which must still exist at each resume. The other capturing lambdas in these
    // tests are kept for the same reason.
    auto body = [&]() -> Task<int> {
        log.push_back("start");
        // No time, no frames and a condition that already holds: none of these three waits may
        // suspend.
        co_await Delay(0.f);
        co_await DelayFrame(0);
        co_await WaitUntil([] { return true; });
        log.push_back("no wait so far");
        co_await NextFrame();
        log.push_back("resumed");
        co_return 7;
    };
    Task<int> task = body();
    // Checked before any frame is stepped, so everything logged here ran inside the call to
    // body().
    EXPECT_EQ(log, (std::vector<std::string>{"start", "no wait so far"}));
    EXPECT_FALSE(task.IsDone());
    Frames(1);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 7);
}

TEST_F(Tasks, AwaitingATaskGivesItsResultAndRethrowsItsException)
{
    auto child = [](int v) -> Task<int> {
        co_await DelayFrame(2);
        if (v < 0) throw std::runtime_error("negative");
        co_return v * 2;
    };
    std::optional<int> got;
    std::string error;
    auto parent = [&]() -> Task<> {
        got = co_await child(21);
        try {
            // The child's exception is stored in its task and thrown again at this co_await, so an
            // ordinary catch in the parent works.
            co_await child(-1);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
    };
    Task<> task = parent();
    Frames(2);
    EXPECT_EQ(got, 42) << "the awaiter resumes in the same pass as the awaited task ends";
    EXPECT_TRUE(error.empty());
    // The second child only starts in frame 2, when the first ends, so its own two frames run out
    // in frame 4.
    Frames(2);
    EXPECT_EQ(error, "negative");
    EXPECT_TRUE(task.IsDone());
}

TEST_F(Tasks, ASecondConcurrentAwaiterFailsInsteadOfStealingTheFirst)
{
    auto slow = []() -> Task<int> {
        co_await DelayFrame(2);
        co_return 5;
    };
    Task<int> shared = slow();
    auto waiter = [&]() -> Task<int> { co_return co_await shared; };
    Task<int> first = waiter();
    // The first waiter already holds the single awaiter's place. This one gets a logic_error at
    // its co_await and ends at once, without a frame, and the first still receives the 5.
    Task<int> second = waiter();
    ASSERT_TRUE(second.IsDone());
    EXPECT_THROW(second.Result(), std::logic_error);
    Frames(2);
    ASSERT_TRUE(first.IsDone());
    EXPECT_EQ(first.Result(), 5);
}

TEST_F(Tasks, WhenAllCollectsResultsAndRethrowsTheFirstFailureAfterAllEnd)
{
    auto value = [](int frames, int v) -> Task<int> {
        co_await DelayFrame(frames);
        co_return v;
    };
    // With nothing to wait for, the task is done without a single frame.
    Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{});
    ASSERT_TRUE(all.IsDone());
    EXPECT_TRUE(all.Result().empty());

    std::vector<Task<int>> list;
    // This one takes longer than the next, so the result {1, 2} shows that the values keep the
    // order of the list, not the order of finishing.
    list.push_back(value(3, 1));
    list.push_back(value(1, 2));
    Task<std::vector<int>> both = WhenAll(std::move(list));
    Frames(2);
    EXPECT_FALSE(both.IsDone());
    Frames(1);
    ASSERT_TRUE(both.IsDone());
    EXPECT_EQ(both.Result(), (std::vector<int>{1, 2}));

    bool slowEnded = false;
    auto fails = []() -> Task<> {
        co_await NextFrame();
        throw std::runtime_error("first");
    };
    auto slow = [&]() -> Task<> {
        co_await DelayFrame(3);
        slowEnded = true;
    };
    // The failure comes in frame 1 and the slow child ends in frame 3; only then does the combined
    // task end and pass the exception on.
    Task<> mixed = WhenAll(fails(), slow());
    Frames(2);
    EXPECT_FALSE(mixed.IsDone()) << "a failure does not end WhenAll early";
    Frames(1);
    ASSERT_TRUE(mixed.IsDone());
    EXPECT_TRUE(slowEnded);
    EXPECT_THROW(mixed.Result(), std::runtime_error);
}

TEST_F(Tasks, ForgottenTasksLogTheirExceptionAndTheGameGoesOn)
{
    LogCapture capture;
    Log::SetStderrEnabled(false);
    auto boom = [](bool wait) -> Task<> {
        // Without the wait, the exception is thrown during the call itself, before Forget. It is
        // stored in the task by then, and Forget has to report it.
        if (wait) co_await NextFrame();
        throw std::runtime_error("kaput");
    };
    boom(false).Forget();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "kaput")) << "an exception before the first wait is logged too";
    // Otherwise the first message would satisfy the check for the second task.
    capture.Clear();
    boom(true).Forget();
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    Frames(1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "kaput"));
    EXPECT_EQ(app.GetScheduler().LiveTaskCount(), 0u);
    // Restored by hand because the switch is global and would carry over into later tests.
    Log::SetStderrEnabled(true);
}

TEST_F(Tasks, OwnerDeathDropsSuspendedTasksAndFreesTheirFrames)
{
    int live = 0;
    int resumed = 0;
    GameObject* owner = GameObject::Create("Owner");
    auto waiter = [&]() -> Task<> {
        Sentinel s(&live);
        co_await Delay(0.5f);
        ++resumed;
        co_await Delay(10.f);
        ++resumed;
    };
    // Two copies of the same wait with the same owner, one forgotten and one held by a Task, so
    // both kinds of handle are tested against the owner's death.
    waiter().BindTo(owner).Forget();
    Task<> kept = waiter().BindTo(owner);
    EXPECT_EQ(live, 2);
    // Five frames make 0.5 s: both tasks pass their first delay and are suspended in the second,
    // of ten seconds, when the owner dies.
    Frames(5);
    EXPECT_EQ(resumed, 2);

    GameObject::Destroy(owner);
    Frames(1);
    EXPECT_EQ(live, 0) << "both frames are freed once the owner is destroyed";
    EXPECT_TRUE(kept.IsCanceled());
    // The handle outlives the freed frame and still answers, with TaskCanceled in place of a
    // result.
    EXPECT_THROW(kept.Result(), TaskCanceled);
    // 200 frames are 20 s, well past the ten-second delay, so a wait left behind in the scheduler
    // would show up here.
    Frames(200);
    EXPECT_EQ(resumed, 2) << "a dropped task never resumes";
    EXPECT_EQ(app.GetScheduler().LiveTaskCount(), 0u);
}

TEST_F(Tasks, DroppedTasksWakeTheirAwaiterWithTaskCanceled)
{
    GameObject* owner = GameObject::Create("Owner");
    bool unownedChildEnded = false;
    auto ownedChild = []() -> Task<> { co_await Delay(5.f); };
    auto unownedChild = [&]() -> Task<> {
        co_await DelayFrame(3);
        unownedChildEnded = true;
    };
    std::string outcome;
    auto parent = [&]() -> Task<> {
        try {
            // Only the child is bound to the owner. The parent lives on and must be woken, or it
            // would wait for ever on a child that no longer exists.
            co_await ownedChild().BindTo(owner);
            outcome = "finished";
        } catch (const TaskCanceled&) {
            outcome = "canceled";
        }
    };
    Task<> p = parent();
    bool ownedParentResumed = false;
    auto ownedParent = [&]() -> Task<> {
        // The reverse case: the awaiting task is bound and gets dropped, while the child it waits
        // for has no owner.
        co_await unownedChild();
        ownedParentResumed = true;
    };
    ownedParent().BindTo(owner).Forget();

    GameObject::Destroy(owner);
    Frames(1);
    EXPECT_EQ(outcome, "") << "the awaiter learns of it in the next Tasks pass";
    Frames(1);
    EXPECT_EQ(outcome, "canceled");
    // The unowned child ended in frame 3 with its awaiter already gone, so it must not try to
    // resume that freed frame.
    Frames(3);
    EXPECT_TRUE(unownedChildEnded) << "work the dropped task awaited runs on by itself";
    EXPECT_FALSE(ownedParentResumed);
    EXPECT_EQ(app.GetScheduler().LiveTaskCount(), 1u) << "only the finished parent, held by its Task, is left";
}

TEST_F(Tasks, RemovalsFromInsideTheirOwnContinuationsAreSafe)
{
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    int bResumed = 0;
    int aResumedAfterStop = 0;
    auto stopsItself = [&]() -> Task<> {
        co_await NextFrame();
        // The cancelled task is the one running now, so its frame cannot be freed beneath it. It
        // runs on to the next co_await and is never resumed from there.
        app.GetScheduler().CancelOwnedBy(a); // StopAll on its own host
        co_await NextFrame();
        ++aResumedAfterStop;
    };
    auto killsOther = [&]() -> Task<> {
        co_await NextFrame();
        // Takes effect at once, not in the destroy flush, so the owner of a task that is already
        // due in this pass disappears in the middle of the pass.
        GameObject::DestroyImmediate(b);
    };
    auto other = [&]() -> Task<> {
        co_await NextFrame();
        ++bResumed;
    };
    stopsItself().BindTo(a).Forget();
    killsOther().Forget();
    other().BindTo(b).Forget(); // due in the same pass, after the one that destroys its owner
    Frames(3);
    EXPECT_EQ(aResumedAfterStop, 0);
    EXPECT_EQ(bResumed, 0);
    EXPECT_EQ(app.GetScheduler().LiveTaskCount(), 0u);
}

TEST_F(Tasks, WaitUntilDestroyedAndPredicateFailures)
{
    GameObject* panel = GameObject::Create("Panel");
    bool noticed = false;
    auto watcher = [&]() -> Task<> {
        co_await WaitUntilDestroyed(panel);
        noticed = true;
    };
    watcher().Forget();
    Frames(2);
    EXPECT_FALSE(noticed);
    GameObject::Destroy(panel);
    Frames(1);
    EXPECT_FALSE(noticed) << "the object dies in the destroy flush, after the Tasks phase";
    Frames(1);
    EXPECT_TRUE(noticed);

    int calls = 0;
    auto failing = [&]() -> Task<> {
        // The predicate is first called at the co_await, before suspending, and again in frame 1.
        // The second call throws, and the exception must end the waiting task, not escape from
        // Step.
        co_await WaitUntil([&]() -> bool {
            if (++calls == 2) throw std::runtime_error("predicate failed");
            return false;
        });
    };
    Task<> t = failing();
    Frames(1);
    ASSERT_TRUE(t.IsDone());
    EXPECT_THROW(t.Result(), std::runtime_error);
}

TEST_F(Tasks, SwitchToMainThreadResumesInTheNextTasksPhase)
{
    const std::thread::id mainId = std::this_thread::get_id();
    std::thread::id before, after;
    // Starts as a phase other than the expected one, so the check can only pass if the coroutine
    // has set it.
    FramePhase phase = FramePhase::Input;
    auto work = [&]() -> Task<> {
        before = std::this_thread::get_id();
        co_await SwitchToMainThread();
        after = std::this_thread::get_id();
        phase = App::Current()->CurrentPhase();
    };
    // The coroutine runs on the worker up to the switch. Joining before the next frame keeps the
    // two threads from touching the shared variables at the same time.
    std::thread worker([&] { work().Forget(); });
    worker.join();
    EXPECT_NE(before, mainId);
    Frames(1);
    EXPECT_EQ(after, mainId);
    EXPECT_EQ(phase, FramePhase::Tasks);

    // On the main thread it does not suspend at all.
    bool ran = false;
    auto local = [&]() -> Task<> {
        co_await SwitchToMainThread();
        ran = true;
    };
    local().Forget();
    EXPECT_TRUE(ran);
}

TEST_F(Tasks, SwitchToMainThreadGoesThroughASettablePoster)
{
    std::vector<std::function<void()>> queue;
    // Replaces the way back to the main thread: the scheduler hands its function to this queue,
    // and the test decides when to run it.
    app.GetScheduler().SetMainThreadPoster([&](std::function<void()> f) { queue.push_back(std::move(f)); });
    bool resumed = false;
    auto work = [&]() -> Task<> {
        co_await SwitchToMainThread();
        resumed = true;
    };
    std::thread worker([&] { work().Forget(); });
    worker.join();
    ASSERT_EQ(queue.size(), 1u);
    Frames(1);
    EXPECT_FALSE(resumed) << "nothing moves until the outside queue is drained";
    for (auto& f : queue) f();
    // Running the posted function brings the coroutine back to the scheduler, and this frame gives
    // it a Tasks phase to resume in.
    Frames(1);
    EXPECT_TRUE(resumed);
}

TEST(TasksShutdown, AnAppEndingWithSuspendedTasksFreesThem)
{
    int live = 0;
    {
        App app;
        auto parent = [&]() -> Task<> {
            Sentinel s(&live);
            co_await Delay(100.f);
        };
        auto outer = [&]() -> Task<> {
            Sentinel s(&live);
            co_await parent();
        };
        outer().Forget();
        // Declared after app, so this handle goes first when the block ends; the forgotten outer
        // task and the child it awaits are left for the app to free.
        Task<> held = parent();
        app.Step(kDt);
        // One Sentinel each in outer, in the parent it awaits, and in held.
        EXPECT_EQ(live, 3);
    }
    EXPECT_EQ(live, 0);
}

TEST(TasksWithoutApp, WaitingWithoutAnAppFailsTheTask)
{
    // Calling a temporary lambda is fine here because it captures nothing, so the coroutine does
    // not need the closure. With no app to wait in, the task fails at once.
    auto t = []() -> Task<> { co_await Delay(1.f); }();
    ASSERT_TRUE(t.IsDone());
    EXPECT_THROW(t.Result(), std::logic_error);
}
