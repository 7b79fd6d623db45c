// A developer's life: from the title into a journey, F12 brings up the developer panel, and every
// mini-game it starts is played to its end by taps (or ended from the panel), the journey coming back
// each time. A player's build has no panel and no key.

#include "LifeFixtures.h"

#include "app/GameUIChannel.h"
#include "arcade/CatapultPanel.h"
#include "arcade/FootlogPanel.h"
#include "arcade/HitDragonPanel.h"
#include "arcade/PlankPanel.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/BuildFlavor.h"
#include "services/DebugPanelNew.h"

using namespace Halvek;
using namespace Halvek::Testing;
using namespace Halvek::Testing::Lives;

namespace {

const std::string kPanel = kRoot + "DebugPanelNew/";
const std::string kActions = kPanel + DebugPanelNew::kContent;

class DeveloperLife : public JourneyLife {
protected:
    DebugPanelNew* Panel() { return UI().Get<DebugPanelNew>(); }
    bool ActionsShown() { return driver->CenterOf(kActions + "StartCatapult").has_value(); }
    // The panel's actions in view: the "Debug" button brings them back when they are folded away.
    void ShowActions()
    {
        if (!ActionsShown()) {
            ASSERT_TRUE(driver->Click(kPanel + "Debug")) << driver->LastFailure();
        }
        harness->StepFrames(1);
        ASSERT_TRUE(ActionsShown());
    }
    void FoldActions()
    {
        if (ActionsShown()) {
            ASSERT_TRUE(driver->Click(kPanel + "Debug")) << driver->LastFailure();
        }
        harness->StepFrames(1);
        ASSERT_FALSE(ActionsShown());
    }
    void TapAction(const std::string& button)
    {
        ShowActions();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(driver->Click(kActions + button)) << driver->LastFailure();
    }
    template <class Game>
    void StepUntilOpen(const char* what)
    {
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<Game>() != nullptr && !Covered(); }, 300, what));
    }
    template <class Game>
    void StepUntilEnded(const char* what, int seconds)
    {
        SCOPED_TRACE(what);
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<Game>() == nullptr && !Covered() && Journey() != nullptr; },
                                       60 * seconds, what));
        // The journey, opened again, announces its area: the tip is taken.
        TakeTheAreaTip();
    }
    void TakeTheAreaTip()
    {
        harness->StepSeconds(0.5f);
        if (!driver->CenterOf(kStoryTip)) return;
        harness->StepSeconds(1.5f);
        ASSERT_TRUE(driver->Click(kStoryTip)) << driver->LastFailure();
        harness->StepSeconds(0.5f);
    }
    bool Covered() { return UI().Get<TransitionPanel>() != nullptr; }
    // A game's first-time guide ("Catapult", "HitDragon"), read through by its button.
    void ReadTheGuide(const std::string& game)
    {
        const std::string next = kRoot + "GuidePanel/" + game + "/" + game + "Continue";
        ASSERT_TRUE(harness->StepUntil([this, &next] { return driver->CenterOf(next).has_value(); }, 300, "the guide"));
        ASSERT_TRUE(harness->StepUntil(
            [this, &next] {
            if (!driver->CenterOf(next)) return true;
            driver->Click(next);
            harness->StepSeconds(0.5f);
            return false;
            },
            600, "the guide read through"));
    }
};

TEST_F(DeveloperLife, TheDeveloperPanelStartsEveryMiniGameAndEachEndsBackOnTheJourney)
{
    Engine::Build::ScopedDeveloper developer(true);
    Mgr::GameRandom::SeedStandIns(5);
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;

    driver->Press(Engine::KeyCode::F12);
    ASSERT_TRUE(harness->StepUntil([this] { return Panel() != nullptr; }, 60, "the developer panel"));
    harness->StepFrames(2);
    ASSERT_TRUE(ActionsShown());

    // The pinball takes the journey's place; the panel's end button loses it and the journey comes back.
    TapAction("StartCatapult");
    StepUntilOpen<CatapultPanel>("the pinball");
    if (HasFatalFailure()) return;
    EXPECT_EQ(Journey(), nullptr);
    EXPECT_FALSE(ActionsShown()) << "folded away for the game";
    ReadTheGuide("Catapult");
    if (HasFatalFailure()) return;
    TapAction("OverCatapult");
    StepUntilEnded<CatapultPanel>("the pinball's end", 30);
    if (HasFatalFailure()) return;

    // The dragon whack opens over the journey: its guide is read through, the game is left alone until
    // its time runs out, and its end tip is tapped.
    TapAction("StartHitDragon");
    StepUntilOpen<HitDragonPanel>("the dragon whack");
    if (HasFatalFailure()) return;
    FoldActions();
    TakeTheAreaTip();
    if (HasFatalFailure()) return;
    ReadTheGuide("HitDragon");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(harness->StepUntil(
        [this] {
        HitDragonPanel* whack = UI().Get<HitDragonPanel>();
        return whack != nullptr && whack->Game().IsOver();
        },
        60 * 90, "the dragon whack's time to run out"));
    ASSERT_TRUE(harness->StepUntil(
        [this] {
        driver->Click(kRoot + "HitDragonPanel/OverTip");
        return Covered() || UI().Get<HitDragonPanel>() == nullptr;
        },
        60 * 10, "the end tip taken"))
        << (driver->Screenshot("/tmp/devpanel/tip.png"), driver->LastFailure());
    StepUntilEnded<HitDragonPanel>("the dragon whack's end", 30);
    if (HasFatalFailure()) return;

    // The pharmacy opens over the journey and, left alone, runs out of time.
    TapAction("Pharmacy");
    StepUntilOpen<PharmacyPanel>("the pharmacy");
    if (HasFatalFailure()) return;
    FoldActions();
    StepUntilEnded<PharmacyPanel>("the pharmacy's end", 60);
    if (HasFatalFailure()) return;

    // The log bridge is closed from the panel.
    TapAction("StartFootlog");
    StepUntilOpen<FootlogPanel>("the log bridge");
    if (HasFatalFailure()) return;
    TapAction("OverFootlog");
    StepUntilEnded<FootlogPanel>("the log bridge to close", 10);
    if (HasFatalFailure()) return;

    // The paddle left alone loses its ball.
    TapAction("PlankGame");
    StepUntilOpen<PlankPanel>("the paddle");
    if (HasFatalFailure()) return;
    StepUntilEnded<PlankPanel>("the paddle's end", 90);
    if (HasFatalFailure()) return;

    // The word duel takes the journey's place and the panel's end button brings the journey back.
    TapAction("StartBottle");
    StepUntilOpen<BottleSpacePanel>("the word duel");
    if (HasFatalFailure()) return;
    EXPECT_EQ(Journey(), nullptr);
    TapAction("OverBottle");
    StepUntilEnded<BottleSpacePanel>("the word duel's end", 30);
}

TEST_F(DeveloperLife, APlayersBuildHasNoDeveloperPanelAndNoKeyForIt)
{
    Engine::Build::ScopedDeveloper player(false);
    EXPECT_FALSE(GameUIChannel().Knows("DebugPanelNew"));
    Start();
    ToHub();
    if (HasFatalFailure()) return;
    driver->Press(Engine::KeyCode::F12);
    harness->StepFrames(10);
    EXPECT_EQ(Panel(), nullptr);
    {
        Engine::Build::ScopedDeveloper developer(true);
        EXPECT_TRUE(GameUIChannel().Knows("DebugPanelNew"));
    }
}

} // namespace
