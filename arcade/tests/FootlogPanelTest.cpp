/*
 * Plays the log-walking game through its real panel: the tests open it, step time, hold or tap its
 * buttons and read the walker's position, velocity and wind. A run goes from the tip, through the
 * walk, to a fall or the finish line, and then to a result message sent while a transition covers
 * the closing panel. The fixture records that message and the cloud messages of the gusts, and the
 * tests compare them with what the walker did. Tests that depend on the build flavor set it before
 * opening the panel, and those that depend on gusts seed the random source first.
 */
#include "hub/tests/HubFixture.h"

#include "arcade/FootlogPanel.h"
#include "engine/core/BuildFlavor.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/InputField.h"
#include "framework/ui/MessageReceiver.h"
#include "framework/ui/TransitionPanel.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

// A full path that ends in a slash, so that a button's name can be appended for the driver's
// holds.
const std::string kPanel = "/UIRoot/Root/FootlogPanel/";
const std::string kTipDuration = "FootlogPanel/Tip/TipDuration";

// Holds the message records and the helpers for one panel at a time. Walker() and WalkerAt() go
// through Panel(), which gives null once the panel has closed, so they may be called only while it
// is open.
class FootlogPanelTest : public HubFixture {
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        // The result arrives as an int: 0 for the finish line, 1 for a fall. A payload of another
        // type is kept as -1, so it fails a comparison instead of going unnoticed.
        UI().RegisterUIMessageReceiver("MainPanelContinueEvent", MessageReceiver::Of(this, "record", [this](const std::any& p) {
                                           const int* index = std::any_cast<int>(&p);
                                           results.push_back(index != nullptr ? *index : -1);
                                       }));
        UI().RegisterUIMessageReceiver(FootlogPanel::kCreateCloudTip,
                                       MessageReceiver::Of(this, "gusts", [this](const std::any& p) {
                                           if (const bool* fromLeft = std::any_cast<bool>(&p)) clouds.push_back(*fromLeft);
                                       }));
    }

    FootlogPanel* Panel() { return UI().Get<FootlogPanel>(); }
    PersonInFootlog& Walker() { return *Panel()->Walker(); }
    Engine::Vector2 WalkerAt() { return Walker().Rect()->AnchoredPosition(); }
    bool Covered() { return UI().Get<TransitionPanel>() != nullptr; }
    // Opens the bridge and waits out its tip.
    FootlogPanel* OpenAndStart()
    {
        // Null means that the panel did not open or the tip did not end in time; callers assert on
        // it before they touch the walker.
        FootlogPanel* panel = OpenPanel<FootlogPanel>();
        if (panel == nullptr) return nullptr;
        if (!harness->StepUntil([this] { return !Panel()->IsTipShowing(); }, 300, "the tip")) return nullptr;
        return panel;
    }
    bool WaitResult()
    {
        // The message alone is not enough: the cover must be gone as well, so that the panel's
        // closing is over when a test goes on.
        return harness->StepUntil([this] { return !results.empty() && !Covered(); }, 400, "the result");
    }
    // Plays as a steady player would: looks where the walker will be a moment from now and holds the
    // button that brings it back over the log, a tenth of a second at a time.
    void Balance(int maxMoves)
    {
        // Checked before each move, because the panel may end or close during the last one and
        // WalkerAt() needs it open.
        for (int i = 0; i < maxMoves && results.empty() && Panel() != nullptr && !Panel()->IsOver(); ++i) {
            // Velocity 1 moves the walker 100 a second on the panel, hence the 100; 0.35 is the
            // look-ahead in seconds. At x = 5 with velocity 0.3 the walker is expected at 5 + 10.5
            // = 15.5, past 12, so Left is held.
            const float ahead = WalkerAt().x + Walker().Body()->Velocity().x * 100.f * 0.35f;
            if (ahead > 12.f) ASSERT_TRUE(driver->Hold(kPanel + "Left", 0.1f));
            else if (ahead < -12.f) ASSERT_TRUE(driver->Hold(kPanel + "Right", 0.1f));
            else StepSeconds(0.1f);
        }
    }

    std::vector<int> results;
    std::vector<bool> clouds;
};

} // namespace

TEST_F(FootlogPanelTest, TheTipCountsThreeSecondsThenTheWalkerSetsOffUpTheLog)
{
    Mgr::GameRandom::SeedStandIns(3);
    FootlogPanel* panel = OpenPanel<FootlogPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsTipShowing());
    EXPECT_EQ(Text(kTipDuration), "3");
    for (const char* shown : {"2", "1", "0"}) {
        StepSeconds(1.f);
        EXPECT_EQ(Text(kTipDuration), shown);
        EXPECT_FALSE(Walker().CanMove()) << "the walker waits for the tip";
    }
    ASSERT_TRUE(harness->StepUntil([&] { return !panel->IsTipShowing(); }, 30, "the fade"));
    EXPECT_FALSE(panel->SceneObject()->Find("Tip")->ActiveSelf());
    EXPECT_TRUE(Walker().CanMove());
    EXPECT_FLOAT_EQ(Walker().Body()->Velocity().y, 1.f);
    EXPECT_NEAR(WalkerAt().x, 0.f, 1e-3f);
    // The 3 leaves room for the walking done since the tip ended, 0.03 s at 100 a second.
    EXPECT_NEAR(WalkerAt().y, -590.f, 3.f);

    // Nothing but the first velocity walks it up; gusts come at least 0.7 s apart, each with its cloud.
    StepSeconds(2.f);
    // Two seconds at velocity 1 make about 200; 150 leaves a margin.
    EXPECT_GT(WalkerAt().y, -590.f + 150.f);
    EXPECT_GE(clouds.size(), 1u);
    EXPECT_LE(clouds.size(), 3u);
    EXPECT_EQ(Walker().ExtraForce() > 0.f, clouds.back()) << "a gust pushing right comes from the left";
}

TEST_F(FootlogPanelTest, LeftAloneTheWalkerDriftsOffTheLogAndTheFallEndsTheGameAfterItsShrink)
{
    Mgr::GameRandom::SeedStandIns(11);
    FootlogPanel* panel = OpenAndStart();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(harness->StepUntil([&] { return Walker().IsOver(); }, 900, "the fall"));
    // The log reports a fall and the finish reports a win, so exactly one of them may be over.
    EXPECT_TRUE(panel->Log()->IsOver());
    EXPECT_FALSE(panel->Finish()->IsOver());
    const Engine::Vector2 fellAt = WalkerAt();
    StepSeconds(1.f);
    EXPECT_TRUE(results.empty()) << "the walker is still shrinking";
    EXPECT_EQ(WalkerAt(), fellAt) << "a fallen walker moves no more";
    ASSERT_TRUE(WaitResult());
    EXPECT_EQ(results, (std::vector<int>{1}));
    EXPECT_EQ(Panel(), nullptr) << "closed behind the cover";

    // Opened again, the walker stays as the fall left it during the tip, then starts afresh.
    results.clear();
    ASSERT_NE(OpenPanel<FootlogPanel>(), nullptr);
    // The shrink ended at scale 0 and opening does not undo it; the reset comes when the tip ends.
    EXPECT_FLOAT_EQ(Walker().Rect()->LocalScale().x, 0.f);
    ASSERT_TRUE(harness->StepUntil([&] { return !Panel()->IsTipShowing(); }, 300, "the tip"));
    EXPECT_FLOAT_EQ(Walker().Rect()->LocalScale().x, 1.f);
    EXPECT_NEAR(WalkerAt().x, 0.f, 1e-3f);
    EXPECT_FALSE(Walker().IsOver());
    EXPECT_FALSE(Panel()->Log()->IsOver());
}

TEST_F(FootlogPanelTest, HoldingThePushButtonsAgainstTheWindReachesTheFinishLineAndWinsAtOnce)
{
    // A player's build: the picture has no tuning fields, in whichever build the tests run.
    Engine::Build::ScopedDeveloper player(false);
    Mgr::GameRandom::SeedStandIns(5);
    FootlogPanel* panel = OpenAndStart();
    ASSERT_NE(panel, nullptr);
    bool midPlayShot = false;
    // One move at a time, so that the height can be checked in between and the picture taken once,
    // at the first move that ends above -150.
    for (int i = 0; i < 200 && !panel->IsOver(); ++i) {
        Balance(1);
        if (!midPlayShot && WalkerAt().y > -150.f) {
            midPlayShot = true;
            ExpectMatchesReference("FootlogMidPlay");
        }
    }
    ASSERT_TRUE(panel->IsOver());
    EXPECT_TRUE(panel->Finish()->IsOver());
    EXPECT_FALSE(Walker().IsLeftForce || Walker().IsRightForce) << "every hold was let go";
    EXPECT_FLOAT_EQ(Walker().Body()->Velocity().y, 0.f) << "the walker stops at the line";
    ASSERT_TRUE(WaitResult());
    EXPECT_EQ(results, (std::vector<int>{0}));
    StepSeconds(2.f);
    EXPECT_EQ(results, (std::vector<int>{0})) << "leaving the simulation as the panel closes is no fall";
    EXPECT_FALSE(panel->Log()->IsOver());
}

TEST_F(FootlogPanelTest, TheTuningAppliesTheFieldsAndRestartsTheWalkerAtOnce)
{
    Engine::Build::ScopedDeveloper developer(true);
    Mgr::GameRandom::SeedStandIns(8);
    FootlogPanel* panel = OpenAndStart();
    ASSERT_NE(panel, nullptr);
    StepSeconds(1.5f);
    // Well above the start at -590, so that the return to it below proves a restart.
    ASSERT_GT(WalkerAt().y, -560.f);
    // Read before the tuning, which replaces the size of the wind but keeps its sign. The wind
    // must not be 0 here, since that has no side to keep.
    const bool windRight = Walker().ExtraForce() > 0.f;
    ASSERT_NE(Walker().ExtraForce(), 0.f);

    auto field = [&](const char* path) { return panel->SceneObject()->Find(path)->GetComponent<Engine::InputField>(); };
    field("SetForce")->SetText("2");
    field("SetPressForce")->SetText("4.5");
    field("SetCloudForce")->SetText("0.05");
    ASSERT_TRUE(Tap("FootlogPanel/ConfirmChange"));
    EXPECT_NEAR(WalkerAt().x, 0.f, 1e-3f);
    EXPECT_NEAR(WalkerAt().y, -590.f, 3.f);
    EXPECT_FLOAT_EQ(Walker().Body()->Velocity().y, 2.f);
    EXPECT_FLOAT_EQ(Walker().BasePressForce(), 4.5f);
    // The label lists the move speed, the wind with its sign and the button force, one to a line.
    EXPECT_EQ(Text("FootlogPanel/ForceInfo"),
              std::string("移动速度：2\n风力：") + (windRight ? "0.05" : "-0.05") + "\n按键的力：4.5")
        << "the wind keeps its side with its new size";
    EXPECT_FALSE(panel->IsTipShowing()) << "no tip on a restart";

    // A field that is no number counts as 0; a wind within 0.1 pushes nothing.
    field("SetForce")->SetText("fast");
    ASSERT_TRUE(Tap("FootlogPanel/ConfirmChange"));
    EXPECT_FLOAT_EQ(Walker().BaseMoveSpeed(), 0.f);
    StepSeconds(3.f);
    EXPECT_NEAR(WalkerAt().x, 0.f, 0.5f) << "a wind of 0.05 is none";
    EXPECT_NEAR(WalkerAt().y, -590.f, 3.f);
}

TEST_F(FootlogPanelTest, ARestartWhileTheWalkerShrinksAwayLeavesTheNewGameRunning)
{
    Engine::Build::ScopedDeveloper developer(true);
    Mgr::GameRandom::SeedStandIns(11);
    FootlogPanel* panel = OpenAndStart();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(harness->StepUntil([&] { return Walker().IsOver(); }, 900, "the fall"));
    // The shrink takes more than a second, so the restart falls in the middle of it.
    StepSeconds(0.3f);
    ASSERT_TRUE(Tap("FootlogPanel/ConfirmChange"));
    StepSeconds(1.5f);
    EXPECT_FALSE(panel->IsOver()) << "the old fall's end does not reach the new game";
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(Covered());
    EXPECT_FLOAT_EQ(Walker().Rect()->LocalScale().x, 1.f);
}

TEST_F(FootlogPanelTest, APlayersBuildNeitherShowsNorAppliesTheTuning)
{
    Engine::Build::ScopedDeveloper player(false);
    FootlogPanel* panel = OpenPanel<FootlogPanel>();
    ASSERT_NE(panel, nullptr);
    // Outside a developer build the tuning objects are still found in the scene, but inactive.
    for (const char* path : {"SetForce", "SetPressForce", "SetCloudForce", "ConfirmChange", "ForceInfo"})
        EXPECT_FALSE(panel->SceneObject()->Find(path)->ActiveSelf()) << path;
}

// Needs no panel, so it has a suite of its own: googletest does not let TEST and TEST_F share one.
TEST(FootlogPanelParse, ATuningFieldThatIsNoNumberCountsAsNothing)
{
    struct Case {
        const char* text;
        float value;
    };
    // Spaces around the number, a plus sign and an exponent are accepted. The whole text must be a
    // number, so "1.5x" gives 0 and not 1.5, and "nan" gives 0 too, which keeps it out of the
    // forces.
    for (const Case& c : {Case{"2.5", 2.5f}, Case{" -1 ", -1.f}, Case{"+3", 3.f}, Case{"", 0.f}, Case{"abc", 0.f},
                          Case{"1.5x", 0.f}, Case{"nan", 0.f}, Case{"1e3", 1000.f}})
        EXPECT_FLOAT_EQ(FootlogPanel::ParseForce(c.text), c.value) << c.text;
}

} // namespace Halvek::Testing
