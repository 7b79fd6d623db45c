/*
 * Checks the transition panel's timing and queueing, then some rules that panels share. A
 * transition covers the screen, runs a middle action, uncovers and runs an end action, and
 * requests made meanwhile wait their turn. The fixture's TransPara bags record each action with
 * its time, so a test can compare order and moments. The PanelRoot tests cover the close action,
 * setters on a destroyed object and the clearing of the tip queue.
 */
#include "FrameworkFixture.h"

#include "engine/ui/TextGraphic.h"
#include "framework/ui/TransitionPanel.h"

using namespace FrameworkTest;
using Halvek::TransitionPanel;
using Halvek::UI::TransPara;

class Transition : public FrameworkFixture {
protected:
    // Seconds of game time since the request, per event.
    std::vector<std::pair<std::string, float>> events;
    float start = 0.f;
    // Times are relative to start, which a test has to set just before its first request.
    void Mark(const std::string& what) { events.emplace_back(what, Engine::Time::time() - start); }
    std::vector<std::string> Order() const
    {
        std::vector<std::string> order;
        for (const auto& e : events) order.push_back(e.first);
        return order;
    }
    TransPara Bag(const std::string& name, float duration)
    {
        return TransPara().SetDuration(duration).SetInfo(name).SetMidAc(
                                                                  [this, name] {
            Mark(name + ".mid");
        }).SetEndAc([this, name] { Mark(name + ".end"); });
    }
};

TEST_F(Transition, CoversRunsTheMiddleActionUncoversAndEndsOnce)
{
    start = Engine::Time::time();
    UI().Open<TransitionPanel>(OpenMode::Cover, Bag("t", 0.f));
    harness->StepSeconds(1.5f);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, "t.mid");
    // With a duration of 0 the middle action is due at 0.3 s plus one frame at 60 per second,
    // about 0.317 s, give or take two frames.
    EXPECT_NEAR(events[0].second, 0.3f + 1.f / 60, 2.f / 60);
    EXPECT_EQ(events[1].first, "t.end");
    // The end follows about 0.2 s later, near 0.517 s, with three frames of tolerance.
    EXPECT_NEAR(events[1].second, 0.5f + 1.f / 60, 3.f / 60);
    EXPECT_EQ(UI().Get<TransitionPanel>(), nullptr);
}

TEST_F(Transition, ARequestDuringATransitionRunsAfterIt)
{
    start = Engine::Time::time();
    UI().Open<TransitionPanel>(OpenMode::Cover, Bag("first", 0.2f));
    // Enough frames for the panel to load and start, so the second request meets a running
    // transition.
    Step(5);
    UI().Open<TransitionPanel>(OpenMode::Cover, Bag("second", 0.f));
    EXPECT_TRUE(harness->Log().Contains("界面已经被打开"));
    harness->StepSeconds(2.f);
    EXPECT_EQ(Order(), (std::vector<std::string>{"first.mid", "first.end", "second.mid", "second.end"}));
}

// Both requests come while the panel's template is still loading: each must still run once, in order.
TEST_F(Transition, TwoRequestsBeforeThePanelHasLoadedRunOneAfterTheOther)
{
    start = Engine::Time::time();
    UI().Open<TransitionPanel>(OpenMode::Cover, Bag("first", 0.2f));
    UI().Open<TransitionPanel>(OpenMode::Cover, Bag("second", 0.f));
    harness->StepSeconds(2.f);
    EXPECT_EQ(Order(), (std::vector<std::string>{"first.mid", "first.end", "second.mid", "second.end"}));
    EXPECT_EQ(UI().Get<TransitionPanel>(), nullptr);
}

TEST_F(Transition, ReleasingEverythingFromTheMiddleActionStopsTheRestQuietly)
{
    UI().Open<PanelA>();
    start = Engine::Time::time();
    TransPara bag = Bag("t", 0.f);
    // Replaces the middle action alone; the end action set by Bag stays and is still expected.
    bag.SetMidAc([this] {
        Mark("t.mid");
        UI().CloseAll(false);
        UI().ReleaseAll(false);
    });
    UI().Open<TransitionPanel>(OpenMode::Cover, bag);
    harness->StepSeconds(1.5f);
    ASSERT_EQ(events.size(), 2u);
    // Closing all closes the transition too, which runs its end action; nothing runs after the release.
    EXPECT_EQ(events[0].first, "t.mid");
    EXPECT_EQ(events[1].first, "t.end");
    EXPECT_EQ(UI().UIFormsPool().size(), 1u);
}

class PanelRoot : public FrameworkFixture {};

TEST_F(PanelRoot, CloseActionRunsOncePerSetting)
{
    UI().Open<PanelA>();
    Step();
    int runs = 0;
    UI().Get<PanelA>()->SetCloseAction([&] { ++runs; });
    UI().Close<PanelA>();
    // The closed panel is pooled, so it reopens at once and no step is needed before closing it
    // again.
    UI().Open<PanelA>();
    UI().Close<PanelA>();
    // The action is used up by the first close, so the second one doesn't run it.
    EXPECT_EQ(runs, 1);
}

TEST_F(PanelRoot, GuardedSettersDoNothingOnceTheObjectIsGone)
{
    UI().Open<PanelA>();
    Step();
    PanelA* a = UI().Get<PanelA>();
    auto* title = a->SceneObject()->Find("Title")->GetComponent<Engine::Text>();
    a->SetText(title, "live");
    EXPECT_EQ(title->text, "live");
    EXPECT_FALSE(a->IsDestroyed());
    // Removes the object within the call, whereas the panel itself lives on and can still be asked
    // whether it is destroyed.
    Engine::GameObject::DestroyImmediate(a->SceneObject());
    EXPECT_TRUE(a->IsDestroyed());
    // The casts pick the overload, since a bare nullptr has no type to choose by. Both calls must
    // simply return.
    a->SetText(static_cast<Engine::Text*>(nullptr), 3);
    a->SetActive(static_cast<Engine::GameObject*>(nullptr), true);
}

TEST_F(PanelRoot, OpeningAnyPanelButTheTipPanelEmptiesTheTipQueue)
{
    int clears = 0;
    Varnholt::UIFormRoot::TipQueueClear() = [&] { ++clears; };
    class TipPanel : public RecordingPanel {};
    UI().Open<TipPanel>();
    Step();
    // Opening the tip panel itself must keep its queue; PanelA then brings the count to 1.
    EXPECT_EQ(clears, 0);
    UI().Open<PanelA>();
    Step();
    EXPECT_EQ(clears, 1);
}
