#include "JourneyFixture.h"

#include "journey/HeadlessJourneyPresenter.h"
#include "journey/JourneyRun.h"

#include "data/config/CharacterRecords.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/RouletteInfo.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/Log.h"

#include <string>

namespace Halvek::Testing {

namespace {

// The road's rules without the journey screen: the run walks the current player and tells a headless
// presenter what to show.
class JourneyRunTest : public JourneyFixture {
protected:
    void SetUp() override
    {
        JourneyFixture::SetUp();
        Player().distance = 50000;
        Player().SetAttr(Logic::AttrType::Fatigue, 100, false);
        Player().CurWeatherType = WeatherType::Normal;
    }
    HeadlessJourneyPresenter view;
    JourneyRun run{view};
};

TEST_F(JourneyRunTest, ALegPlacesFourItemsThenItsMarkerAndEndsWhenTheMarkerIsReached)
{
    run.StartTravel();
    EXPECT_TRUE(run.IsTravel()) << "without a banner to wait for, the leg walks at once";
    EXPECT_TRUE(view.bannerShown);
    EXPECT_TRUE(view.walking);
    EXPECT_NE(view.monthText.find("距离灵山50000里"), std::string::npos) << view.monthText;

    int frames = 0;
    while (view.areaMarkers.empty() && Player().curTravelDistance < JourneyRun::kLegWalkCap) {
        run.Travelling(kFrame);
        ++frames;
    }
    ASSERT_EQ(view.areaMarkers.size(), 1u);
    EXPECT_EQ(view.roadItems, 4);
    EXPECT_GT(Player().curTravelDistance, 3 * JourneyRun::kItemDistance);
    EXPECT_FLOAT_EQ(view.areaMarkers[0].offset, run.CurNeedDis() - Player().curTravelDistance);
    EXPECT_EQ(view.distance, "距离灵山" + std::to_string(Player().distance) + "里");
    EXPECT_NEAR(view.roadMoved, frames * kFrame, 1e-3f);

    // Walking on towards the marker brings no more items.
    for (int i = 0; i < 300; ++i) run.Travelling(kFrame);
    EXPECT_EQ(view.roadItems, 4);
    ASSERT_TRUE(run.IsTravel());

    const float soul = Logic::RouletteInfo::Instance().SoulScore();
    const auto reached = view.areaMarkers[0].reached;
    reached();
    EXPECT_FALSE(run.IsTravel());
    EXPECT_FALSE(view.walking);
    EXPECT_FALSE(view.bannerShown);
    EXPECT_EQ(view.roadClears, 1);
    EXPECT_TRUE(view.areaMarkers.empty());
    EXPECT_EQ(view.legsOver, 1);
    const float gained = Logic::RouletteInfo::Instance().SoulScore() - soul;
    EXPECT_GE(gained, 4.f);
    EXPECT_LE(gained, 6.f);

    // An ended leg stands still.
    const float walked = Player().curTravelDistance;
    run.Travelling(kFrame);
    EXPECT_FLOAT_EQ(Player().curTravelDistance, walked);
}

TEST_F(JourneyRunTest, TheWeatherRollsAfterTenSecondsOfFramesThatWalk)
{
    AddPartners(1);
    run.StartTravel();
    run.SetTalkingInterval(1000.f);
    for (int i = 0; i < 599; ++i) run.Travelling(kFrame);
    const float left = run.ChangeWeatherDura();
    EXPECT_NEAR(left, JourneyRun::kWeatherInterval - 599 * kFrame, 1e-3f);
    EXPECT_TRUE(view.weathers.empty());

    // Frames that do not walk leave the timer alone: a paused leg, and the frames the chatter is due in.
    run.ChangeTravelPauseState(true);
    EXPECT_FALSE(view.walking);
    for (int i = 0; i < 60; ++i) run.Travelling(kFrame);
    run.ChangeTravelPauseState(false);
    EXPECT_TRUE(view.walking);
    run.SetTalkingInterval(0.f);
    for (int i = 0; i < 60; ++i) run.Travelling(kFrame);
    EXPECT_EQ(view.partnerTalks, 60);
    EXPECT_FLOAT_EQ(run.ChangeWeatherDura(), left);
    EXPECT_TRUE(view.weathers.empty());

    // The frame that runs the timer out rolls, and the timer starts again.
    run.SetTalkingInterval(1000.f);
    int frames = 0;
    while (run.ChangeWeatherDura() <= left && frames < 5) {
        run.Travelling(kFrame);
        ++frames;
    }
    EXPECT_LE(frames, 2);
    EXPECT_FLOAT_EQ(run.ChangeWeatherDura(), JourneyRun::kWeatherInterval);
    const bool changed = Player().CurWeatherType != WeatherType::Normal;
    EXPECT_EQ(view.weathers.size(), changed ? 1u : 0u);
    EXPECT_EQ(view.weatherTips.size(), changed ? 1u : 0u);
    const int* passed = Logic::GeneralInfo::Instance().r_PassWeatherCount.Find(WeatherType::Normal);
    EXPECT_EQ(passed != nullptr ? *passed : 0, changed ? 1 : 0);
}

TEST_F(JourneyRunTest, AtTheGoalTheEndingPlaysAndARevivalTakesTheFatalLegBackToItsStart)
{
    Player().distance = 1000;
    Player().month = 40;
    run.StartTravel();
    for (int i = 0; i < 100000 && view.legsOver == 0; ++i) run.Travelling(kFrame);
    ASSERT_EQ(view.legsOver, 1);
    EXPECT_EQ(Player().distance, 0);
    EXPECT_EQ(view.distance, "距离灵山0里");

    // The goal plays the character's ending instead of drawing an area.
    const std::size_t reached = Player().OverMainEves.size();
    run.EnterNextArea();
    const Config::CharacterTempData* temp = Mgr::ConfigDataMgr::Instance().GetCharTempDataById(Player().Id());
    ASSERT_NE(temp, nullptr);
    ASSERT_EQ(view.endEvents.size(), 1u);
    EXPECT_EQ(view.endEvents[0], &temp->EndEveAsset);
    EXPECT_TRUE(view.areas.empty());
    EXPECT_EQ(view.areasSkipped, 0);
    EXPECT_EQ(Player().OverMainEves.size(), reached);

    // A death: its event; one revival is taken and clears it, a second is refused.
    Player().TriggerDead();
    EXPECT_TRUE(run.JudgeEndEvent());
    EXPECT_EQ(view.deathEvents, 1);
    EXPECT_TRUE(Player().isTriDeadEvent);
    Player().willRebornByAdCount = 1;
    EXPECT_TRUE(run.TakeRevival("没有机会了"));
    EXPECT_FALSE(Player().IsDead());
    EXPECT_FALSE(Player().isTriDeadEvent);
    EXPECT_FALSE(Player().isTriggerEndEvent);
    EXPECT_EQ(Player().willRebornByAdCount, 0);
    {
        Engine::LogCapture log;
        EXPECT_FALSE(run.TakeRevival("没有机会了"));
        EXPECT_TRUE(log.Contains("没有机会了"));
    }
    EXPECT_FALSE(run.JudgeEndEvent());
    EXPECT_EQ(view.restartOffers, 0);

    // The fatal leg undone: its distance and months come back, and a new leg walks from its start.
    const int months = Player().month - Player().CurTravelMonth;
    EXPECT_GE(Player().CurTravelMonth, 1);
    run.RollBackLeg();
    EXPECT_EQ(Player().distance, 1000);
    EXPECT_EQ(Player().month, months);
    EXPECT_EQ(view.distance, "距离灵山1000里");
    EXPECT_TRUE(run.IsTravel());
    EXPECT_FLOAT_EQ(Player().curTravelDistance, 0.f);
    EXPECT_EQ(run.LegStartDistance(), 1000);
}

} // namespace

} // namespace Halvek::Testing
