/*
 * Tests the loading panel's timing from fade-in to close, along with its two callbacks, its figure
 * and its text. The tests step the harness by game time and measure how long the panel stays open.
 * With the default fade of 0.2 s and the replay already over, an opening lasts 3 + 1 + 0.2 = 4.2
 * s, and most expected times below follow from that sum. The replay flag is static and shared by
 * all openings, so each fixture test sets it before opening the panel.
 */
#include "events/tests/PanelFixture.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/graph/EventReplay.h"
#include "hub/LoadingPanel.h"
#include "hub/tests/RecordingChannel.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Event::EventReplay;
using Mgr::LoadingPara;

class LoadingPanelTest : public PanelFixture {
protected:
    // The flag is lowered both before and after a test, so neither an earlier suite nor this one
    // leaves it raised for the next.
    void SetUp() override
    {
        PanelFixture::SetUp();
        EventReplay::SetRevertEventOver(false);
    }
    void TearDown() override
    {
        EventReplay::SetRevertEventOver(false);
        PanelFixture::TearDown();
    }

    LoadingPanel* Panel() { return UI().Get<LoadingPanel>(); }
    float Alpha(LoadingPanel* panel) { return panel->SceneObject()->GetComponent<Engine::CanvasGroup>()->Alpha(); }
    // Steps until the loading panel has closed; the seconds that took, or -1 after `limit` seconds.
    float SecondsUntilClosed(float limit = 20.f)
    {
        // The panel is looked for before each step, so one that is already closed gives 0. A panel
        // that never closes gives -1, which fails both the ASSERT_GT and the EXPECT_NEAR checks on
        // the result.
        const float dt = harness->Dt();
        for (float t = 0; t < limit; t += dt) {
            if (Panel() == nullptr) return t;
            Step();
        }
        return -1.f;
    }
};

TEST(LoadingPara, DefaultsAndChainedSetters)
{
    int opened = 0;
    int called = 0;
    LoadingPara para;
    EXPECT_FLOAT_EQ(para.Duration, 0.2f);
    EXPECT_TRUE(para.Info.empty());
    EXPECT_FALSE(para.OnOpen);
    EXPECT_FALSE(para.CallBack);
    // Each setter must return the bag itself and not a copy. The address check below proves that,
    // and the chain can then be passed straight to OpenPanel.
    LoadingPara& same = para.SetDuration(0.6f).SetInfo("加载中...").SetOnOpen([&] { ++opened; }).SetCallBack([&] { ++called; });
    EXPECT_EQ(&same, &para);
    EXPECT_FLOAT_EQ(para.Duration, 0.6f);
    EXPECT_EQ(para.Info, "加载中...");
    para.OnOpen();
    para.CallBack();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(called, 1);
}

// Three ticks of one second, counted as each one ends, then the replay flag, then 1 s and the 0.2 s fade.
TEST_F(LoadingPanelTest, ClosesAfterItsTicksAndTheReplayThenOneSecondAndTheFade)
{
    struct Case {
        const char* what;
        bool earlierOpening; // a first opening in the same process has already run to its close
        float replayOverAt;  // seconds after the opening; 0: over before it opens
        float closesAfterReplay;
    };
    // With the replay already over, the close comes after 3 ticks, 1 s and the 0.2 s fade: 4.2 s.
    // With the replay ending at 10 s the ticks are long done, so only 1 + 0.2 = 1.2 s remain from
    // that moment.
    const Case cases[] = {
        {"replay already over", false, 0.f, 4.2f},
        {"replay ending at 10 s", false, 10.f, 1.2f},
        {"second opening, the flag still raised", true, 0.f, 4.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Raised for the earlier opening so that it can run to its close; without the flag it
        // would wait and SecondsUntilClosed would give -1.
        EventReplay::SetRevertEventOver(c.earlierOpening);
        if (c.earlierOpening) {
            ASSERT_NE(OpenPanel<LoadingPanel>(LoadingPara()), nullptr);
            ASSERT_GT(SecondsUntilClosed(), 0.f);
        }
        EventReplay::SetRevertEventOver(c.replayOverAt == 0.f);
        LoadingPanel* panel = OpenPanel<LoadingPanel>(LoadingPara());
        ASSERT_NE(panel, nullptr);
        // Checked after an earlier opening too, so a count left run down by that one would show
        // here.
        EXPECT_EQ(panel->MinShowTimes(), LoadingPanel::kMinShowTimes);
        if (c.replayOverAt > 0.f) {
            StepSeconds(c.replayOverAt);
            ASSERT_NE(Panel(), nullptr) << "the panel waits for the replay";
            EXPECT_LT(panel->MinShowTimes(), 0) << "ticks go on while the replay runs";
            EventReplay::SetRevertEventOver(true);
        }
        // The tolerance covers the rounding of each timed stage to whole steps.
        EXPECT_NEAR(SecondsUntilClosed(), c.closesAfterReplay, 0.1f);
    }
}

// The default fade lasts 0.2 s, so the checks at 0.1 s and 0.25 s lie on either side of its end.
TEST_F(LoadingPanelTest, OnOpenRunsOnceFadedInAndCallBackOnceFadedOutBeforeTheClose)
{
    EventReplay::SetRevertEventOver(true);
    struct Seen {
        int count = 0;
        float alpha = -1.f;
        bool panelOpen = false;
    };
    Seen opened;
    Seen called;
    // Notes the panel's state at the moment of the call, since by the time the test looks again
    // the panel may have closed. The alpha stays -1 if no panel was open, which matches neither
    // expected value.
    auto record = [this](Seen& seen) {
        ++seen.count;
        LoadingPanel* panel = Panel();
        seen.panelOpen = panel != nullptr;
        if (panel) seen.alpha = Alpha(panel);
    };
    LoadingPanel* panel =
        OpenPanel<LoadingPanel>(LoadingPara().SetOnOpen([&] { record(opened); }).SetCallBack([&] { record(called); }));
    ASSERT_NE(panel, nullptr);
    StepSeconds(0.1f);
    EXPECT_EQ(opened.count, 0) << "still fading in";
    StepSeconds(0.15f);
    EXPECT_EQ(opened.count, 1);
    EXPECT_FLOAT_EQ(opened.alpha, 1.f);
    EXPECT_EQ(panel->CharacterSkeleton()->CurrentAnimation(), "load");
    EXPECT_TRUE(panel->CharacterSkeleton()->GetCurrent(0)->Loop());

    // Brings the total to 0.1 + 0.15 + 3.8 = 4.05 s, which is inside the fade-out running from 4.0
    // to 4.2 s.
    StepSeconds(3.8f);
    EXPECT_EQ(called.count, 0) << "not before the fade-out has ended";
    ASSERT_GT(SecondsUntilClosed(), 0.f);
    EXPECT_EQ(called.count, 1);
    EXPECT_TRUE(called.panelOpen) << "the callback runs before the panel closes";
    EXPECT_FLOAT_EQ(called.alpha, 0.f);
    // Time for a second call to happen, if one were still pending after the close.
    StepSeconds(2.f);
    EXPECT_EQ(opened.count, 1);
    EXPECT_EQ(called.count, 1);
}

TEST_F(LoadingPanelTest, AnOpeningWithoutItsBagDoesNotFadeInYetStillCloses)
{
    EventReplay::SetRevertEventOver(true);
    // A string in place of the LoadingPara: the panel gets an argument of the wrong type and so
    // has no fade or callbacks to work from.
    LoadingPanel* panel = OpenPanel<LoadingPanel>(std::string("no bag"));
    ASSERT_NE(panel, nullptr);
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(Alpha(panel), 0.f);
    EXPECT_TRUE(panel->CharacterSkeleton()->CurrentAnimation().empty());
    // The ticks run even without the bag, so after the 1 s already stepped 4.2 - 1 = 3.2 s are
    // left.
    EXPECT_NEAR(SecondsUntilClosed(), 3.2f, 0.1f);
}

// Closed from outside mid-way, an opening's sequence is over: it neither calls back nor closes a later opening.
TEST_F(LoadingPanelTest, AnOpeningClosedFromOutsideLeavesTheNextOneAlone)
{
    EventReplay::SetRevertEventOver(true);
    int called = 0;
    ASSERT_NE(OpenPanel<LoadingPanel>(LoadingPara().SetCallBack([&] { ++called; })), nullptr);
    // The first opening would have closed at 4.2 s, 0.7 s after this point.
    StepSeconds(3.5f); // the closing second has begun
    UI().Close<LoadingPanel>();
    LoadingPanel* panel = OpenPanel<LoadingPanel>(LoadingPara());
    ASSERT_NE(panel, nullptr);
    // This reaches 5.5 s on the first opening's time line, well past its 4.2 s close, while the
    // second opening is only 2 s old and has 2.2 s to go.
    StepSeconds(2.f);
    EXPECT_EQ(called, 0);
    ASSERT_NE(Panel(), nullptr) << "the earlier opening's closing must not close this one";
    EXPECT_NEAR(SecondsUntilClosed(), 2.2f, 0.1f);
}

TEST_F(LoadingPanelTest, ShowsTheWalkingFigureOverTheLoadingText)
{
    EventReplay::SetRevertEventOver(true);
    LoadingPanel* panel = OpenPanel<LoadingPanel>(LoadingPara().SetInfo("加载中..."));
    ASSERT_NE(panel, nullptr);
    // Past the 0.2 s fade-in and far from the close, so the panel is fully visible and stays open
    // for the checks.
    StepSeconds(0.5f);
    const auto* info = panel->SceneObject()->Find("Bkg/Info")->GetComponent<Engine::Text>();
    EXPECT_EQ(info->GetText(), "加载中...") << "the panel leaves the template's text";
    const auto* image = panel->SceneObject()->Find("Character")->GetComponent<Engine::Image>();
    EXPECT_EQ(image->SpriteName(), panel->FigureFrameSprite());
    // rfind with position 0 matches at the start alone, so this is a prefix test; which frame of
    // the walk is showing does not matter.
    EXPECT_EQ(image->SpriteName().rfind("Loading_load_", 0), 0u) << image->SpriteName();
    if (HasFont()) ExpectMatchesReference("LoadingPanel");
}

} // namespace
} // namespace Halvek::Testing
