/*
 * Drives the manual screen through taps and checks what it shows, what it changes in the meta
 * records and what reaches the disk. Collected ids go into GeneralInfo before the panel opens, and
 * the tests then tap partner and title slots. A tap leads to a partner's card, a locked tip, the
 * question about wearing a title or a waiting reward. Tips are caught by a message receiver, and
 * OnDisk reads the saved record back, so a change that only lives in memory is noticed.
 */
#include "HubFixture.h"

#include "data/logic/TitleLogic.h"
#include "engine/ui/Image.h"
#include "framework/ui/MessageReceiver.h"
#include "hub/ManualItemUI.h"
#include "hub/ManualPanel.h"
#include "hub/ManualSubPanels.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Halvek;
using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;
using Halvek::Testing::HubFixture;
using UI::ManualItemType;

namespace {

const std::string kContent = "ManualPanel/Rim/Scroll View/Viewport/Content/";
const std::string kTitles = kContent + "TitlePart/Scroll View/Viewport/TitleSlotContent/";
const std::string kPartners = kContent + "PartnerPart/Scroll View/Viewport/PartnerSlotContent/";
const std::string kConfirmTitle = "ManualPanel/ManualConfirmTakeTitle/";
const std::string kRewardTip = "ManualPanel/ManualRewardTip/";
const std::string kPartnerCard = "ManualPanel/PartnerInfo/";
// The 0.05 s on top lets the fade finish even when the steps do not add up exactly to its length.
constexpr float kFade = ManualPanelNS::ManualConfirmTakeTitleUIGroup::kFadeDura + 0.05f;

// The default partners who can join, in record order: 1, 5, 9, 13 and 70. The manual reward 0 pays 10
// soul score for 2 partners; reward 1 (2 titles) is an item, which the hub does not pay.
class ManualPanelTest : public HubFixture {
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        // This map is static and outlives the panel, so slots left by another test would otherwise
        // still count as having a reward waiting.
        ManualPanel::CanGetRewardSlotDic() = {};
        // Keeps the text of each tip shown; a payload that is not a std::string is ignored.
        UI().RegisterUIMessageReceiver("TipPanelShowTip", MessageReceiver::Of(this, "tips", [this](const std::any& a) {
                                           if (const auto* text = std::any_cast<std::string>(&a)) tips.push_back(*text);
                                       }));
    }
    void TearDown() override
    {
        ManualPanel::CanGetRewardSlotDic() = {};
        HubFixture::TearDown();
    }

    Logic::GeneralInfo& Info() { return Logic::GeneralInfo::Instance(); }
    // Replaces the whole list for the type. The order of the ids matters, as title slots follow
    // the order in which titles were got.
    void Collect(ManualItemType type, std::vector<int> ids) { Info().ManualItemDic()[type] = std::move(ids); }
    ManualPanel* Open()
    {
        ManualPanel* panel = OpenPanel<ManualPanel>();
        Step(3);
        return panel;
    }
    // False for a missing object as well as a hidden one. Visibility includes the parents, so an
    // active child of a hidden group counts as not shown.
    bool Shown(const std::string& path)
    {
        Engine::GameObject* o = Find(path);
        return o != nullptr && o->ActiveInHierarchy();
    }
    // Takes the same paths as Tap and Text, starting with "ManualPanel/", and cuts that prefix off
    // because the search begins at the panel's own object. A path without the prefix would lose
    // its first twelve characters.
    Engine::GameObject* Find(const std::string& path)
    {
        ManualPanel* panel = UI().Get<ManualPanel>();
        return panel != nullptr ? panel->SceneObject()->Find(path.substr(std::string("ManualPanel/").size())) : nullptr;
    }
    // A tap on a card's background beside its frame (the driver taps a widget's centre, which the
    // frame covers).
    bool TapBackground(const std::string& card)
    {
        // While the frame ignores raycasts the tap reaches the background behind it. The frame is
        // switched back on before returning, so later taps meet the card as usual. The card path
        // must end in a slash.
        Engine::Image* frame = Find(card + "Rim")->GetComponent<Engine::Image>();
        frame->SetRaycastTarget(false);
        const bool tapped = Tap(card + "Bkg");
        frame->SetRaycastTarget(true);
        return tapped;
    }
    std::string LastTip() { return tips.empty() ? std::string() : tips.back(); }
    // Flush comes first so that a save still waiting is written before the file is read. The
    // result is a separate record, not the live instance.
    std::shared_ptr<Logic::GeneralInfo> OnDisk()
    {
        Mgr::ProfileMgr::Get().Flush();
        return Mgr::ProfileMgr::Get().LoadGeneralInfo();
    }
    // The slot of a partner record, by its place in the records.
    static std::string Partner(int index) { return kPartners + "PartnerItemSlot_" + std::to_string(index); }
    // The index is the slot's place among the titles got, not the title's id: with {2, 0}
    // collected, slot 0 holds title 2 and slot 1 holds title 0.
    static std::string Title(int index) { return kTitles + "TitleSlot_" + std::to_string(index) + "/TitleBoard"; }

    std::vector<std::string> tips;
};

TEST_F(ManualPanelTest, AnUncollectedPartnerIsLockedAndACollectedOneShowsItsCard)
{
    Collect(ManualItemType::Partner, {5});
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Text(kContent + "PartnerPart/PartnerCollectCount/PartnerCountInfo"), "1/5");
    // Slot 0 is record 1, which is not in the collected list {5}; slot 1, tapped below, is record
    // 5.
    ASSERT_TRUE(Tap(Partner(0)));
    Step(2);
    EXPECT_EQ(LastTip(), ManualItemUI::kLockedTip);
    EXPECT_FALSE(Shown(kPartnerCard));

    ASSERT_TRUE(Tap(Partner(1)));
    StepSeconds(ManualPanelNS::PartnerInfoUIGroup::kShowDura + 0.05f);
    EXPECT_TRUE(Shown(kPartnerCard));
    EXPECT_EQ(Text(kPartnerCard + "Rim/NameRim/NameInfo"), "悟鬃");
    EXPECT_FALSE(Text(kPartnerCard + "Rim/PartnerType/TypeName").empty());
}

TEST_F(ManualPanelTest, CollectedPartnersComeFirst)
{
    Collect(ManualItemType::Partner, {5, 13});
    ASSERT_NE(Open(), nullptr);
    std::vector<std::string> order;
    // The trailing slash of kPartners is cut off to name the container itself. Its child order is
    // the order on screen, and inactive children are passed over.
    Engine::GameObject* content = Find(kPartners.substr(0, kPartners.size() - 1));
    for (Engine::GameObject* child : content->Children())
        if (child->ActiveSelf()) order.push_back(child->Name());
    // Records 5 and 13 are slots 1 and 3. They move to the front with slot 3 ahead of slot 1,
    // while the uncollected slots 0, 2 and 4 keep their record order.
    EXPECT_EQ(order,
              (std::vector<std::string>{"PartnerItemSlot_3", "PartnerItemSlot_1", "PartnerItemSlot_0", "PartnerItemSlot_2",
                                        "PartnerItemSlot_4"}));
}

TEST_F(ManualPanelTest, ATitleIsWornAndTakenOffThroughTheQuestionAndSavedEitherWay)
{
    Collect(ManualItemType::Title, {2, 0});
    // Two titles are enough for reward 1. Marking it as taken keeps the tap on a title from
    // opening the reward card instead of the question about wearing it.
    Info().getManualRewardList = {1};
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Text(kContent + "TitlePart/TitleCollectCount/TitleCountInfo"), "2/3");
    EXPECT_EQ(Text(kTitles + "TitleSlot_0/TitleBoard/TitleInfo"), "功德圆满") << "in the order the titles were got";

    ASSERT_TRUE(Tap(Title(1)));
    StepSeconds(kFade);
    EXPECT_EQ(Text(kConfirmTitle + "Rim/Title/TitleInfo"), ManualPanelNS::ManualConfirmTakeTitleUIGroup::kTakeOnAsk);
    EXPECT_EQ(Text(kConfirmTitle + "Rim/TitleBoard/TitleName"), "初出长安");
    ASSERT_TRUE(Tap(kConfirmTitle + "Rim/Confirm"));
    Step(2);
    // Slot 1 holds title 0, so 0 is the worn title's id here; no title worn is -1.
    EXPECT_EQ(Info().curTitleId, 0);
    EXPECT_EQ(LastTip(), ManualPanelNS::ManualConfirmTakeTitleUIGroup::kTakenOnTip);
    EXPECT_FALSE(Shown(kConfirmTitle));
    ASSERT_NE(OnDisk(), nullptr);
    EXPECT_EQ(OnDisk()->curTitleId, 0);

    // The same slot again: because its title is now worn, the question turns into taking it off.
    ASSERT_TRUE(Tap(Title(1)));
    StepSeconds(kFade);
    EXPECT_EQ(Text(kConfirmTitle + "Rim/Title/TitleInfo"), ManualPanelNS::ManualConfirmTakeTitleUIGroup::kTakeOffAsk);
    ASSERT_TRUE(Tap(kConfirmTitle + "Rim/Confirm"));
    Step(2);
    EXPECT_EQ(Info().curTitleId, -1);
    EXPECT_EQ(LastTip(), ManualPanelNS::ManualConfirmTakeTitleUIGroup::kTakenOffTip);
    EXPECT_EQ(OnDisk()->curTitleId, -1) << "taking a title off is kept over a quit";

    // Cancelling must close the question and leave no title worn, as it was before the tap.
    ASSERT_TRUE(Tap(Title(0)));
    StepSeconds(kFade);
    ASSERT_TRUE(Tap(kConfirmTitle + "Rim/Cancel"));
    StepSeconds(kFade);
    EXPECT_FALSE(Shown(kConfirmTitle));
    EXPECT_EQ(Info().curTitleId, -1);
}

TEST_F(ManualPanelTest, TheWornTitleGivesTheNextLifeItsEffect)
{
    // A single title stays below the 2 needed for reward 1, so no reward gets in the way of the
    // tap.
    Collect(ManualItemType::Title, {0});
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Tap(Title(0)));
    StepSeconds(kFade);
    ASSERT_TRUE(Tap(kConfirmTitle + "Rim/Confirm"));
    Step(2);

    // A new life starts from the meta record read back from disk.
    Logic::GeneralInfo::SetInstance(OnDisk());
    Mgr::GameMgr::Instance().SetPlayer(std::make_shared<Logic::PlayerLogic>());
    // The fresh player starts without the bonus, so the 10 checked below can only come from
    // ApplyWornTitle.
    EXPECT_EQ(Player().titleAddGetItemCountRate, 0);
    Logic::TitleLogic::ApplyWornTitle();
    EXPECT_EQ(Player().curTitleId, 0);
    EXPECT_EQ(Player().titleAddGetItemCountRate, 10);
}

TEST_F(ManualPanelTest, AWaitingRewardIsPaidInSoulOnceAndNotAgain)
{
    // Partners 1 and 5 meet reward 0 and titles 0 and 1 meet reward 1, so both rewards are waiting
    // when the panel opens.
    Collect(ManualItemType::Partner, {1, 5});
    Collect(ManualItemType::Title, {0, 1});
    const float before = Logic::RouletteInfo::Instance().SoulScore();
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Shown(Partner(0) + "/RewardTipRim"));

    // Slot 4 is record 70, which is not collected. While the reward waits, a tap even on this slot
    // opens the reward card and not the locked tip.
    ASSERT_TRUE(Tap(Partner(4)));
    StepSeconds(kFade);
    ASSERT_TRUE(Shown(kRewardTip));
    EXPECT_EQ(Text(kRewardTip + "Rim/Rewards/Count/CountInfo"), "10");
    ASSERT_TRUE(Tap(kRewardTip + "Rim/TakeOn"));
    Step(2);
    EXPECT_FALSE(Shown(kRewardTip));
    // Compared with the score read before opening, so the test does not depend on what a fresh
    // record starts with.
    EXPECT_FLOAT_EQ(Logic::RouletteInfo::Instance().SoulScore(), before + 10.f);
    EXPECT_EQ(LastTip(), "获得10个精魄");
    EXPECT_EQ(Info().getManualRewardList, std::vector<int>{0});
    EXPECT_FALSE(Shown(Partner(0) + "/RewardTipRim"));
    // On disk at once, the soul score with the reward taken.
    ASSERT_NE(OnDisk(), nullptr);
    EXPECT_EQ(OnDisk()->getManualRewardList, std::vector<int>{0});
    // The wheel's record is loaded separately from the general one. Both must be saved, or a quit
    // could keep the reward marked as taken without its soul score, or the other way round.
    const std::shared_ptr<Logic::RouletteInfo> wheel = Mgr::ProfileMgr::Get().LoadRouletteInfo();
    ASSERT_NE(wheel, nullptr);
    EXPECT_FLOAT_EQ(wheel->SoulScore(), before + 10.f);

    // Shown again for the reward taken: nothing more is paid.
    Logic::LogicContext::Send(ManualPanel::kShowRewardInfoKey, 0);
    StepSeconds(kFade);
    ASSERT_TRUE(Tap(kRewardTip + "Rim/TakeOn"));
    Step(2);
    EXPECT_EQ(LastTip(), ManualPanelNS::ManualRewardTipUIGroup::kTakenTip);
    EXPECT_FLOAT_EQ(Logic::RouletteInfo::Instance().SoulScore(), before + 10.f);
    // Refusing the second payment leaves the card open, so it is closed here by its background
    // before a title is tapped.
    ASSERT_TRUE(TapBackground(kRewardTip));
    StepSeconds(kFade);
    EXPECT_FALSE(Shown(kRewardTip));

    // The title reward is an item: taken, it pays no soul score.
    ASSERT_TRUE(Tap(Title(0)));
    StepSeconds(kFade);
    ASSERT_TRUE(Tap(kRewardTip + "Rim/TakeOn"));
    Step(2);
    EXPECT_FLOAT_EQ(Logic::RouletteInfo::Instance().SoulScore(), before + 10.f);
    // The ids stand in the order the rewards were taken. Reward 1 is recorded as taken although
    // the soul score did not move.
    EXPECT_EQ(Info().getManualRewardList, (std::vector<int>{0, 1}));
    // Once nothing waits, a tap on a title asks about wearing it again.
    ASSERT_TRUE(Tap(Title(0)));
    StepSeconds(kFade);
    EXPECT_TRUE(Shown(kConfirmTitle));
}

TEST_F(ManualPanelTest, WithNoTitlesTheCounterShowsNoneOfAllAndNoSlotHasAName)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Text(kContent + "TitlePart/TitleCollectCount/TitleCountInfo"), "0/3");
    // The three slots match the total in "0/3"; each must be hidden or absent.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(kTitles + "TitleSlot_" + std::to_string(i))) << i;
}

TEST_F(ManualPanelTest, TheManualWithTitlesAndPartners)
{
    if (!HasFont()) GTEST_SKIP() << "no font to draw the texts with";
    Collect(ManualItemType::Title, {0, 1});
    Collect(ManualItemType::Partner, {1, 9});
    // Marks the title reward as taken. The two partners still meet reward 0, so the picture is
    // drawn with the partner reward waiting and title 1 worn.
    Info().getManualRewardList = {1};
    Info().curTitleId = 1;
    ASSERT_NE(Open(), nullptr);
    StepSeconds(0.5f);
    ExpectMatchesReference("ManualPanel");
}

} // namespace
