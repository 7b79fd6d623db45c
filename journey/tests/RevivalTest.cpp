// The end of a life on the journey screen: the revival by a rewarded video, which rolls the fatal leg back
// and starts the latest event again, the recovery from a rest event, and how many of them a life has.

#include "StoryFixture.h"

#include "hub/tests/AdRig.h"

#include "data/logic/GeneralInfo.h"
#include "engine/ui/Button.h"
#include "events/ui/ConfirmPanel.h"

#include <algorithm>
#include <optional>

namespace Halvek::Testing {

namespace {

constexpr const char* kReEvent = "MainPanel/InfoSView/ReEvent";
constexpr const char* kOverRest = "MainPanel/InfoSView/OverRestEve";
constexpr const char* kRestart = "MainPanel/InfoSView/Restart";

bool Has(const std::vector<std::string>& list, const std::string& key)
{
    return std::find(list.begin(), list.end(), key) != list.end();
}

class RevivalTest : public StoryFixture {
protected:
    // The videos play on the simulated ad network, as in the shipped game: the developer's free-ad
    // switch would leave a release build without a revival to test.
    void SetUp() override
    {
        StoryFixture::SetUp();
        ads.emplace(*harness);
    }
    void TearDown() override
    {
        ads.reset();
        StoryFixture::TearDown();
    }
    // A walking leg, held still, in the middle of area 0_1.
    MainPanel* Walking()
    {
        MainPanel* panel = OpenWalking();
        if (panel == nullptr) return nullptr;
        panel->SetIsPauseTravel(true);
        Player().CurContinentId = 0;
        Player().TerrainId = 1;
        Player().AddOverMainEve("0_1");
        return panel;
    }
    // The pilgrim dies inside the event `guid`, started as the area's main event would be.
    bool DieIn(const std::string& guid)
    {
        Panel()->CreateEventByKey(guid);
        if (!StepUntilCards(1) || !TapNewestCard() || !StepUntilNode("pick")) return false;
        StepSeconds(0.5f);
        Player().TriggerDead();
        Step(1);
        return Player().IsDead();
    }
    // Lets the video that was asked for play until it pays: the pilgrim lives again.
    bool WatchUntilRevived()
    {
        for (int tick = 0; tick < 100 && Player().IsDead(); ++tick) ads->Settle(0.1f);
        return !Player().IsDead();
    }
    // Taps the revival (or recovery) button, confirms and watches the video.
    bool Revive(const char* button)
    {
        if (!Tap(button)) return false;
        if (DialogText().empty()) return false;
        return Answer(kConfirm) && WatchUntilRevived();
    }

    std::optional<AdRig> ads;
};

// --- the rollback -----------------------------------------------------------------------------------------

TEST_F(RevivalTest, TheRollbackGivesBackTheLegsDistanceRoundedUpWithinTheRoadAndItsMonths)
{
    MainPanel* panel = Walking();
    ASSERT_NE(panel, nullptr);
    panel->ChangeWeather(WeatherType::Normal); // no mist: every step walks forward
    struct Case {
        int legStart;
        int distance;
        float walked;
        int legMonths, months;
        int distanceAfter, monthsAfter;
    };
    const Case cases[] = {
        {108000, 50000, 1234.2f, 2, 7, 51235, 5},
        {108000, 3000, 0.f, 0, 30, 3000, 30},
        // Mist walks backwards while the walked distance still grows: the sum would lie behind the
        // leg's start, and the pilgrim goes back to that start.
        {108000, 107500, 1000.f, 1, 1, 108000, 0},
        {99066, 94746, 8412.f, 13, 40, 99066, 27},
        {9000, 0, 8999.5f, 14, 20, 9000, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Player().distance = c.legStart;
        panel->StartTravel();
        panel->SetIsPauseTravel(true);
        Player().distance = c.distance;
        Player().curTravelDistance = c.walked;
        Player().CurTravelMonth = c.legMonths;
        Player().month = c.months;
        Player().AddOverMainEve("0_1");
        panel->BackToHistory();
        StepSeconds(MainPanel::kHistoryFadeDura + 0.05f);
        // The new leg may already have taken a step or two.
        EXPECT_EQ(Player().distance + static_cast<int>(Player().curTravelDistance), c.distanceAfter);
        EXPECT_EQ(Player().month - Player().CurTravelMonth, c.monthsAfter);
        // The area's main event is not offered again; a new leg starts from nothing.
        EXPECT_FALSE(Has(Player().OverMainEves, "0_1"));
        EXPECT_TRUE(Has(Player().SkipMainEves, "0_1"));
        EXPECT_LT(Player().curTravelDistance, 50.f);
        EXPECT_TRUE(panel->IsTravel());
        EXPECT_FALSE(panel->IsPauseTravel());
    }
}

// --- the revival --------------------------------------------------------------------------------------------

TEST_F(RevivalTest, ARevivalClearsTheDeathThenRestartsTheLatestEventAfterTheCardsAreGoneWhileTheLegWaits)
{
    MainPanel* panel = Walking();
    ASSERT_NE(panel, nullptr);
    Player().distance = 60000;
    Player().curTravelDistance = 4000.f;
    ASSERT_TRUE(DieIn("s-a-main"));
    EXPECT_EQ(Player().LastestEveGuid, "s-a-main");
    EXPECT_FALSE(Player().curEventNodeOptions.empty());
    EXPECT_TRUE(Active(kRestart));
    EXPECT_TRUE(Active(kReEvent));
    EXPECT_FALSE(Active(kOverRest));

    ASSERT_TRUE(Tap(kReEvent));
    EXPECT_EQ(DialogText(), MainPanel::kReEventAsk);
    ASSERT_TRUE(Answer(kConfirm));
    ASSERT_TRUE(WatchUntilRevived());
    EXPECT_FALSE(Player().isTriggerEndEvent);
    EXPECT_FALSE(Player().isTriDeadEvent);
    EXPECT_EQ(Player().willRebornByAdCount, 1);
    EXPECT_TRUE(Player().curEventNodeOptions.empty());
    EXPECT_FALSE(Active(kRestart));
    EXPECT_FALSE(Active(kReEvent));
    EXPECT_EQ(Text("TipPanel/Tip/Info"), MainPanel::kRebornTip);
    const int* watched = Logic::GeneralInfo::Instance().AdRecord.Find(Logic::AdType::RestartCurEve);
    ASSERT_NE(watched, nullptr) << "the paid video is counted";
    EXPECT_EQ(*watched, 1);

    // The old cards go first; then the event starts again from its first card, and the new leg waits.
    StepSeconds(MainPanel::kHistoryFadeDura + 0.05f);
    EXPECT_EQ(Player().distance, 64000);
    ASSERT_TRUE(StepUntilNode("a0"));
    ASSERT_TRUE(StepUntilCards(1));
    StepSeconds(1.f);
    EXPECT_EQ(Cards(), 1u);
    EXPECT_TRUE(panel->IsTravel());
    EXPECT_TRUE(panel->IsPauseTravel());
    EXPECT_EQ(Text("MainPanel/DistanceBkg/DistanceInfo"), "距离灵山64000里") << "the plate shows the distance given back";
    const int standing = Player().distance;
    StepSeconds(1.f);
    EXPECT_EQ(Player().distance, standing);

    // The event played to its end walks on.
    ASSERT_TRUE(FinishEvents());
    StepSeconds(1.f);
    EXPECT_FALSE(panel->IsPauseTravel());
    EXPECT_LT(Player().distance, standing);
}

TEST_F(RevivalTest, TwoRevivalsUseALifesChancesAndTheThirdDeathOffersOnlyTheRestart)
{
    MainPanel* panel = Walking();
    ASSERT_NE(panel, nullptr);
    for (int revival = 0; revival < 2; ++revival) {
        SCOPED_TRACE(revival);
        ASSERT_TRUE(DieIn("s-a-main"));
        ASSERT_TRUE(Revive(kReEvent));
        ASSERT_TRUE(StepUntilNode("a0"));
        ASSERT_TRUE(StepUntilCards(1));
        panel->SetIsPauseTravel(true);
    }
    EXPECT_EQ(Player().willRebornByAdCount, 0);
    Player().TriggerDead();
    Step(1);
    EXPECT_TRUE(Active(kRestart));
    EXPECT_FALSE(Active(kReEvent));
    EXPECT_FALSE(Active(kOverRest));
    // Sent anyway, a revival with no chance left does nothing.
    UI().SendUIMessage("MainPanelRestartCurEve", {});
    Step(1);
    EXPECT_TRUE(Player().IsDead());
    EXPECT_EQ(Player().willRebornByAdCount, 0);
}

TEST_F(RevivalTest, TwoVideosPaidForOneDeathReviveOnce)
{
    MainPanel* panel = Walking();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(DieIn("s-a-main"));
    // Two taps that both got through before the question covered the button: two questions, two videos.
    Engine::Button* button = Widget("InfoSView/ReEvent")->GetComponent<Engine::Button>();
    ASSERT_NE(button, nullptr);
    button->OnClick().Invoke();
    button->OnClick().Invoke();
    ASSERT_EQ(DialogText(), MainPanel::kReEventAsk);
    ASSERT_TRUE(Tap(kConfirm));
    ASSERT_TRUE(WatchUntilRevived());
    ASSERT_EQ(DialogText(), MainPanel::kReEventAsk);
    ASSERT_TRUE(Answer(kConfirm));
    ads->Settle(3.f); // the second video pays too
    EXPECT_EQ(Player().willRebornByAdCount, 1);
    EXPECT_FALSE(Player().IsDead());
}

TEST_F(RevivalTest, ARevivalWhoseEventIsGoneStillRollsTheLegBackAndWalks)
{
    MainPanel* panel = Walking();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(DieIn("s-a-main"));
    Player().LastestEveGuid = "no-such-event";
    ASSERT_TRUE(Revive(kReEvent));
    StepSeconds(1.f);
    EXPECT_EQ(Cards(), 0u);
    EXPECT_TRUE(panel->IsTravel());
    EXPECT_FALSE(panel->IsPauseTravel());
}

// --- the recovery from a rest event ------------------------------------------------------------------------

TEST_F(RevivalTest, ADeathInARestEventOffersTheRecoveryWhichAddsFatigueAndEndsTheRestEvent)
{
    MainPanel* panel = Walking();
    ASSERT_NE(panel, nullptr);
    Player().SetAttr(Logic::AttrType::Fatigue, 0, false);
    panel->TriggerRestEvent();
    ASSERT_TRUE(StepUntilNode("sit"));
    ASSERT_TRUE(StepUntilCards(1));
    ASSERT_TRUE(Player().IsRestEve);
    Player().TriggerDead();
    Step(1);
    EXPECT_TRUE(Active(kRestart));
    EXPECT_TRUE(Active(kOverRest));
    EXPECT_FALSE(Active(kReEvent));

    ASSERT_TRUE(Tap(kOverRest));
    EXPECT_EQ(DialogText(), MainPanel::kOverRestEveAsk);
    ASSERT_TRUE(Answer(kConfirm));
    ASSERT_TRUE(WatchUntilRevived());
    EXPECT_EQ(Player().willRebornByAdCount, 1);
    EXPECT_EQ(Player().GetAttr(Logic::AttrType::Fatigue), MainPanel::kRestRecoverFatigue);
    EXPECT_EQ(Text("TipPanel/Tip/Info"), MainPanel::kRestRecoverTip);
    EXPECT_FALSE(Active(kOverRest));
    // The rest event ends as any event does: its cards fade and the road goes on.
    ASSERT_TRUE(harness->StepUntil([panel] { return panel->IsTravel() && !panel->IsPauseTravel(); }, 300, "the road"));
}

} // namespace

} // namespace Halvek::Testing
