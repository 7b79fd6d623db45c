#include "StoryFixture.h"

#include "journey/TravelItem.h"

#include "data/config/ConfigAssets.h"
#include "data/config/TravelRecords.h"
#include "data/logic/RouletteInfo.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/io/DataFolder.h"

#include <cmath>
#include <filesystem>

namespace Halvek::Testing {

namespace {

using Logic::AttrType;

class TravelTest : public StoryFixture {
protected:
    // Walks `frames` frames of 1/60 s directly, without stepping the app in between.
    void Walk(MainPanel& panel, int frames)
    {
        for (int i = 0; i < frames; ++i) panel.Travelling(kFrame);
    }
    int Fatigue() { return Player().GetAttr(AttrType::Fatigue); }
    // The leg's one area marker, once its widget is on the road.
    const TravelArea* StepUntilMarker(MainPanel& panel)
    {
        auto find = [&panel]() -> const TravelArea* {
            const TravelArea* found = nullptr;
            int count = 0;
            for (const BaseTravelItem* item : panel.TravelItems()) {
                if (const auto* area = dynamic_cast<const TravelArea*>(item)) {
                    found = area;
                    ++count;
                }
            }
            return count == 1 ? found : nullptr;
        };
        harness->StepUntil([&find] { return find() != nullptr; }, 30, "the area marker");
        return find();
    }
};

// What one frame's step of 6 li costs in fatigue distance, by weather and sandstorm treasures.
TEST_F(TravelTest, AFramesStepCostsByWeatherAndTheSandstormFactorNeverTurnsNegative)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    struct Case {
        WeatherType weather;
        int treasureSum;
        float cost;
    };
    const Case cases[] = {
        {WeatherType::Normal, 0, 6.f},      {WeatherType::Drizzle, 0, 5.f},    {WeatherType::Sandstorm, 0, 8.f},
        {WeatherType::Sandstorm, -10, 7.f}, {WeatherType::Sandstorm, 20, 9.f}, {WeatherType::Sandstorm, -200, 0.f},
        {WeatherType::Misty, 0, 6.f},
    };
    for (const Case& c : cases) {
        Player().CurWeatherType = c.weather;
        Player().r_CostFatigueDistance.Clear();
        if (c.treasureSum != 0) Player().r_CostFatigueDistance[0] = c.treasureSum;
        const float before = panel->CostFatigueDistance();
        EXPECT_FALSE(panel->CostFatigueOnTravel(6));
        EXPECT_FLOAT_EQ(panel->CostFatigueDistance() - before, c.cost)
            << "weather " << static_cast<int>(c.weather) << ", treasures " << c.treasureSum;
    }
}

TEST_F(TravelTest, DistanceMonthsAndFatigueAdvancePerFrame)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    panel->ResetTravelPara();
    Player().CurWeatherType = WeatherType::Normal;
    const int distance = Player().distance;
    const int month = Player().month;
    const int fatigue = Fatigue();

    // 320 li per second at 60 frames: 6 li a frame (5.33 rounded up).
    Walk(*panel, 10);
    EXPECT_EQ(Player().distance, distance - 60);
    EXPECT_FLOAT_EQ(Player().curTravelDistance, 60.f);

    // A month passes when the leg crosses 640 li (frame 107 walks it to 642).
    Walk(*panel, 96);
    EXPECT_EQ(Player().month, month);
    Walk(*panel, 1);
    EXPECT_EQ(Player().month, month + 1);
    EXPECT_EQ(Player().CurTravelMonth, 1);

    // Without partners one point of fatigue goes per 700 li of cost: frame 117 reaches 702.
    EXPECT_EQ(Fatigue(), fatigue);
    Walk(*panel, 10);
    EXPECT_EQ(Fatigue(), fatigue - 1);
    EXPECT_FLOAT_EQ(panel->CostFatigueDistance(), 0.f);

    // A frame crossing two multiples of 640 passes one month.
    const int monthBefore = Player().month;
    panel->Travelling(4.f); // 1280 li
    EXPECT_EQ(Player().CurTravelMonth, 3);
    EXPECT_EQ(Player().month, monthBefore + 1);
}

TEST_F(TravelTest, PartnersRaiseTheFatigueCostAndARainstormLengthensTheMonth)
{
    AddPartners(3);
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    panel->ResetTravelPara();
    Player().CurWeatherType = WeatherType::Rainstorm;
    const int fatigue = Fatigue();
    const int month = Player().month;
    // 736 li a month in a rainstorm: frame 123 walks to 738.
    Walk(*panel, 122);
    EXPECT_EQ(Player().month, month);
    Walk(*panel, 1);
    EXPECT_EQ(Player().month, month + 1);
    // With three partners a point of fatigue costs 1000: frame 167 reaches 1002.
    Walk(*panel, 43);
    EXPECT_EQ(Fatigue(), fatigue);
    Walk(*panel, 1);
    EXPECT_EQ(Fatigue(), fatigue - 1);
}

TEST_F(TravelTest, TheLastPointOfFatigueStopsTheFrameAndAsksForARest)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    panel->ResetTravelPara();
    Player().CurWeatherType = WeatherType::Normal;
    Player().SetAttr(AttrType::Fatigue, 1, false);
    panel->CostFatigueOnTravel(696);    // the next step of 6 spends the point
    Player().curTravelDistance = 638.f; // and would pass a month
    const int month = Player().month;
    panel->Travelling(kFrame);
    EXPECT_EQ(Fatigue(), 0);
    EXPECT_EQ(Player().month, month) << "the frame stops at the rest";
    EXPECT_TRUE(Player().IsRestEve);
    EXPECT_TRUE(panel->IsPauseTravel());
    EXPECT_TRUE(panel->HasFinishAc());

    // The rest event restores the fatigue and the leg goes on.
    ASSERT_TRUE(StepUntilNode("sit"));
    ASSERT_TRUE(FinishEvents());
    EXPECT_EQ(Fatigue(), 100);
    ASSERT_TRUE(harness->StepUntil([panel] { return !panel->IsPauseTravel(); }, 180, "the leg to go on"));
    EXPECT_FALSE(panel->HasFinishAc());
}

TEST_F(TravelTest, TheGoalOrTheCapEndsTheLegWithItsSoulScore)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    Player().CurWeatherType = WeatherType::Normal;

    // The goal ends the leg at once: nothing else of that frame happens.
    Player().distance = 4;
    const int fatigue = Fatigue();
    const float before = panel->CostFatigueDistance();
    const float soul = Logic::RouletteInfo::Instance().SoulScore();
    panel->Travelling(kFrame);
    EXPECT_EQ(Player().distance, 0);
    EXPECT_FALSE(panel->IsTravel());
    EXPECT_EQ(Fatigue(), fatigue);
    EXPECT_FLOAT_EQ(panel->CostFatigueDistance(), before);
    const float gained = Logic::RouletteInfo::Instance().SoulScore() - soul;
    EXPECT_GE(gained, 4.f);
    EXPECT_LE(gained, 6.f);
    Mgr::ProfileMgr::Get().Flush();
    EXPECT_TRUE(std::filesystem::exists(harness->DataDir() / "Save" / Mgr::ProfileMgr::kRouletteInfoFile))
        << "the wheel is saved at each leg end";

    // The cap: a leg never walks beyond 9000 li.
    Player().distance = 50000;
    panel->StartTravel();
    Step(20);
    ASSERT_TRUE(panel->IsTravel());
    Player().curTravelDistance = 8998.f;
    panel->Travelling(kFrame);
    EXPECT_FALSE(panel->IsTravel());
}

TEST_F(TravelTest, FourItemsThenTheAreaMarkerEndsTheLegAndTheAreaLeadsToTheNextLeg)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    panel->StartTravel();
    Step(20);
    ASSERT_TRUE(panel->IsTravel());
    Player().CurWeatherType = WeatherType::Normal;
    const float need = panel->CurNeedDis();
    EXPECT_GE(need, 0.9f * MainPanel::kLegLength);
    EXPECT_LE(need, 1.1f * MainPanel::kLegLength);
    EXPECT_EQ(Player().TravelItemLimit, 4) << "the first moving frame brings the first item";

    // The fourth item comes when the leg passes 3840 li, and the marker with it.
    while (Player().curTravelDistance <= 3840.f) panel->Travelling(kFrame);
    EXPECT_EQ(Player().CurTravelItems, 4);
    EXPECT_EQ(Player().TravelItemLimit, 0);
    // The marker stands ahead by the part of the leg not yet walked.
    const TravelArea* marker = StepUntilMarker(*panel);
    ASSERT_NE(marker, nullptr);
    EXPECT_NEAR(marker->Frame()->AnchoredPosition().x, panel->TravelItemPos(need - Player().curTravelDistance).x, 6.f);
    EXPECT_FLOAT_EQ(marker->Frame()->AnchoredPosition().y, MainPanel::kRoadY);

    // The marker comes at 320 a second; reaching the pilgrim ends the leg before the cap.
    ASSERT_TRUE(harness->StepUntil([panel] { return !panel->IsTravel(); }, 60 * 30, "the leg to end"));
    EXPECT_LT(Player().curTravelDistance, MainPanel::kLegWalkCap);
    EXPECT_TRUE(panel->TravelItems().empty());

    // After 1.3 s of walking the area comes; its events over, the next leg starts, 10 fatigue dearer.
    const int fatigue = Player().GetAttr(Logic::AttrType::Fatigue);
    ASSERT_TRUE(DismissAreaTip());
    ASSERT_TRUE(StepUntilNode("a0"));
    Player().SetAttr(Logic::AttrType::Fatigue, fatigue, false);
    ASSERT_TRUE(FinishEvents());
    EXPECT_EQ(Player().GetAttr(Logic::AttrType::Fatigue), fatigue - 10);
    EXPECT_LT(Player().curTravelDistance, 100.f);
    EXPECT_TRUE(Player().curPlayTimeAdded);
    EXPECT_EQ(Logic::GeneralInfo::Instance().totalPlayTime, 1);
}

TEST_F(TravelTest, MistPushesBackMostFramesWhileTheLegStillCounts)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    panel->ResetTravelPara();
    Player().CurWeatherType = WeatherType::Misty;
    Player().distance = 50000;
    int back = 0;
    const int frames = 500;
    for (int i = 0; i < frames; ++i) {
        const int before = Player().distance;
        // Below 9000 walked li and before the weather roll (the timer only counts moving frames).
        if (Player().curTravelDistance > 8000.f) break;
        panel->Travelling(kFrame);
        if (Player().distance > before) ++back;
    }
    EXPECT_FLOAT_EQ(Player().curTravelDistance, 6.f * frames);
    EXPECT_GT(Player().distance, 50000 - 6 * frames / 2);
    EXPECT_GT(back, frames / 2);
    EXPECT_LT(back, frames * 7 / 10);
    EXPECT_LT(panel->CostFatigueDistance(), 0.f) << "walking back gives the fatigue distance back";
}

TEST_F(TravelTest, ChatterHoldsTheLegAndAResumedLegDrawsANewLength)
{
    AddPartners(1);
    Player().curTravelDistance = 3000.f;
    Player().CurTravelItems = 3;
    Player().TravelItemLimit = 2;
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    // The leg's length is not saved: the resumed leg has one, so that its marker comes ahead.
    EXPECT_GE(panel->CurNeedDis(), 0.9f * MainPanel::kLegLength);
    EXPECT_LE(panel->CurNeedDis(), 1.1f * MainPanel::kLegLength);

    // The chatter timer runs out: that frame walks nothing (every conversation has been held already).
    for (const auto& d : Mgr::ConfigDataMgr::Instance().GetPartnerDialogConfig()->BaseItemList)
        Player().SetOverPartnerDialog(d.Id);
    const float walked = Player().curTravelDistance;
    panel->Travelling(MainPanel::kFirstTalkInterval);
    EXPECT_FLOAT_EQ(Player().curTravelDistance, walked);
    EXPECT_GE(panel->TalkingInterval(), 8.f);
    EXPECT_LE(panel->TalkingInterval(), 12.f);

    // A conversation loading would hold the leg for ever here: nothing steps the app.
    ASSERT_FALSE(panel->IsTalking());
    while (Player().TravelItemLimit > 0) panel->Travelling(kFrame);
    const TravelArea* marker = StepUntilMarker(*panel);
    ASSERT_NE(marker, nullptr);
    const float ahead = panel->CurNeedDis() - Player().curTravelDistance;
    EXPECT_GT(ahead, 0.f);
    EXPECT_NEAR(marker->Frame()->AnchoredPosition().x, panel->TravelItemPos(ahead).x, 6.f);
}

} // namespace

} // namespace Halvek::Testing
