/*
 * Plays the spell panel through the UI: taps go to bubble paths, time moves by harness steps, and
 * outcomes are read from the panel's texts, its game state and reference pictures. The fixture
 * listens for the continue event that carries the end state and keeps each payload. OpenAndDeal
 * comes first in the tests, because bubbles do not answer until the countdown and their fade are
 * over. Bubbles are then looked up by scripture id, since an index alone does not tell which
 * scripture it holds.
 */
#include "hub/tests/HubFixture.h"

#include "challenges/SpellDebugPara.h"
#include "challenges/SpellGamePara.h"
#include "challenges/SpellPanel.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/tests/TestSupport.h"
#include "engine/core/BuildFlavor.h"
#include "framework/ui/MessageReceiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <optional>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;
using Event::SpellEndState;

// The position in this array is the bubble's index in the game, two to a Lace: index 5 is
// Lace_2/Spell_5. The order must match, or a tap would land on a different line from the one
// looked up.
const char* const kBubbles[] = {"Lace_0/Spell_0", "Lace_0/Spell_1", "Lace_1/Spell_2", "Lace_1/Spell_3",
                                "Lace_2/Spell_4", "Lace_2/Spell_5", "Lace_3/Spell_6", "Lace_3/Spell_7"};
const std::string kTitle = "SpellPanel/Rim/Title";
const std::string kTime = "SpellPanel/Rim/UpRim/TimeBkg/Time";
const std::string kOverTip = "SpellPanel/OverTip";
const std::string kEndInfo = "SpellPanel/OverTip/TipRim/EndInfo";

std::string BubblePath(int i)
{
    return std::string("SpellPanel/Rim/DownRim/") + kBubbles[i];
}

class SpellPanelTest : public HubFixture {
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        UI().RegisterUIMessageReceiver("MainPanelContinueEvent", MessageReceiver::Of(this, "record", [this](const std::any& p) {
                                           // The pointer form of any_cast gives null on another
                                           // type instead of throwing, so a payload that is not an
                                           // int is still recorded, as an empty entry.
                                           const int* index = std::any_cast<int>(&p);
                                           results.push_back(index != nullptr ? std::optional<int>(*index) : std::nullopt);
                                       }));
    }

    SpellPanel* Panel() { return UI().Get<SpellPanel>(); }
    // Goes through the panel pointer, so it may be called only while the panel is open; waits that
    // may run without one test Panel() first.
    const SpellRules::SpellGame& Game() { return Panel()->Game(); }
    // Opens the game and waits through the countdown until the first board can be tapped.
    SpellPanel* OpenAndDeal(const std::any& payload)
    {
        SpellPanel* panel = OpenPanel<SpellPanel>(payload);
        if (panel == nullptr) return nullptr;
        if (!harness->StepUntil([this] { return Panel() != nullptr && Game().Tappable(0); }, 600, "the first board"))
            return nullptr;
        return panel;
    }
    // The indices hold for the current board only; look them up again after a new deal.
    std::vector<int> BubblesOf(int id)
    {
        std::vector<int> out;
        for (int i = 0; i < Game().Shown(); ++i) {
            if (Game().BubblePara(i).Id == id) out.push_back(i);
        }
        return out;
    }

    ScopedRandom random;
    std::vector<std::optional<int>> results;
};

TEST_F(SpellPanelTest, TappedLinesStrikeTheOpponentAndATapOnTheEndOverlayHandsBackTheEndState)
{
    Player().r_RewardYuanAfterSpell = 3;
    const int wish = Player().GetAttr(Logic::AttrType::Wish);
    SpellPanel* panel = OpenAndDeal(SpellGamePara().SetSucDesc("他平静了").SetTitleDesc(""));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Text(kTitle), SpellGamePara::kTitleDesc);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Text(BubblePath(i) + "/Symbol/Info"), Game().BubblePara(i).Name) << i;
    ExpectMatchesReference("SpellBoard");

    // Four lines of one scripture: one strong hit.
    const std::vector<int> first = BubblesOf(Game().BubblePara(0).Id);
    ASSERT_EQ(first.size(), 4u);
    for (std::size_t k = 0; k < 3; ++k) ASSERT_TRUE(Tap(BubblePath(first[k]))) << driver->LastFailure();
    StepSeconds(0.6f);
    ExpectMatchesReference("SpellReady");
    ASSERT_TRUE(Tap(BubblePath(first[3])));
    EXPECT_TRUE(Game().IsPaused());
    // Read while the fourth tap has the bar held, so the hit can be checked exactly: 24 off, but
    // not below 0, as the bar may still be lower than 24 this early.
    const float held = Game().Value();
    ASSERT_TRUE(harness->StepUntil([&] { return !Game().IsPaused(); }, 600, "the full scripture's hit"));
    EXPECT_FLOAT_EQ(Game().Value(), std::max(0.0f, held - 24.0f));

    // Let the bar fill: control is lost, and the overlay says so once its button is live.
    ASSERT_TRUE(harness->StepUntil([&] { return Game().HasEnded(); }, 2000, "the end"));
    EXPECT_EQ(Game().EndState(), SpellEndState::LoseControl);
    EXPECT_EQ(Text(kEndInfo), SpellGamePara::kFailDesc);
    EXPECT_EQ(Player().GetAttr(Logic::AttrType::Wish), wish + 3) << "the treasure's Wish on either end";
    // The tap's own result is not checked, since the overlay is not live yet; what matters is that
    // no continue event follows.
    Tap(kOverTip);
    StepSeconds(0.1f);
    EXPECT_TRUE(results.empty()) << "the overlay takes no tap before its button is live";
    ASSERT_TRUE(harness->StepUntil([&] { return Game().CanFinish(); }, 200, "the overlay's button"));
    StepSeconds(0.1f);
    ExpectMatchesReference("SpellLost");
    ASSERT_TRUE(Tap(kOverTip)) << driver->LastFailure();
    Step(2);
    // Losing control hands back 0; the calm end in the next test hands back 1.
    EXPECT_EQ(results, (std::vector<std::optional<int>>{0}));
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(SpellPanelTest, TheClockRunningOutKeepsTheOpponentCalmAndHandsBackOne)
{
    ASSERT_NE(OpenAndDeal(SpellGamePara().SetSucDesc("他平静了")), nullptr);
    // Mixed volleys keep the bar low until the time is out.
    while (!Game().HasEnded()) {
        // Left alone at 20 a second the bar would fill in 5 s; each volley holds it and then takes
        // a little off, which carries the game to the time-out. Both first bubbles must be
        // tappable, so no volley starts during a fade or on used bubbles.
        if (Game().Tappable(BubblesOf(0)[0]) && Game().Tappable(BubblesOf(1)[0])) {
            const std::vector<int> a = BubblesOf(0);
            const std::vector<int> b = BubblesOf(1);
            for (int i : {a[0], b[0], a[1], b[1]}) ASSERT_TRUE(Tap(BubblePath(i))) << driver->LastFailure();
        }
        StepSeconds(0.1f);
    }
    EXPECT_EQ(Game().EndState(), SpellEndState::UnderControl);
    EXPECT_EQ(Text(kEndInfo), "他平静了");
    EXPECT_EQ(Text(kTime), "0");
    ASSERT_TRUE(harness->StepUntil([&] { return Game().CanFinish(); }, 200, "the overlay's button"));
    ASSERT_TRUE(Tap(kOverTip));
    Step(2);
    EXPECT_EQ(results, (std::vector<std::optional<int>>{1}));
}

TEST_F(SpellPanelTest, AnOpeningWithoutABagPlaysWithItsDefaults)
{
    const int played = Logic::GeneralInfo::Instance().r_PlaySpellGameCount;
    ASSERT_NE(OpenAndDeal(std::string("not a bag")), nullptr);
    EXPECT_EQ(Logic::GeneralInfo::Instance().r_PlaySpellGameCount, played + 1) << "the soul-equipment counter is fed";
    EXPECT_EQ(Text(kTitle), SpellGamePara::kTitleDesc);
    EXPECT_TRUE(Game().IsPlaying());
    EXPECT_EQ(Game().Shown(), 8);
}

TEST_F(SpellPanelTest, BusKeysMoveTheBarAndWronglyTypedPayloadsAreIgnored)
{
    ASSERT_NE(OpenAndDeal(SpellGamePara()), nullptr);
    // No frame is stepped between this reading and the sends, so a change could come only from a
    // message. The string, the float and the int are each the wrong type for their key; the int -5
    // that follows suits the first one.
    const float before = Game().Value();
    Logic::LogicContext::Send(SpellPanel::kChangeEndurance, std::string("-5"));
    Logic::LogicContext::Send(SpellPanel::kDealFullSpell, 2.5f);
    Logic::LogicContext::Send(SpellPanel::kSpawnReadySpell, 3);
    EXPECT_FLOAT_EQ(Game().Value(), before);
    EXPECT_TRUE(Game().Ready().empty());
    Logic::LogicContext::Send(SpellPanel::kChangeEndurance, -5);
    EXPECT_FLOAT_EQ(Game().Value(), std::max(0.0f, before - 5));
}

TEST_F(SpellPanelTest, TheDevelopersTuningTakesEffectOnlyInADeveloperBuild)
{
    for (const bool developer : {true, false}) {
        SCOPED_TRACE(developer);
        Engine::Build::ScopedDeveloper build(developer);
        ASSERT_NE(OpenAndDeal(SpellGamePara()), nullptr);
        // Both values differ from the defaults, so the checks can tell whether they were applied:
        // speed 1 against 20, and 40 on the clock.
        SpellDebugPara para;
        para.DurationNeed = 40;
        para.Speed = 1;
        para.Send();
        EXPECT_EQ(Game().ChangeSpeed(), developer ? 1.0f : 20.0f);
        EXPECT_EQ(Text(kTime) == "40", developer);
        UI().Close<SpellPanel>();
        // The next pass must open a fresh panel, so wait until this one is gone.
        ASSERT_TRUE(harness->StepUntil([this] { return Panel() == nullptr; }, 60, "the close"));
    }
}

} // namespace
} // namespace Halvek::Testing
