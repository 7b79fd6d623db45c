/*
 * Exercises SmallGameFrame, the rules the small games share: how the open parameter picks the game
 * type, which end counts, the countdown, the guide before the first game, and the way the result
 * leaves. The rules of a single game run on a bare frame object, while the guide, the transition
 * and the achievement counter go through static calls and the live UI. The fixture listens on the
 * continue key and files each result in a list, so a test can check both its value and how many
 * came. Time passes only through the harness's steps, which lets the tests probe just before and
 * just after a count.
 */
#include "hub/tests/HubFixture.h"

#include "arcade/SmallGameFrame.h"
#include "data/mgr/ProfileMgr.h"
#include "events/ui/GuidePanel.h"
#include "framework/ui/MessageReceiver.h"
#include "framework/ui/TransitionPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Config::AchieveActionType;
using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;
using UI::GuideType;

class SmallGameFrameTest : public HubFixture {
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        // The pointer form of any_cast gives null on a wrong type instead of throwing, so a
        // payload that is not an int is recorded as -1 and fails the comparison in the test.
        UI().RegisterUIMessageReceiver(SmallGameFrame::kContinueKey,
                                       MessageReceiver::Of(this, "record", [this](const std::any& p) {
                                           const int* index = std::any_cast<int>(&p);
                                           results.push_back(index != nullptr ? *index : -1);
                                       }));
    }
    // Lets a test wait until the transition has gone again as well, not just until the result has
    // come.
    bool Covered() { return UI().Get<TransitionPanel>() != nullptr; }
    // Takes the info as a parameter so that one check serves both the live instance and a profile
    // read back from disk.
    static bool Finished(const Logic::GeneralInfo& info, GuideType type)
    {
        return std::find(info.finishGuides.begin(), info.finishGuides.end(), type) != info.finishGuides.end();
    }

    // One entry per continue message, in order of arrival; 0 stands for a won game and 1 for a
    // lost one.
    std::vector<int> results;
};

} // namespace

TEST_F(SmallGameFrameTest, TheOpenParameterSetsTheGameTypeAndAnythingElseKeepsThePreviousOne)
{
    struct Case {
        const char* name;
        std::any userData;
        SmallGameType type;
        bool closeAction;
    };
    int closed = 0;
    // The order of the rows matters, because all of them run on one frame. The first moves it off
    // its default of EveGame, so the next two can show that an empty parameter and a plain int
    // leave BuildingGame in place. An any matches its exact type only, so the int 0 is not read as
    // an enum value.
    const Case cases[] = {
        {"boxed building game", SmallGameType::BuildingGame, SmallGameType::BuildingGame, false},
        {"nothing keeps it", std::any{}, SmallGameType::BuildingGame, false},
        {"an int is not a game type", 0, SmallGameType::BuildingGame, false},
        {"boxed event game", SmallGameType::EveGame, SmallGameType::EveGame, false},
        {"a bag", SmallGamePara().SetGameType(SmallGameType::BuildingGame).SetCloseAction([&closed] { ++closed; }),
         SmallGameType::BuildingGame, true},
    };
    SmallGameFrame frame;
    EXPECT_EQ(frame.GameType(), SmallGameType::EveGame) << "a new panel plays for an event";
    for (const Case& c : cases) {
        // Fresh for each row, unlike the frame: a close action left from an earlier row would hide
        // that this one set none.
        std::function<void()> closeAction;
        frame.ReadGameType(c.userData);
        frame.ReadPara(c.userData, closeAction);
        EXPECT_EQ(frame.GameType(), c.type) << c.name;
        EXPECT_EQ(static_cast<bool>(closeAction), c.closeAction) << c.name;
        if (closeAction) closeAction();
    }
    EXPECT_EQ(closed, 1);
}

TEST_F(SmallGameFrameTest, OnlyTheFirstEndCountsAndAResetStopsTheTimersOfThePreviousGame)
{
    struct Case {
        std::vector<bool> requests;
        bool suc;
        int result;
    };
    // In the second row End(false) acts and returns true, and the two End(true) calls after it
    // return false. So one request acted, the game stays lost and the result is 1.
    const Case cases[] = {
        {{true, false}, true, 0},
        {{false, true, true}, false, 1},
        {{false}, false, 1},
    };
    SmallGameFrame frame;
    for (const Case& c : cases) {
        frame.Reset();
        // Read after the reset, as a timer started with this game would hold it. The end must stop
        // that timer although the generation has not been replaced yet.
        const int generation = frame.Generation();
        EXPECT_TRUE(frame.Running(generation));
        int acted = 0;
        for (bool request : c.requests) acted += frame.End(request) ? 1 : 0;
        EXPECT_EQ(acted, 1);
        EXPECT_TRUE(frame.IsOver());
        EXPECT_EQ(frame.IsSuc(), c.suc);
        EXPECT_EQ(SmallGameFrame::Result(frame.IsSuc()), c.result);
        EXPECT_FALSE(frame.Running(generation));
    }
    // A timer of a game that a reset replaced stops even though the new game runs.
    frame.Reset();
    const int old = frame.Generation();
    frame.Reset();
    EXPECT_FALSE(frame.Running(old));
    EXPECT_TRUE(frame.Running(frame.Generation()));
    // A game that was reset and has not ended yet does not read as won.
    EXPECT_FALSE(frame.IsSuc());
}

TEST_F(SmallGameFrameTest, TheCountdownShowsEachCountASecondApartAndStartsAfterTheFade)
{
    SmallGameFrame frame;
    std::vector<int> shown;
    int faded = 0;
    int started = 0;
    // The callbacks hold references to this test's locals, so the countdown has to finish before
    // the test returns; the loop below runs it to its end. The fade gets a continuation and the
    // game starts only once that is called, which this fade does at once.
    frame
        .Countdown(
            3,
            [&](int n) {
        shown.push_back(n);
            },
            [&](std::function<void()> done) {
        ++faded;
        done();
        },
        [&] {
        ++started;
    }).Forget();
    // No frame has been stepped yet, so the first count must be shown within the call itself.
    EXPECT_EQ(shown, (std::vector<int>{3}));
    EXPECT_TRUE(frame.IsCounting());
    for (int count = 2; count >= 0; --count) {
        StepSeconds(SmallGameFrame::kCountStep * 0.9f);
        EXPECT_EQ(shown.back(), count + 1) << "not before a whole second";
        EXPECT_EQ(started, 0);
        // The extra 0.02 carries each check just past the change. It adds up to 0.04 before the
        // last round, still well inside the 0.1 of a step that the early check leaves free.
        StepSeconds(SmallGameFrame::kCountStep * 0.1f + 0.02f);
        EXPECT_EQ(shown.back(), count);
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_FALSE(frame.IsCounting());
    EXPECT_EQ(faded, 1);
    EXPECT_EQ(started, 1);
}

TEST_F(SmallGameFrameTest, TheGuideShowsTheFirstTimeOnlyAndStaysFinishedAcrossARestart)
{
    int started = 0;
    SmallGameFrame::StartAfterGuide(GuideType::HitDragon, [&] { ++started; });
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<GuidePanel>() != nullptr; }, 30, "the guide"));
    EXPECT_EQ(started, 0) << "the game waits for the guide";
    const std::string button = "GuidePanel/HitDragon/HitDragonContinue";
    // The condition does the tapping: each time it is asked it taps the button again, and it holds
    // once the guide has closed, a tap fails or the game starts. The panel is checked first, so
    // nothing is tapped after it has closed.
    ASSERT_TRUE(harness->StepUntil([&] { return UI().Get<GuidePanel>() == nullptr || !Tap(button) || started > 0; }, 60,
                                   "the guide's end"));
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(Finished(Logic::GeneralInfo::Instance(), GuideType::HitDragon));

    // The next start of the app reads the saved profile: the game starts at once.
    std::shared_ptr<Logic::GeneralInfo> saved = Mgr::ProfileMgr::Get().LoadGeneralInfo();
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(Finished(*saved, GuideType::HitDragon));
    // Replaces the live info with the loaded copy, so the next start depends on what was saved and
    // not on what is still in memory.
    Logic::GeneralInfo::SetInstance(saved);
    Step(2);
    SmallGameFrame::StartAfterGuide(GuideType::HitDragon, [&] { ++started; });
    // No step lies between the call and this check: with the guide finished, the start has to run
    // synchronously.
    EXPECT_EQ(started, 2);
    Step(5);
    EXPECT_EQ(UI().Get<GuidePanel>(), nullptr);

    // Another guide of the same profile still shows.
    SmallGameFrame::StartAfterGuide(GuideType::Catapult, [&] { ++started; });
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<GuidePanel>() != nullptr; }, 30, "the other guide"));
    // Still 2, since finishing one guide does not finish another and this start waits for its own.
    EXPECT_EQ(started, 2);
}

TEST_F(SmallGameFrameTest, TheResultTravelsBehindTheTransitionAndTheAchievementCountsEachClose)
{
    std::vector<std::string> order;
    // The middle callback notes whether a result has already come; a result sent too early would
    // show up as a different word in the order.
    SmallGameFrame::LeaveThroughTransition([&] { order.push_back(results.empty() ? "mid" : "mid after result"); },
                                           [&] {
        order.push_back("end");
        SmallGameFrame::SendResult(false);
    });
    ASSERT_TRUE(harness->StepUntil([this] { return !results.empty() && !Covered(); }, 120, "the result"));
    EXPECT_EQ(order, (std::vector<std::string>{"mid", "end"}));
    EXPECT_EQ(results, (std::vector<int>{1}));

    Logic::GeneralInfo& info = Logic::GeneralInfo::Instance();
    // A profile keeps a counter per kind of achievement from its first start.
    info.achieveProcessDic.Set(AchieveActionType::CharacterType_PlayMiniGame, 4);
    // Reads the counter anew at each call, and counts a missing entry as 0.
    const auto before = [&] {
        const int* count = info.achieveProcessDic.Find(AchieveActionType::CharacterType_PlayMiniGame);
        return count == nullptr ? 0 : *count;
    };
    const int start = before();
    SmallGameFrame::CountPlayed();
    SmallGameFrame::CountPlayed();
    EXPECT_EQ(before(), start + 2);
    EXPECT_EQ(start, 4);
}

} // namespace Halvek::Testing
