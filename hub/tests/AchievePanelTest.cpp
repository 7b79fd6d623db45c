/*
 * Drives the achievement panel through the hub fixture and checks what it claims, how it orders
 * and labels its rows, and what it leaves behind when closed. A test first sets the reached and
 * claimed flags in the GeneralInfo record, then opens the panel and steps time past its fade-in,
 * since the rewards are claimed only after that. Results are read from three sides: the records,
 * the texts and objects in the scene, and the messages the fixture listens to.
 */
#include "HubFixture.h"

#include "data/config/MetaRecords.h"
#include "data/logic/AchieveLogic.h"
#include "data/logic/RouletteEquip.h"
#include "data/ui/TipParas.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/ui/MessageReceiver.h"
#include "hub/AchieveItemUI.h"
#include "hub/AchievePanel.h"
#include "hub/AchieveRewardInfo.h"
#include "hub/SoulRewardInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace Halvek;
using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;
using Halvek::Testing::HubFixture;

namespace {

const std::string kPanel = "AchievePanel/";
const std::string kContent = kPanel + "Rim/Scroll View/Viewport/AchieveItemContent";
const std::string kReturn = kPanel + "TitleRim/Return";
// The margin of 0.05 s takes the stepping safely past the end of the fade, where claiming happens.
constexpr float kFadeIn = AchievePanel::kFadeDura + 0.05f;

// The default achievements: the rewards of ids 0 to 4 are soul score, a title, a treasure, a wheel slot,
// and a role with a second title.
constexpr int kSoulAchieve = 0;
constexpr int kTitleAchieve = 1;
constexpr int kTreasureAchieve = 2;
constexpr int kSlotAchieve = 3;
constexpr int kRoleAchieve = 4;

// Adds to the hub fixture the default achievement list, helpers that address rows by achievement
// id, and two receivers that note tips and hub dot refreshes.
class AchievePanelTest : public HubFixture {
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        // Gives the tests the default list, nine achievements with ids 0 to 8, on which the
        // expected counts and row orders rest.
        Info().InitAllAchieves();
        UI().RegisterUIMessageReceiver("TipPanelShowTip", MessageReceiver::Of(this, "tips", [this](const std::any& a) {
                                           // The pointer form of any_cast yields null for another
                                           // payload type, so messages that do not carry a
                                           // std::string are passed over instead of throwing.
                                           if (const auto* text = std::any_cast<std::string>(&a)) tips.push_back(*text);
                                       }));
        UI().RegisterUIMessageReceiver("BeginSecondPageRefreshAchieveTip",
                                       MessageReceiver::Of(this, "dot", [this](const std::any&) { ++dotRefreshes; }));
    }

    Logic::GeneralInfo& Info() { return Logic::GeneralInfo::Instance(); }
    Logic::AchieveLogic& Achieve(int id)
    {
        for (auto& a : Info().Achieves())
            if (a->ID() == id) return *a;
        // Throwing makes a mistyped id fail the test right here, where a returned reference would
        // have nothing to refer to.
        throw std::runtime_error("no achievement " + std::to_string(id));
    }
    void Reach(std::initializer_list<int> ids)
    {
        // Sets the reached flag and leaves the claimed flag alone, so the next opening of the
        // panel has a reward to hand out.
        for (int id : ids) Achieve(id).hasReached = true;
    }
    AchievePanel* Open() { return OpenPanel<AchievePanel>(); }
    // The achievement ids of the shown rows, top to bottom.
    std::vector<int> Rows()
    {
        std::vector<int> ids;
        // The path is relative to the panel's own object, so it lacks the panel name that kContent
        // carries.
        Engine::GameObject* content =
            UI().Get<AchievePanel>()->SceneObject()->Find("Rim/Scroll View/Viewport/AchieveItemContent");
        for (Engine::GameObject* child : content->Children()) {
            // Inactive children are left out, so the result is the visible order and not the
            // contents of a pool.
            if (!child->ActiveSelf()) continue;
            if (auto* row = child->GetComponent<AchieveItemUI>()) ids.push_back(row->CurAchieve()->ID());
        }
        return ids;
    }
    // Searches the panel's own list of rows, whatever their order on screen. RowShows uses the
    // result unchecked, so it needs the panel open and an id that has a row.
    AchieveItemUI* Row(int id)
    {
        for (AchieveItemUI* row : UI().Get<AchievePanel>()->AllAchieveItemUIs())
            if (row->CurAchieve()->ID() == id) return row;
        return nullptr;
    }
    bool RowShows(int id, const char* child)
    {
        Engine::GameObject* o = Row(id)->GetGameObject()->Find(child);
        // Looks at the child's own active flag; a hidden parent does not make this false.
        return o != nullptr && o->ActiveSelf();
    }
    // Relies on each row object being named after its achievement id, which lets taps and text
    // lookups find a row wherever sorting has put it.
    std::string RowPath(int id) { return kContent + "/AchieveItemUI_" + std::to_string(id); }
    std::string RowText(int id, const char* child) { return Text(RowPath(id) + "/" + child); }

    std::vector<std::string> tips;
    int dotRefreshes = 0;
};

TEST_F(AchievePanelTest, OpeningClaimsEveryReachedRewardOfTheFiveKindsOnceFadedIn)
{
    Reach({kSoulAchieve, kTitleAchieve, kTreasureAchieve, kSlotAchieve, kRoleAchieve});
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    const float soulBefore = wheel.SoulScore();
    ASSERT_NE(Open(), nullptr);
    // Checked before any time is stepped, which pins down that opening alone grants nothing.
    EXPECT_FALSE(Achieve(kSoulAchieve).HasGetReward()) << "nothing is claimed before the panel has faded in";

    StepSeconds(kFadeIn);
    for (int id : {kSoulAchieve, kTitleAchieve, kTreasureAchieve, kSlotAchieve, kRoleAchieve})
        EXPECT_TRUE(Achieve(id).HasGetReward()) << id;
    // Compared with the score read before opening, so the check does not depend on what the
    // fixture starts with.
    EXPECT_FLOAT_EQ(wheel.SoulScore(), soulBefore + 10.f);
    const std::vector<int>& titles = Info().ManualItemDic()[UI::ManualItemType::Title];
    EXPECT_NE(std::find(titles.begin(), titles.end(), 1), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), 2), titles.end()) << "a second reward of a record is granted too";
    EXPECT_TRUE(wheel.HoldsEquipId(2));
    const std::vector<int>& slots = wheel.UnlockWheelSlotsList();
    EXPECT_NE(std::find(slots.begin(), slots.end(), 3), slots.end());
    const std::vector<int>& roles = Info().UnlockedProfessionsList();
    EXPECT_NE(std::find(roles.begin(), roles.end(), 3), roles.end());
    // Five achievements were reached out of the nine in the list.
    EXPECT_EQ(Text(kPanel + "Rim/AchieveCountInfo"), "5/9");
    for (int id : {kSoulAchieve, kRoleAchieve}) EXPECT_TRUE(RowShows(id, "FinishedMask")) << id;
}

TEST_F(AchievePanelTest, ReachedRowsComeFirstNewestFirstAndClaimedOnesGoLast)
{
    Achieve(0).hasReached = true;
    Achieve(0).hasGetReward = true;
    Reach({2, 5});
    ASSERT_NE(Open(), nullptr);
    // Three groups follow one another: reached but unclaimed by falling id (5, 2), unreached by
    // rising id (1, 3, 4, 6, 7, 8), and claimed last (0).
    EXPECT_EQ(Rows(), (std::vector<int>{5, 2, 1, 3, 4, 6, 7, 8, 0}));
    EXPECT_EQ(Text(kPanel + "Rim/AchieveCountInfo"), "3/9");

    StepSeconds(kFadeIn);
    EXPECT_TRUE(Achieve(2).HasGetReward());
    EXPECT_TRUE(Achieve(5).HasGetReward());
    // Claiming moves 2 and 5 from the front to the claimed group at the end, where ids rise: 0, 2,
    // 5. The count stays at 3/9 because it is about achievements reached, not rewards claimed.
    EXPECT_EQ(Rows(), (std::vector<int>{1, 3, 4, 6, 7, 8, 0, 2, 5}));
    EXPECT_EQ(Text(kPanel + "Rim/AchieveCountInfo"), "3/9");
}

TEST_F(AchievePanelTest, AnEmptyListShowsNoRowsAndZeroOfZero)
{
    // Cleared after SetUp has filled it, so the panel opens on a truly empty list.
    Info().Achieves().clear();
    ASSERT_NE(Open(), nullptr);
    StepSeconds(kFadeIn);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Text(kPanel + "Rim/AchieveCountInfo"), "0/0");
}

TEST_F(AchievePanelTest, ARowShowsItsProgressUntilReachedThenTheMark)
{
    Info().achieveProcessDic.Set(Config::AchieveActionType::CharacterType_Defeat, 7);
    Reach({kSlotAchieve});
    // Marked as claimed beforehand, so this row shows its finished state without the panel
    // granting anything for it.
    Achieve(kSlotAchieve).hasGetReward = true;
    ASSERT_NE(Open(), nullptr);
    StepSeconds(kFadeIn);
    // The counter set above is 7 and this achievement asks for 20.
    EXPECT_EQ(RowText(kTitleAchieve, "ProcessRim/ProcessInfo"), "7/20");
    EXPECT_TRUE(RowShows(kTitleAchieve, "ProcessRim/ProcessInfo"));
    EXPECT_FALSE(RowShows(kTitleAchieve, "ProcessRim/AchievedTip"));
    EXPECT_FALSE(RowShows(kSlotAchieve, "ProcessRim/ProcessInfo"));
    EXPECT_TRUE(RowShows(kSlotAchieve, "ProcessRim/AchievedTip"));
    // Each reward kind names itself on the row.
    EXPECT_EQ(RowText(kSoulAchieve, "Rewards/ItemName"), "精魄");
    EXPECT_EQ(RowText(kSoulAchieve, "Rewards/Count/CountInfo"), "10");
    EXPECT_EQ(RowText(kTitleAchieve, "Rewards/TitleIcon/TitleInfo"), "降妖行者");
    EXPECT_EQ(RowText(kTreasureAchieve, "Rewards/ItemName"), "护法金刚") << "the treasure's own record";
    EXPECT_EQ(RowText(kSlotAchieve, "Rewards/ItemName"), "转生轮槽位");
    EXPECT_TRUE(RowShows(kSlotAchieve, "Rewards/WheelSlotIcon"));

    // The claimed row is the last one: the list is scrolled to it first.
    ASSERT_TRUE(driver->Drag("/UIRoot/Root/" + kPanel + "Rim/Scroll View", {0.f, 900.f}, 10)) << driver->LastFailure();
    StepSeconds(1.f);
    ASSERT_TRUE(Tap(RowPath(kSlotAchieve) + "/FinishedMask")) << driver->LastFailure();
    Step(2);
    ASSERT_FALSE(tips.empty());
    // Only the latest tip is compared, as earlier ones may have been noted too.
    EXPECT_EQ(tips.back(), AchieveItemUI::kFinishedTip);
}

TEST_F(AchievePanelTest, ProgressTextsFollowTheirRecords)
{
    using A = Config::AchieveActionType;
    struct Case {
        A type;
        int counter;
        int count;
        int enemy;
        std::vector<int> beaten;
        const char* text;
    };
    // The counter is capped at the goal, so 7 of 5 reads 5/5. The fixed-team kind shows dashes
    // whatever its numbers are, and the apprentice kind reads 1/1 although its goal says 9. For a
    // named enemy the list of beaten ids decides and not the counter: 106 is met by {106} but not
    // by {30}.
    const Case cases[] = {
        {A::CharacterType_Defeat, 7, 5, 0, {}, "5/5"},
        {A::CharacterType_Defeat, 2, 5, 0, {}, "2/5"},
        {A::CharacterType_FixedTeamType, 3, 1, 0, {}, "-/-"},
        {A::CharacterType_GetAimApprentice0, 4, 9, 0, {}, "1/1"},
        {A::CharacterType_DefeatAimEnemy, 0, 1, 106, {106}, "1/1"},
        {A::CharacterType_DefeatAimEnemy, 0, 1, 106, {30}, "0/1"},
    };
    for (const Case& c : cases) {
        // A fresh record for each case keeps one case's counter and beaten list out of the next;
        // no panel is opened, as ProcessText needs just the two records.
        Logic::GeneralInfo info;
        info.achieveProcessDic.Set(c.type, c.counter);
        info.defeatAimCharacterId = c.beaten;
        Config::AchieveItemData data;
        data.ActionType = c.type;
        data.ActionCount = c.count;
        data.EnemyId = c.enemy;
        EXPECT_EQ(AchieveItemUI::ProcessText(data, info), c.text) << static_cast<int>(c.type) << " " << c.counter;
    }
}

TEST_F(AchievePanelTest, AClaimIsOnDiskWithItsRewardAtOnce)
{
    Reach({kSoulAchieve});
    const float soulBefore = Logic::RouletteInfo::Instance().SoulScore();
    ASSERT_NE(Open(), nullptr);
    StepSeconds(kFadeIn);
    ASSERT_TRUE(Achieve(kSoulAchieve).HasGetReward());

    // What a restart would read back, were the game killed right now.
    Mgr::ProfileMgr::Get().Flush();
    const std::shared_ptr<Logic::RouletteInfo> wheel = Mgr::ProfileMgr::Get().LoadRouletteInfo();
    const std::shared_ptr<Logic::GeneralInfo> info = Mgr::ProfileMgr::Get().LoadGeneralInfo();
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(info, nullptr);
    // The reward sits in the wheel record and the claimed flag in the general record. Both have to
    // be on disk: the flag alone would lose the reward, and the reward alone would let it be
    // claimed again.
    EXPECT_FLOAT_EQ(wheel->SoulScore(), soulBefore + 10.f);
    const auto it =
        std::find_if(info->achieves.begin(), info->achieves.end(), [](const auto& a) { return a->ID() == kSoulAchieve; });
    ASSERT_NE(it, info->achieves.end());
    EXPECT_TRUE((*it)->HasGetReward());
}

TEST_F(AchievePanelTest, GoingBackFadesOutClosesTheSoulPopupAndRefreshesTheHubDot)
{
    ASSERT_NE(Open(), nullptr);
    StepSeconds(kFadeIn);
    // Read after the fade-in, so refreshes sent while opening do not count towards the single one
    // expected from going back.
    const int before = dotRefreshes;
    ASSERT_TRUE(Tap(kReturn));
    // The popup is opened while the panel is already fading out, so the end of that fade has to
    // close it as well.
    ASSERT_NE(OpenPanel<SoulRewardInfo>(UI::ShowRewardInfoPara().SetIsSoulScore(true).SetCount(5)), nullptr);
    StepSeconds(kFadeIn);
    Step(2);
    EXPECT_EQ(UI().Get<AchievePanel>(), nullptr);
    EXPECT_EQ(UI().Get<SoulRewardInfo>(), nullptr);
    EXPECT_EQ(dotRefreshes, before + 1);
}

TEST_F(AchievePanelTest, TheListWithClaimedAndWaitingAchievements)
{
    // The picture comparison depends on drawn text, so without a font the test is skipped, not
    // failed.
    if (!HasFont()) GTEST_SKIP() << "no font to draw the texts with";
    Info().achieveProcessDic.Set(Config::AchieveActionType::CharacterType_Defeat, 12);
    Achieve(kSoulAchieve).hasReached = true;
    Achieve(kSoulAchieve).hasGetReward = true;
    // Opening claims this one, so the picture holds a row claimed before, a row claimed just now
    // and, with the counter at 12, partial progress.
    Reach({kTreasureAchieve});
    ASSERT_NE(Open(), nullptr);
    StepSeconds(kFadeIn);
    // The tip of the treasure just claimed has gone.
    StepSeconds(4.f);
    ExpectMatchesReference("AchievePanel");
}

} // namespace
