/*
 * Drives the cards inside the tip panel through bus messages and taps: reward, refine result,
 * mission rewards and new person. Each card is an object that is switched active when shown and
 * inactive after its closing fade, so the tests step past the fades before checking. The refine
 * card also raises a count in the shared GeneralInfo, which the fixture creates afresh for each
 * test and removes afterwards.
 */
#include "PanelFixture.h"

#include "data/logic/ItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/tests/LogicTestSupport.h"
#include "data/ui/TipParas.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/MendicityTipUIGroup.h"
#include "events/ui/MissionTipUIGroup.h"
#include "events/ui/NewPersonTip.h"
#include "events/ui/RefineOverTipUIGroup.h"
#include "events/ui/RewardInfo.h"
#include "events/ui/RewardTipUIGroup.h"
#include "events/ui/TipPanel.h"

#include <memory>
#include <string>
#include <vector>

using namespace Halvek;

namespace {

// The description is derived from the name, so a test can foresee it: "人参" gives "人参的描述".
std::shared_ptr<Logic::BaseItemLogic> Item(const std::string& name, const std::string& icon = "TipItemIcon")
{
    auto item = std::make_shared<Logic::ItemLogic>();
    item->name = name;
    item->description = name + "的描述";
    item->icon = icon;
    return item;
}

// Counts run from 1 to n, which lets a test recognise a reward by its number: the third one reads
// "3".
std::vector<UI::RewardPara> Rewards(int n)
{
    std::vector<UI::RewardPara> paras;
    for (int i = 0; i < n; ++i) paras.push_back(UI::RewardPara().SetIcon("TipItemIcon").SetCount(i + 1));
    return paras;
}

class TipSubPanelsTest : public Testing::PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        // The services and the GeneralInfo instance are in place before the panel opens, so code
        // that runs on opening or on a message finds them.
        Logic::UIChannel::Install(&services);
        Logic::GeneralInfo::SetInstance(std::make_shared<Logic::GeneralInfo>());
        // Starts the refine count at 0, so the tests can compare it with absolute numbers.
        Logic::GeneralInfo::Instance().achieveProcessDic.Set(Config::AchieveActionType::CharacterType_Refine, 0);
        panel = OpenPanel<TipPanel>();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->BindingSucceeded());
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order. The channel was given the address of a member of this
        // fixture, so it must let go of it before the fixture is destroyed.
        Logic::GeneralInfo::SetInstance(nullptr);
        Logic::UIChannel::Install(nullptr);
        PanelFixture::TearDown();
    }
    static bool Shown(const Corvale::Framework::Runtime::HotFix::UI::UIBase* group) { return group->SceneObject()->ActiveSelf(); }
    int RefineCount() const
    {
        return Logic::GeneralInfo::Instance().AchieveProcess(Config::AchieveActionType::CharacterType_Refine);
    }

    Testing::FakeServices services;
    TipPanel* panel = nullptr;
};

} // namespace

TEST_F(TipSubPanelsTest, TheCardsStartHidden)
{
    EXPECT_FALSE(Shown(panel->m_RewardTipUIGroup));
    EXPECT_FALSE(Shown(panel->m_RefineOverTipUIGroup));
    EXPECT_FALSE(Shown(panel->m_MissionTipUIGroup));
    EXPECT_FALSE(Shown(panel->m_MendicityTipUIGroup));
    // Even a card that is still hidden has its buttons bound once the panel is open.
    EXPECT_NE(panel->m_MendicityTipUIGroup->m_SaveButton, nullptr);
    EXPECT_NE(panel->m_MendicityTipUIGroup->m_UseButton, nullptr);
}

TEST_F(TipSubPanelsTest, TheRewardTipShowsTheLastItemSentAndClosesAfterOneConfirm)
{
    TipPanelNS::RewardTipUIGroup* card = panel->m_RewardTipUIGroup;
    // A message without a payload, or with one that is not an item, must not bring up the card.
    UI().SendUIMessage("RewardTipShow");
    EXPECT_FALSE(Shown(card));
    UI().SendUIMessage("RewardTipShow", std::string("不是物品"));
    EXPECT_FALSE(Shown(card));

    UI().SendUIMessage("RewardTipShow", Item("灵芝"));
    StepSeconds(0.1f);
    // The second item arrives 0.1 s into the first one's fade-in and replaces it. Reward items are
    // not queued, which is why a single confirm is enough below.
    UI().SendUIMessage("RewardTipShow", Item("人参", "icon_Luck"));
    EXPECT_TRUE(Shown(card));
    EXPECT_EQ(card->m_NameRichLabel->GetText(), "人参");
    EXPECT_EQ(card->m_DescRichLabel->GetText(), "人参的描述");
    EXPECT_EQ(card->m_IconImage->SpriteName(), "icon_Luck");
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(card->m_RewardTipCanvasGroup->Alpha(), 1.f);

    EXPECT_TRUE(Tap("TipPanel/RewardTip/Confirm"));
    // The card stays active while it fades: it is still there 0.2 s after the tap and switched off
    // by 0.35 s.
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown(card));
    StepSeconds(0.15f);
    EXPECT_FALSE(Shown(card));
    EXPECT_FLOAT_EQ(card->m_RewardTipCanvasGroup->Alpha(), 0.f);
}

TEST_F(TipSubPanelsTest, EveryRefineOverTipCountsOnceForTheRefineAchievement)
{
    TipPanelNS::RefineOverTipUIGroup* card = panel->m_RefineOverTipUIGroup;
    const auto pill = Item("养元丹");
    UI().SendUIMessage("RefineOverTipShowTip", pill);
    EXPECT_TRUE(Shown(card));
    EXPECT_EQ(card->m_NameRichLabel->GetText(), "养元丹");
    EXPECT_EQ(card->m_IconImage->SpriteName(), "TipItemIcon");
    // The count goes up when the card is shown, before any confirm.
    EXPECT_EQ(RefineCount(), 1);
    StepSeconds(0.3f);
    EXPECT_TRUE(Tap("TipPanel/RefineOverTip/Rim/Confirm"));
    StepSeconds(0.25f);
    EXPECT_FALSE(Shown(card));

    UI().SendUIMessage("RefineOverTipShowTip", pill); // the same item made again
    EXPECT_EQ(RefineCount(), 2);
    // A new card while the last one fades out stays up.
    StepSeconds(0.3f);
    EXPECT_TRUE(Tap("TipPanel/RefineOverTip/Rim/Confirm"));
    // The card is now partly faded; a close takes at most 0.25 s, as seen above. The 0.3 s after
    // the new message go past that point, so a leftover close would have hidden the card by then.
    StepSeconds(0.1f);
    UI().SendUIMessage("RefineOverTipShowTip", Item("清心散"));
    EXPECT_EQ(RefineCount(), 3);
    StepSeconds(0.3f);
    EXPECT_TRUE(Shown(card));
    EXPECT_FLOAT_EQ(card->m_RefineOverTipCanvasGroup->Alpha(), 1.f);
    EXPECT_EQ(card->m_NameRichLabel->GetText(), "清心散");
    // A payload that is not an item hides the open card and leaves the count alone.
    UI().SendUIMessage("RefineOverTipShowTip", 3);
    EXPECT_FALSE(Shown(card));
    EXPECT_EQ(RefineCount(), 3);
}

TEST_F(TipSubPanelsTest, TheMissionTipListsOneGrowingIconPerRewardAndStartsEmptyEachTime)
{
    TipPanelNS::MissionTipUIGroup* card = panel->m_MissionTipUIGroup;
    Engine::RectTransform* content = card->m_RewardViewScrollRect->Content();
    UI().SendUIMessage("MissionTipShowTip", UI::MissionTipPara().SetRewardPara(Rewards(3)));
    EXPECT_TRUE(Shown(card));
    // Icons are added over the following frames, so their number is awaited before the list is
    // used.
    ASSERT_TRUE(harness->StepUntil([&] { return card->RewardInfos().size() == 3; }, 30, "three rewards"));
    StepSeconds(0.5f);
    for (UI::RewardInfo* info : card->RewardInfos()) {
        EXPECT_FLOAT_EQ(info->Transform()->LocalScale().x, 1.f);
        EXPECT_EQ(info->GetGameObject()->Parent(), content->GetGameObject());
    }
    EXPECT_EQ(card->RewardInfos()[2]->TxtCount()->GetText(), "3");

    // The tap goes to the card itself. Closing also empties the reward list, so the next showing
    // does not start with old icons.
    EXPECT_TRUE(Tap("TipPanel/MissionTip"));
    StepSeconds(0.25f);
    EXPECT_FALSE(Shown(card));
    EXPECT_TRUE(card->RewardInfos().empty());

    UI().SendUIMessage("MissionTipShowTip", UI::MissionTipPara().SetRewardPara(Rewards(2)));
    ASSERT_TRUE(harness->StepUntil([&] { return card->RewardInfos().size() == 2; }, 30, "two rewards"));
    // Three extra frames give any surplus icon time to show up before the children are counted.
    Step(3);
    EXPECT_EQ(content->GetGameObject()->Children().size(), 2u);

    // Closed before the icons have arrived: none of them turns up on the next showing.
    EXPECT_TRUE(Tap("TipPanel/MissionTip"));
    StepSeconds(0.25f);
    UI().SendUIMessage("MissionTipShowTip", UI::MissionTipPara().SetRewardPara(Rewards(4)));
    // Closing comes before a single frame has been stepped, so the four icons are still on their
    // way. The empty message then reopens the card, and the five frames give late icons the chance
    // to appear wrongly.
    card->Close({});
    UI().SendUIMessage("MissionTipShowTip", UI::MissionTipPara());
    Step(5);
    EXPECT_TRUE(card->RewardInfos().empty());
    EXPECT_TRUE(content->GetGameObject()->Children().empty());
    EXPECT_TRUE(Shown(card)); // an empty card
}

TEST_F(TipSubPanelsTest, TheNewPersonCardShowsItsNameAndGoesOnATap)
{
    UI().SendUIMessage("TipPanelShowPersonTip", UI::PersonTipPara().SetIcon("TipPortrait").SetInfo("白衣书生"));
    Engine::GameObject* card = panel->m_NewPersonTipNewPersonTip->GetGameObject();
    EXPECT_TRUE(card->ActiveSelf());
    EXPECT_EQ(card->Find("NameRim/Name")->GetComponent<Engine::TextGraphic>()->GetText(), "白衣书生");
    EXPECT_EQ(card->Find("Icon")->GetComponent<Engine::Image>()->SpriteName(), "TipPortrait");
    // The fade-in is over by 0.35 s, so the tap below reaches a fully visible card.
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(card->GetComponent<Engine::CanvasGroup>()->Alpha(), 1.f);
    EXPECT_TRUE(Tap("TipPanel/NewPersonTip"));
    StepSeconds(0.35f);
    EXPECT_FALSE(card->ActiveSelf());
}
