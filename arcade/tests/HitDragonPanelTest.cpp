/*
 * Plays the dragon-hitting game through its own panel in the UI harness: scene paths are tapped,
 * time is stepped, and labels, results and money are read back. TapAHead chooses its targets from
 * the game model but strikes them through the input system, so model, hit testing and hammer are
 * exercised together. A game that has ended is left through TapEndTip, which must come before
 * WaitResult, because the result is read only once the panel and its cover are gone. The last test
 * skips the hammer and sends hit messages straight to the panel.
 */
#include "hub/tests/HubFixture.h"

#include "arcade/HitDragonPanel.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "events/ui/GuidePanel.h"
#include "framework/ui/MessageReceiver.h"
#include "framework/ui/TransitionPanel.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Config::AchieveActionType;
using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

// Text and Tap take this path as it is, while the driver's calls below need "/UIRoot/Root/" in
// front of it.
const std::string kPanel = "HitDragonPanel/";
// The position in this array is the hole's index in Game().Holes(), and the spelling is that of
// the scene objects, so neither the order nor "Fiveth" can be changed here alone.
const char* const kHoles[] = {"First", "Second", "Third", "Fourth", "Fiveth"};

class HitDragonPanelTest : public HubFixture {
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        // A payload that is not an int is recorded as -1, so a result of the wrong type shows up
        // in the comparison instead of vanishing.
        UI().RegisterUIMessageReceiver("MainPanelContinueEvent", MessageReceiver::Of(this, "record", [this](const std::any& p) {
                                           const int* index = std::any_cast<int>(&p);
                                           results.push_back(index != nullptr ? *index : -1);
                                       }));
        // Played() dereferences what Find returns, so the entry has to exist before a test asks
        // for it. Starting from 0 also makes the count equal to the openings in the test.
        Logic::GeneralInfo::Instance().achieveProcessDic.Set(AchieveActionType::CharacterType_PlayMiniGame, 0);
    }

    HitDragonPanel* Panel() { return UI().Get<HitDragonPanel>(); }
    bool Covered() { return UI().Get<TransitionPanel>() != nullptr; }
    int Played() { return *Logic::GeneralInfo::Instance().achieveProcessDic.Find(AchieveActionType::CharacterType_PlayMiniGame); }
    HitDragonPanel* Open(const std::any& userData, bool guideSeen = true)
    {
        // With the guide marked as finished before the panel opens, the game starts at once.
        // Passing false leaves the guide to appear first and hold the clock.
        if (guideSeen) Logic::GeneralInfo::Instance().AddFinishGuide(UI::GuideType::HitDragon);
        return OpenPanel<HitDragonPanel>(userData);
    }
    // Taps the first head (never a jellyfish) standing fully up and not yet hit, and lets the swing
    // strike; gives the hole tapped, or -1 when none stood up.
    int TapAHead()
    {
        const HitDragonGame& game = Panel()->Game();
        for (int i = 0; i < HitDragonGame::kHoleCount; ++i) {
            const DragonHole& hole = game.Holes()[static_cast<std::size_t>(i)];
            // Rising and sinking heads are skipped by the exact comparison with kUpY, so the tap
            // point does not move between being computed and being clicked.
            if (!hole.IsShowing() || hole.IsClicked() || hole.CurType() == DragonAreaType::Jellyfish ||
                hole.IconY() != DragonHole::kUpY)
                continue;
            const std::string icon = "/UIRoot/Root/" + kPanel + "AreaPart/" + kHoles[i] + "/Mask/Icon";
            // A dropped item over the head would take the tap.
            const auto at = driver->CenterOf(icon);
            const auto hits = Engine::EventSystem::Current()->RaycastAll(*at);
            // Only when the area itself is the front hit will the tap reach the heads. A covered
            // head is passed over in favour of the next hole.
            if (hits.empty() || hits.front().gameObject != Panel()->SceneObject()->Find("AreaPart")) continue;
            if (!driver->ClickThrough(icon, "/UIRoot/Root/" + kPanel + "AreaPart")) return -1;
            // The swing needs time to land. After these 0.3 s the caller can read the hammer's
            // position and the effect of the hit.
            StepSeconds(0.3f);
            return i;
        }
        return -1;
    }
    Engine::Vector2 LocalOf(const std::string& path)
    {
        return Panel()->SceneObject()->Find(path)->GetComponent<Engine::RectTransform>()->AnchoredPosition();
    }
    bool WaitResult()
    {
        return harness->StepUntil([this] { return !results.empty() && !Covered(); }, 180, "the result");
    }
    bool TapEndTip()
    {
        if (!harness->StepUntil([this] { return Panel()->Game().IsOver(); }, 60 * 30, "the end")) return false;
        // The fade and the button's wait run one after the other, so their sum has to pass before
        // the tip is tapped, with 0.1 s to spare.
        StepSeconds(HitDragonPanel::kEndFade + HitDragonPanel::kEndButtonWait + 0.1f);
        if (!Tap(kPanel + "OverTip")) return false;
        return harness->StepUntil([this] { return Panel() == nullptr && !Covered(); }, 180, "the panel to close");
    }

    // Payloads in order of arrival: 0 for a win, 1 for a loss.
    std::vector<int> results;
};

} // namespace

TEST_F(HitDragonPanelTest, TapsOnTheHeadsBeatTheDragonAndTheWinGoesBackBehindTheCover)
{
    // A fixed seed makes the heads come up alike on each run, which the reference picture below
    // depends on.
    Mgr::GameRandom::SeedStandIns(47);
    HitDragonPanel* panel = Open(SmallGameType::EveGame);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsStarted());
    EXPECT_EQ(Text(kPanel + "HpBkg/HpInfo"), "20/20");
    EXPECT_EQ(Text(kPanel + "TimeBkg/Time"), "25");
    EXPECT_EQ(Text(kPanel + "RechargeBkg/RechargeInfo"), "0/5");

    int taps = 0;
    bool shot = false;
    // The clock is checked as well, so the loop also ends if time is used up. Time moves on in
    // both branches: TapAHead steps 0.3 s when it hits, and Step covers the rest.
    while (!panel->Game().IsOver() && panel->Game().Duration() > 0) {
        const int hole = TapAHead();
        if (hole < 0) {
            Step();
            continue;
        }
        // The hammer swung 110 right and 50 above the tap, on the head.
        const Engine::Vector2 icon = LocalOf("AreaPart/" + std::string(kHoles[hole]));
        const Engine::Vector2 hammer = LocalOf("AreaPart/Hammer");
        EXPECT_NEAR(hammer.x - icon.x, Hammer::kOffset.x, 1.f);
        // The variable icon holds the position of the hole object, not of its picture, so 80 and
        // the raised height are added to reach the head before the hammer's offset is compared.
        EXPECT_NEAR(hammer.y - (icon.y + 80.f + DragonHole::kUpY), Hammer::kOffset.y, 1.f);
        if (++taps == 3 && !shot) {
            shot = true;
            // A picture with a head standing up.
            harness->StepUntil(
                [&] {
                for (const DragonHole& h : panel->Game().Holes()) {
                    if (h.IconY() == DragonHole::kUpY && !h.IsClicked()) return true;
                }
                return false;
                },
                120, "a head up");
            ExpectMatchesReference("HitDragonMidPlay");
        }
    }
    ASSERT_TRUE(panel->Game().IsOver());
    EXPECT_TRUE(panel->Game().IsSuc()) << "the dragon falls in 25 s to a player who hits every head";
    EXPECT_EQ(Text(kPanel + "HpBkg/HpInfo"), "0/20");
    EXPECT_EQ(Text(kPanel + "OverTip/TipRim/EndInfo"), "击退成功");
    ASSERT_TRUE(TapEndTip());
    ASSERT_TRUE(WaitResult());
    EXPECT_EQ(results, (std::vector<int>{0}));
    EXPECT_TRUE(Opened("MainPanel"));
    EXPECT_EQ(Played(), 1);
}

TEST_F(HitDragonPanelTest, TheFirstGameWaitsForItsGuideAndALeftAloneGameIsLostWhenTheClockRunsOut)
{
    Mgr::GameRandom::SeedStandIns(5);
    HitDragonPanel* panel = Open(SmallGameType::EveGame, false);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<GuidePanel>() != nullptr; }, 60, "the guide"));
    StepSeconds(3.f);
    EXPECT_FALSE(panel->IsStarted());
    EXPECT_EQ(Text(kPanel + "TimeBkg/Time"), "25");
    const std::string next = "GuidePanel/HitDragon/HitDragonContinue";
    // The predicate does the work here: it taps, lets half a second pass and reports true once the
    // guide has closed. The result of Tap is not checked, so a tap that misses only leads to
    // another try.
    ASSERT_TRUE(harness->StepUntil(
        [&] {
        if (UI().Get<GuidePanel>() == nullptr) return true;
        Tap(next);
        StepSeconds(0.5f);
        return false;
        },
        600, "the guide"));
    EXPECT_TRUE(panel->IsStarted());

    ASSERT_TRUE(harness->StepUntil([this] { return Text(kPanel + "TimeBkg/Time") == "24"; }, 120, "the first second"));
    // The wait above stopped just as the label turned to 24. Another 18 s bring it to 6, and the
    // extra half second keeps the reading away from the moment of change.
    StepSeconds(18.5f);
    EXPECT_EQ(Text(kPanel + "TimeBkg/Time"), "6");
    StepSeconds(1.f);
    EXPECT_EQ(Text(kPanel + "TimeBkg/Time"), "<color=red>5</color>");
    // Items fall every 2 s; one tapped is picked up and goes.
    ASSERT_FALSE(panel->Items().empty());
    Engine::GameObject* item = nullptr;
    ASSERT_TRUE(harness->StepUntil(
        [&] {
        // Items share a name: the oldest is the one its path finds.
        Engine::GameObject* oldest = panel->Items().empty() ? nullptr : panel->Items().front().Get();
        if (oldest != nullptr && oldest->GetComponent<HitDraItemUi>()->CanClick()) item = oldest;
        return item != nullptr;
        },
        120, "a tappable item"));
    // The click destroys the item, which would leave the raw pointer dangling. The Ref reads as
    // null instead, and that is what the check below relies on.
    const Engine::Ref<Engine::GameObject> picked(item);
    ASSERT_TRUE(driver->Click(item->Path()));
    StepSeconds(HitDraItemUi::kHideDura + 0.1f);
    EXPECT_EQ(panel->Game().ItemCount(), 1);
    EXPECT_EQ(picked.Get(), nullptr);
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(panel->Game().IsOver());
    ASSERT_TRUE(harness->StepUntil([&] { return panel->Game().IsOver(); }, 60 * 6, "the clock to run out"));
    EXPECT_EQ(Text(kPanel + "TimeBkg/Time"), "<color=red>0</color>");
    EXPECT_FALSE(panel->Game().IsSuc());
    EXPECT_EQ(Text(kPanel + "OverTip/TipRim/EndInfo"), "击退失败");
    ASSERT_TRUE(TapEndTip());
    ASSERT_TRUE(WaitResult());
    EXPECT_EQ(results, (std::vector<int>{1}));
}

TEST_F(HitDragonPanelTest, ABuildingGamePaysWhenWonAndSendsNoResultAndItsTypeStaysForTheNextOpening)
{
    const Config::HitDragonConfig* config = Mgr::ConfigDataMgr::Instance().GetHitDragonConfig();
    ASSERT_NE(config, nullptr);
    int closed = 0;
    // The parameter object carries both the type and a close action, where the other tests pass
    // the bare type.
    HitDragonPanel* panel =
        Open(SmallGamePara().SetGameType(SmallGameType::BuildingGame).SetCloseAction([&closed] { ++closed; }));
    ASSERT_NE(panel, nullptr);
    const int money = Player().GetConsumable(Logic::ConsumablesType::Money);
    // Ten broken heads beat the dragon; the settlement at the end pays one combo of ten.
    for (int n = 0; n < 10; ++n) Logic::LogicContext::Send(HitDragonPanel::kHitMonster, DragonAreaType::BrokenHead);
    // The dragon starts with 20 points, so ten broken heads suffice only if they take 2 each on
    // average.
    ASSERT_TRUE(panel->Game().IsSuc());
    ASSERT_TRUE(TapEndTip());
    // One more second gives a result message time to arrive, so the empty list below means that
    // none was sent.
    StepSeconds(1.f);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(Player().GetConsumable(Logic::ConsumablesType::Money), money + config->BaseReward + config->RechargeReward);
    EXPECT_EQ(closed, 1);

    // Opened again with nothing, it is still a building game; lost, it pays nothing.
    panel = Open({});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Frame().GameType(), SmallGameType::BuildingGame);
    // Five jellyfish use up the whole morale and end the game as a loss, with no need to wait for
    // the clock.
    for (int n = 0; n < 5; ++n) Logic::LogicContext::Send(HitDragonPanel::kHitMonster, DragonAreaType::Jellyfish);
    ASSERT_TRUE(panel->Game().IsOver());
    StepSeconds(HitDragonPanel::kBarDura + 0.05f);
    EXPECT_EQ(panel->SceneObject()->Find("MoraleBkg/Morale")->GetComponent<Engine::RectTransform>()->SizeDelta().x, 0.f);
    ASSERT_TRUE(TapEndTip());
    StepSeconds(1.f);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(Player().GetConsumable(Logic::ConsumablesType::Money), money + config->BaseReward + config->RechargeReward);
    EXPECT_EQ(closed, 1) << "the close action ran once";
    // Both openings were counted, the won one and the lost one.
    EXPECT_EQ(Played(), 2);
}

} // namespace Halvek::Testing
