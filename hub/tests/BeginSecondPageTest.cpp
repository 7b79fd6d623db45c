/*
 * Tests the hub page that stands between the begin page and a life. Its start button either goes
 * straight to the talent choice or first asks whether a saved life goes on, and the form is
 * entered only behind a transition cover. Other tests change the wheel, achievement and general
 * records, then reopen the hub or send it a message, and read its red dots, entries and granted
 * treasures. The recording channel shows which forms the hub asked for, so it is cleared before
 * each count that must start from nothing.
 */
#include "HubFixture.h"

#include "data/config/ConfigAssets.h"
#include "data/config/MetaRecords.h"
#include "data/logic/AchieveLogic.h"
#include "data/logic/RouletteEquip.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/ui/CanvasGroup.h"
#include "events/ui/GuidePara.h"
#include "framework/ui/TransitionPanel.h"
#include "hub/BeginSecondPage.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Halvek;
using Halvek::Testing::HubFixture;

namespace {

// One button serves both ways on: it leads to the talent panel for a new life and to the main
// panel for a continued one.
const std::string kStart = "BeginSecondPage/Rim/DownPartInfo/Options/BtnTalentEntry";

class BeginSecondPageTest : public HubFixture {
protected:
    BeginSecondPage* Hub() { return UI().Get<BeginSecondPage>(); }
    BeginSecondPage* Open() { return OpenPanel<BeginSecondPage>(); }
    void Close() { UI().Close<BeginSecondPage>(); }
    // The hub hides by going transparent and stays open, so a hidden hub can still be read here.
    // It must be open, as neither the page nor its canvas group is checked for null.
    float Alpha() { return Hub()->SceneObject()->GetComponent<Engine::CanvasGroup>()->Alpha(); }
    // Steps until the start transition has run its middle action.
    bool StepUntilEntered(const std::string& form)
    {
        return harness->StepUntil([this, form] { return Opened(form); }, 120, "the hub to open " + form);
    }
    // Puts the same object in the profile and in the game manager, so the hub sees one life from
    // both sides. In these tests only a life that is not dead and has initOver set can be
    // continued.
    std::shared_ptr<Logic::PlayerLogic> SavedLife(bool dead, bool initOver)
    {
        auto save = std::make_shared<Logic::PlayerLogic>();
        save->_isDead = dead;
        save->initOver = initOver;
        Mgr::ProfileMgr::Get().playerSave = save;
        Mgr::GameMgr::Instance().SetPlayer(save);
        return save;
    }
    const Config::RouletteEquipData* FightTreasure()
    {
        // Bound by reference because the address of the list's own record is returned; the address
        // of a copy would dangle.
        for (const auto& r : Mgr::ConfigDataMgr::Instance().GetRouletteConfig()->BaseItemList)
            if (r.RUnlockCondition == Config::RUnlockConditionType::Fight) return &r;
        return nullptr;
    }
};

} // namespace

TEST_F(BeginSecondPageTest, StartGoesStraightToANewLifeUnlessASavedLifeGoesOn)
{
    struct Case {
        const char* what;
        bool saved, dead, initOver;
    };
    // Each case fails CanContinue in its own way: there is no save, the life is dead although
    // initOver is set, or it is alive but initOver is still false.
    for (const Case& c : {Case{"no save", false, false, false}, Case{"dead", true, true, true},
                          Case{"left in the talent choice", true, false, false}}) {
        SCOPED_TRACE(c.what);
        channel.opened.clear();
        if (c.saved) {
            SavedLife(c.dead, c.initOver);
        } else {
            Mgr::ProfileMgr::Get().playerSave = nullptr;
        }
        ASSERT_NE(Open(), nullptr);
        EXPECT_FALSE(BeginSecondPage::CanContinue());
        ASSERT_TRUE(Tap(kStart)) << driver->LastFailure();
        (void)Tap(kStart); // the cover may already be over it
        EXPECT_FALSE(Opened("TalentPanel")) << "nothing is entered before the screen is covered";
        ASSERT_TRUE(StepUntilEntered("TalentPanel"));
        StepSeconds(1.f);
        // The button was tapped twice, so a count of one shows that the second tap did not start
        // another entry.
        EXPECT_EQ(std::count(channel.opened.begin(), channel.opened.end(), "TalentPanel"), 1);
        EXPECT_EQ(UI().Get<ConfirmPanel>(), nullptr);
        EXPECT_FLOAT_EQ(Alpha(), 0.f);
        // The talent panel's return shows the hub again.
        Logic::LogicContext::Send("BeginSecondPageShowOrHidePanel", true);
        EXPECT_FLOAT_EQ(Alpha(), 1.f);
        Close();
    }
}

TEST_F(BeginSecondPageTest, ASavedLifeIsContinuedOrGivenUpForANewOne)
{
    // Continued: the journey, directly without an event under way; the hub stays open, hidden.
    SavedLife(false, true);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(BeginSecondPage::CanContinue());
    ASSERT_TRUE(Tap(kStart));
    EXPECT_EQ(DialogText(), BeginSecondPage::kContinueAsk);
    EXPECT_EQ(Text("ConfirmPanel/Rim/Options/Cancel/CancelInfo"), BeginSecondPage::kContinueCancel);
    ASSERT_TRUE(Answer(kConfirm));
    ASSERT_TRUE(StepUntilEntered("MainPanel"));
    EXPECT_NE(Hub(), nullptr);
    EXPECT_FLOAT_EQ(Alpha(), 0.f);
    // The second half taps the start button again, so the cover has to be gone first.
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<TransitionPanel>() == nullptr; }, 120, "the cover to lift"));
    Close();

    // Given up: only the "Player" save goes, and a fresh life is chosen.
    channel.opened.clear();
    // Puts the player file on disk first; without that, its absence at the end would prove nothing
    // about the deletion.
    Mgr::ProfileMgr::Get().Save();
    Mgr::ProfileMgr::Get().Flush();
    const std::filesystem::path saves = harness->DataDir() / "Save";
    ASSERT_TRUE(std::filesystem::exists(saves / Mgr::ProfileMgr::kPlayerFile));
    // Holding the old life keeps its address in use, so the later pointer comparison cannot be
    // fooled by a new player placed in the same memory.
    const auto old = SavedLife(false, true);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Tap(kStart));
    ASSERT_EQ(DialogText(), BeginSecondPage::kContinueAsk);
    ASSERT_TRUE(Answer(kCancel));
    ASSERT_TRUE(StepUntilEntered("TalentPanel"));
    Mgr::ProfileMgr::Get().Flush();
    EXPECT_FALSE(std::filesystem::exists(saves / Mgr::ProfileMgr::kPlayerFile));
    EXPECT_TRUE(std::filesystem::exists(saves / Mgr::ProfileMgr::kGeneralInfoFile));
    EXPECT_TRUE(std::filesystem::exists(saves / Mgr::ProfileMgr::kRouletteInfoFile));
    // The new life is held by the game manager alone: the profile has no save, and initOver stays
    // false while the talents are still being chosen.
    EXPECT_EQ(Mgr::ProfileMgr::Get().PlayerSave(), nullptr);
    ASSERT_NE(Mgr::GameMgr::Instance().Player(), nullptr);
    EXPECT_NE(Mgr::GameMgr::Instance().Player(), old.get());
    EXPECT_FALSE(Mgr::GameMgr::Instance().Player()->initOver);
}

TEST_F(BeginSecondPageTest, TheRedDotsFollowTheWheelAndTheAchievements)
{
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(Hub()->RouletteTipShown());
    EXPECT_FALSE(Hub()->AchieveTipShown());

    // 5 × 0 points + 25: enough for the next soul point.
    wheel.SetSoulScore(25.f);
    Logic::LogicContext::Send("BeginSecondPageRefreshRouletteTip");
    EXPECT_TRUE(Hub()->RouletteTipShown());
    // One short of the 25 needed, so the dot goes out again.
    wheel.SetSoulScore(24.f);
    Logic::LogicContext::Send("BeginSecondPageRefreshRouletteTip");
    EXPECT_FALSE(Hub()->RouletteTipShown());
    // The score is still 24 here, so the dot can only come from the new-treasure flag.
    wheel.hasNewUnlockEquipTip = true;
    Logic::LogicContext::Send("BeginSecondPageRefreshRouletteTip");
    EXPECT_TRUE(Hub()->RouletteTipShown());

    auto reached = std::make_shared<Logic::AchieveLogic>();
    reached->hasReached = true;
    Logic::GeneralInfo::Instance().Achieves().push_back(reached);
    Logic::LogicContext::Send("BeginSecondPageRefreshAchieveTip");
    EXPECT_TRUE(Hub()->AchieveTipShown());
    // The list shares this object, so changing it in place is enough. The dot stands for a reached
    // achievement whose reward is unclaimed, and claiming it puts the dot out.
    reached->hasGetReward = true;
    Logic::LogicContext::Send("BeginSecondPageRefreshAchieveTip");
    EXPECT_FALSE(Hub()->AchieveTipShown());
}

TEST_F(BeginSecondPageTest, TheWheelEntryWaitsForAFinishedLifeAndThenForItsTutorial)
{
    Logic::GeneralInfo& info = Logic::GeneralInfo::Instance();
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    // Keeps the rating offer, tried at the end of this test, from holding the entry back earlier.
    info.hasJump2Tap = true;

    // Before any finished life: hidden, even with the dot on.
    wheel.SetSoulScore(100.f);
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(Hub()->RouletteEntryShown());
    Close();

    // After one: shown, and the tutorial starts with at least 25 soul score, again at every opening.
    info.totalFinishGameCount = 1;
    wheel.SetSoulScore(10.f);
    for (int opening = 0; opening < 2; ++opening) {
        channel.opened.clear();
        channel.paras.clear();
        ASSERT_NE(Open(), nullptr);
        EXPECT_TRUE(Hub()->RouletteEntryShown());
        ASSERT_EQ(channel.opened, std::vector<std::string>{"GuidePanel"});
        EXPECT_EQ(std::any_cast<UI::GuidePara>(channel.paras[0]).Type, UI::GuideType::Roulette);
        // The score is raised to 25, not by 25: the first opening turns 10 into 25, and the second
        // leaves it there.
        EXPECT_FLOAT_EQ(wheel.SoulScore(), 25.f);
        Close();
    }
    // Once the guide is finished: only the entry (here with both red dots).
    info.finishGuides.push_back(UI::GuideType::Roulette);
    auto reached = std::make_shared<Logic::AchieveLogic>();
    reached->hasReached = true;
    info.Achieves().push_back(reached);
    channel.opened.clear();
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Hub()->RouletteEntryShown());
    EXPECT_TRUE(channel.opened.empty());
    EXPECT_TRUE(Hub()->RouletteTipShown());
    EXPECT_TRUE(Hub()->AchieveTipShown());
    StepSeconds(0.5f);
    ExpectMatchesReference("BeginSecondPage");
    Close();

    // The rating offer comes first, once; the entry waits for its answer.
    info.hasJump2Tap = false;
    info.canShowJump2TapTip = true;
    channel.opened.clear();
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(Hub()->RouletteEntryShown());
    EXPECT_EQ(channel.opened, std::vector<std::string>{"ConfirmPanel"});
}

TEST_F(BeginSecondPageTest, TreasuresWhoseConditionHoldsAreGrantedOnceAndKept)
{
    const Config::RouletteEquipData* record = FightTreasure();
    ASSERT_NE(record, nullptr);
    // Exactly the record's threshold, so the test also shows that reaching the value is enough and
    // passing it is not needed.
    Logic::GeneralInfo::Instance().r_FightCount = record->Value_X;
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();

    // A check for another condition grants nothing.
    EXPECT_EQ(BeginSecondPage::GrantUnlockedSoulEquips(Config::RUnlockConditionType::PlayCount), 0);
    EXPECT_FALSE(wheel.HoldsEquipId(record->ID));

    ASSERT_NE(Open(), nullptr);
    Step(2);
    ASSERT_TRUE(wheel.HoldsEquipId(record->ID));
    EXPECT_TRUE(wheel.hasNewUnlockEquipTip);
    EXPECT_TRUE(Hub()->RouletteTipShown());
    EXPECT_EQ(Text(kTip), "获得转生法宝<" + record->Name + ">");
    // Counted after the grant, so a repeated one would show as a longer list.
    const std::size_t held = wheel.EquipList().size();
    // Kept on disk at once.
    Mgr::ProfileMgr::Get().Flush();
    EXPECT_TRUE(std::filesystem::exists(harness->DataDir() / "Save" / Mgr::ProfileMgr::kRouletteInfoFile));

    // Neither the next opening nor the check for its own condition grants it again.
    Close();
    ASSERT_NE(Open(), nullptr);
    Logic::LogicContext::Send("BeginSecondPageCheckAimTypeSoulEquipsUnlocked", Config::RUnlockConditionType::Fight);
    EXPECT_EQ(wheel.EquipList().size(), held);
}
