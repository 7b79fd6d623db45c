/*
 * Opens the reward panel with an item and checks its labels, icon and closing button, then checks
 * the reward icons that the tip panel lists for a mission message. Widgets are read straight after
 * opening, while icons and animations need stepped frames first. Image comparisons come last in
 * their tests and depend on a CJK font being available.
 */
#include "PanelFixture.h"

#include "data/logic/ItemLogic.h"
#include "data/ui/TipParas.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/MissionTipUIGroup.h"
#include "events/ui/RewardInfo.h"
#include "events/ui/RewardPanel.h"
#include "events/ui/TipPanel.h"

#include <memory>
#include <string>

using namespace Halvek;

namespace {

// The return type is the base pointer, so OpenPanel is handed a shared_ptr to BaseItemLogic and
// not to the derived ItemLogic.
std::shared_ptr<Logic::BaseItemLogic> Pill()
{
    auto item = std::make_shared<Logic::ItemLogic>();
    item->name = "九转还魂丹";
    item->description = "以九种灵草炼成，服之可回复大量体力。";
    item->icon = "TipItemIcon";
    return item;
}

using RewardPanelTest = Testing::PanelFixture;

} // namespace

TEST_F(RewardPanelTest, ShowsTheItemWithAnEmptyEffectBoxAndClosesOnReturn)
{
    RewardPanel* panel = OpenPanel<RewardPanel>(Pill());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->BindingSucceeded());
    EXPECT_EQ(panel->m_ItemNameRichLabel->GetText(), "九转还魂丹");
    EXPECT_EQ(panel->m_ItemDescRichLabel->GetText(), "以九种灵草炼成，服之可回复大量体力。");
    EXPECT_EQ(panel->m_IconImage->SpriteName(), "TipItemIcon");
    EXPECT_EQ(panel->m_EffectDescRichLabel->GetText(), ""); // an item without a record has no effect text

    EXPECT_TRUE(Tap("RewardPanel/Rim/Return"));
    Step();
    EXPECT_EQ(UI().Get<RewardPanel>(), nullptr);

    // Another payload leaves the card as the last item left it.
    panel = OpenPanel<RewardPanel>(std::string("不是物品"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_ItemNameRichLabel->GetText(), "九转还魂丹");
}

TEST_F(RewardPanelTest, RewardIconsShowTheirCountAndTheMoneyIconOnlyForMoney)
{
    TipPanel* tips = OpenPanel<TipPanel>();
    ASSERT_NE(tips, nullptr);
    const std::string templateIcon = "TipItemIcon";
    UI().SendUIMessage("MissionTipShowTip",
                       UI::MissionTipPara().SetRewardPara({
                           UI::RewardPara()
                               .SetRewardType(Config::RewardType::Consumables)
                               .SetConsumablesType(Logic::ConsumablesType::Money)
                               .SetCount(30),
                           UI::RewardPara()
                               .SetRewardType(Config::RewardType::Consumables)
                               .SetConsumablesType(Logic::ConsumablesType::WishPower)
                               .SetCount(5),
                           UI::RewardPara().SetRewardType(Config::RewardType::Item).SetIcon("icon_Luck").SetCount(1),
                       }));
    TipPanelNS::MissionTipUIGroup* card = tips->m_MissionTipUIGroup;
    // The icons arrive some frames after the message, so the test steps until three are listed,
    // with a limit of 30. It must be an ASSERT because the lines below index entries 0 to 2.
    ASSERT_TRUE(harness->StepUntil([&] { return card->RewardInfos().size() == 3; }, 30, "the rewards"));
    const auto& infos = card->RewardInfos();
    EXPECT_EQ(infos[0]->TxtCount()->GetText(), "30");
    EXPECT_EQ(infos[0]->ImgIcon()->SpriteName(), "icon_Money");
    EXPECT_EQ(infos[1]->TxtCount()->GetText(), "5");
    // Neither consumable was given an icon: money gets its own sprite, while WishPower keeps the
    // one from the template. The third reward, an Item, uses the icon it was sent with.
    EXPECT_EQ(infos[1]->ImgIcon()->SpriteName(), templateIcon);
    EXPECT_EQ(infos[2]->ImgIcon()->SpriteName(), "icon_Luck");
    EXPECT_LT(infos[0]->Transform()->LocalScale().x, 1.f); // still growing from the template's scale
    // After 0.45 s the growth has ended at exactly 1, which also leaves the icons at rest for the
    // image comparison.
    StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(infos[0]->Transform()->LocalScale().x, 1.f);

    // Returning here, not skipping, keeps the result of the checks above on a machine without the
    // font.
    if (!HasFont()) return;
    ExpectMatchesReference("MissionTip");
}

TEST_F(RewardPanelTest, LooksLikeTheReference)
{
    if (!HasFont()) GTEST_SKIP() << "no CJK font";
    ASSERT_NE(OpenPanel<RewardPanel>(Pill()), nullptr);
    Step(2);
    ExpectMatchesReference("RewardPanel");
}
