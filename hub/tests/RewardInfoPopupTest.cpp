/*
 * Opens the two reward popups through the hub fixture, moves stepped time past their fades, taps
 * their button and checks what they show, grant and send. Achievements come from the GeneralInfo
 * singleton and the soul score from RouletteInfo, so a grant is measured against a balance read
 * before the popup opens. Receivers registered in SetUp catch tips and refresh messages from the
 * UI bus, which is how a refused claim is told from an accepted one.
 */
#include "HubFixture.h"

#include "data/config/MetaRecords.h"
#include "data/logic/AchieveLogic.h"
#include "data/logic/RouletteEquip.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/ui/TipParas.h"
#include "framework/ui/MessageReceiver.h"
#include "hub/AchievePanel.h"
#include "hub/AchieveRewardInfo.h"
#include "hub/SoulRewardInfo.h"

#include <gtest/gtest.h>

using namespace Halvek;
using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;
using Halvek::Testing::HubFixture;

namespace {

// The default achievement 0 rewards 10 soul score; achievement 1 a title.
constexpr int kSoulAchieve = 0;
constexpr int kTitleAchieve = 1;
// The 0.05 s margin puts the checks just after the show time has run out instead of on its last
// frame.
constexpr float kCardIn = RewardInfoPopup::kShowDura + 0.05f;

class RewardInfoPopupTest : public HubFixture {
protected:
    void SetUp() override
    {
        // The fixture's own setup comes first; the achievements and the two receivers are added on
        // top of it.
        HubFixture::SetUp();
        Info().InitAllAchieves();
        // The pointer form of any_cast yields null for a payload that is not a std::string, so
        // such a message is skipped instead of throwing.
        UI().RegisterUIMessageReceiver("TipPanelShowTip", MessageReceiver::Of(this, "tips", [this](const std::any& a) {
                                           if (const auto* text = std::any_cast<std::string>(&a)) tips.push_back(*text);
                                       }));
        UI().RegisterUIMessageReceiver(AchievePanel::kRefreshAllKey,
                                       MessageReceiver::Of(this, "refresh", [this](const std::any&) { ++refreshes; }));
    }

    Logic::GeneralInfo& Info() { return Logic::GeneralInfo::Instance(); }
    // Linear search by ID that gives null when nothing matches. The tests use the result
    // unchecked, so the ids they pass must exist in the loaded configuration.
    std::shared_ptr<Logic::AchieveLogic> Achieve(int id)
    {
        for (auto& a : Info().Achieves())
            if (a->ID() == id) return a;
        return nullptr;
    }
    float Soul() { return Logic::RouletteInfo::Instance().SoulScore(); }

    std::vector<std::string> tips;
    int refreshes = 0;
};

TEST_F(RewardInfoPopupTest, AnAutomaticPopupClaimsOnceWhenInThenClosesByItselfAndCallsBack)
{
    const auto achieve = Achieve(kSoulAchieve);
    achieve->hasReached = true;
    const float before = Soul();
    int calls = 0;
    // The callback holds a reference to the local counter, so the popup has to finish closing
    // before this test returns.
    ASSERT_NE(OpenPanel<AchieveRewardInfo>(
                  UI::ShowRewardInfoPara().SetAchieveLogic(achieve).SetIsAutoGetReward(true).SetCallBack([&calls] { ++calls; })),
              nullptr);
    // Opening alone must not claim; the reward is due only once the card is in.
    EXPECT_FALSE(achieve->HasGetReward());
    StepSeconds(kCardIn);
    EXPECT_TRUE(achieve->HasGetReward());
    EXPECT_FLOAT_EQ(Soul(), before + 10.f);
    EXPECT_FALSE(Text("AchieveRewardInfo/RimBkg/TakeOn").empty());

    // This lands 0.05 s into the fade-out: the margin in kCardIn carries over, so the popup still
    // exists and the callback has not run.
    StepSeconds(RewardInfoPopup::kStayDura);
    EXPECT_NE(UI().Get<AchieveRewardInfo>(), nullptr) << "still fading out";
    EXPECT_EQ(calls, 0);
    StepSeconds(RewardInfoPopup::kHideDura + 0.1f);
    EXPECT_EQ(UI().Get<AchieveRewardInfo>(), nullptr);
    EXPECT_EQ(calls, 1);
    // Reads the balance again after closing, so a second claim made on the way out would show as
    // 20 instead of 10.
    EXPECT_FLOAT_EQ(Soul(), before + 10.f);
}

TEST_F(RewardInfoPopupTest, AnAutomaticPopupForAClaimedOrUnreachedAchievementGrantsNothing)
{
    const auto claimed = Achieve(kSoulAchieve);
    claimed->hasReached = true;
    claimed->hasGetReward = true;
    const auto unreached = Achieve(kTitleAchieve);
    const float before = Soul();
    // One case is reached and already claimed, the other never reached, so each fails a different
    // half of the claim condition.
    for (const auto& achieve : {claimed, unreached}) {
        ASSERT_NE(OpenPanel<SoulRewardInfo>(UI::ShowRewardInfoPara().SetAchieveLogic(achieve).SetIsAutoGetReward(true)), nullptr);
        StepSeconds(kCardIn + RewardInfoPopup::kStayDura + RewardInfoPopup::kHideDura + 0.1f);
        EXPECT_EQ(UI().Get<SoulRewardInfo>(), nullptr);
    }
    // The balance covers the claimed soul reward; the empty title list below covers the unreached
    // title.
    EXPECT_FLOAT_EQ(Soul(), before);
    EXPECT_FALSE(unreached->HasGetReward());
    EXPECT_TRUE(Info().ManualItemDic()[UI::ManualItemType::Title].empty());
}

TEST_F(RewardInfoPopupTest, TheClaimButtonClaimsOnlyAReachedUnclaimedAchievement)
{
    const auto achieve = Achieve(kTitleAchieve);
    // Without SetIsAutoGetReward the popup waits for a tap and stays open after a refused one.
    ASSERT_NE(OpenPanel<AchieveRewardInfo>(UI::ShowRewardInfoPara().SetAchieveLogic(achieve)), nullptr);
    StepSeconds(kCardIn);
    EXPECT_EQ(Text("AchieveRewardInfo/RimBkg/Title/FinishedTitleInfo"), "未达成");
    EXPECT_EQ(Text("AchieveRewardInfo/RimBkg/TitleIcon/TitleInfo"), "降妖行者");
    ASSERT_TRUE(Tap("AchieveRewardInfo/RimBkg/TakeOn"));
    Step(2);
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back(), RewardInfoPopup::kNotReachedTip);
    EXPECT_NE(UI().Get<AchieveRewardInfo>(), nullptr);

    // The achievement becomes reached while the popup is open, so the button has to test the state
    // at the tap, not at opening.
    achieve->hasReached = true;
    ASSERT_TRUE(Tap("AchieveRewardInfo/RimBkg/TakeOn"));
    Step(2);
    EXPECT_TRUE(achieve->HasGetReward());
    EXPECT_EQ(UI().Get<AchieveRewardInfo>(), nullptr);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Info().ManualItemDic()[UI::ManualItemType::Title], std::vector<int>{1});

    // Reopened after the claim, the button gives the claimed tip, and the refresh count stays at 1
    // because nothing new was granted.
    ASSERT_NE(OpenPanel<AchieveRewardInfo>(UI::ShowRewardInfoPara().SetAchieveLogic(achieve)), nullptr);
    StepSeconds(kCardIn);
    EXPECT_EQ(Text("AchieveRewardInfo/RimBkg/TakeOn/TakeOnInfo"), "已领取");
    ASSERT_TRUE(Tap("AchieveRewardInfo/RimBkg/TakeOn"));
    Step(2);
    EXPECT_EQ(tips.back(), AchieveRewardInfo::kClaimedTip);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(RewardInfoPopupTest, ATreasureReadsTheValueOfItsLevelClampedToItsList)
{
    // Treasure 2: "每一世启程时攻击力+{0}", with the values 2 to 6 for its five levels.
    struct Case {
        int level;
        const char* desc;
    };
    // Level L reads entry L - 1: level 3 gives the third value, 4. Levels 0 and 6 lie outside the
    // five entries and take the nearest end, 2 and 6.
    for (const Case& c : {Case{0, "每一世启程时攻击力+2"}, Case{1, "每一世启程时攻击力+2"}, Case{3, "每一世启程时攻击力+4"},
                          Case{6, "每一世启程时攻击力+6"}}) {
        auto equip = std::make_shared<Logic::RouletteEquip>(2);
        equip->Init(*Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(2));
        equip->_equipLv = Other::LimitValue(c.level, 6);
        ASSERT_NE(OpenPanel<SoulRewardInfo>(UI::ShowRewardInfoPara().SetSoulEquipLogic(equip)), nullptr);
        StepSeconds(kCardIn);
        EXPECT_EQ(Text("SoulRewardInfo/RimBkg/EquipDescInfo"), c.desc) << c.level;
        EXPECT_EQ(Text("SoulRewardInfo/RimBkg/EquipType"), "战斗类法宝");
        // Closes the popup and steps, so that the next case is shown by a fresh opening.
        UI().Close<SoulRewardInfo>();
        Step(2);
    }
}

TEST_F(RewardInfoPopupTest, TheSoulPopupShowsAnAmountOfSoulScore)
{
    ASSERT_NE(OpenPanel<SoulRewardInfo>(UI::ShowRewardInfoPara().SetIsSoulScore(true).SetCount(25)), nullptr);
    StepSeconds(kCardIn);
    EXPECT_EQ(Text("SoulRewardInfo/RimBkg/ItemRim/Count"), "25");
    EXPECT_EQ(Text("SoulRewardInfo/RimBkg/ItemTitle/ItemTitleInfo"), "精魄");
    EXPECT_EQ(Text("SoulRewardInfo/RimBkg/EquipDescInfo"), SoulRewardInfo::kSoulDesc);
}

} // namespace

namespace {

TEST_F(RewardInfoPopupTest, TheCardOfAReachedTreasureReward)
{
    // The picture contains text, so without a font it could not match the reference.
    if (!HasFont()) GTEST_SKIP() << "no font to draw the texts with";
    const auto achieve = Achieve(2);
    achieve->hasReached = true;
    ASSERT_NE(OpenPanel<AchieveRewardInfo>(UI::ShowRewardInfoPara().SetAchieveLogic(achieve)), nullptr);
    StepSeconds(kCardIn + 0.2f);
    ExpectMatchesReference("AchieveRewardInfo");
}

} // namespace
