// The bag in a life from the title: an item used from the bag of the travel screen while walking, and a
// wish-power item used from the bag of the fight screen while the fight runs; the item list, the effects
// and the saves follow.

#include "LifeFixtures.h"

#include "challenges/FightRules.h"
#include "data/config/ItemRecords.h"
#include "data/logic/BaseItemLogic.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Image.h"
#include "journey/TravelPanel.h"
#include "town/BagPanel.h"
#include "town/ItemInfo.h"

#include <memory>
#include <string>

using namespace Halvek;
using namespace Halvek::Testing;
using namespace Halvek::Testing::Lives;

namespace {

using Config::ItemType;

const std::string kBag = kRoot + "BagPanel/";
const std::string kSlots = kBag + "Rim/ItemSV/Viewport/SlotGroup/";
const std::string kInfo = kRoot + "ItemInfo/";

class BagLife : public FightLife {
protected:
    Logic::PlayerLogic& Player() { return *Mgr::GameMgr::Instance().Player(); }
    static int CountOf(const Logic::PlayerLogic& player, int id, ItemType type)
    {
        const auto item = player.GetPlayerItem(id, type);
        return item != nullptr ? item->Count() : 0;
    }
    // Waits for the bag's grid, taps slot i, waits for the detail and taps its use button; the bag closes.
    void UseFromBag(int slot, const std::string& shot)
    {
        ASSERT_TRUE(harness->StepUntil(
            [this] {
            BagPanel* bag = UI().Get<BagPanel>();
            return bag != nullptr && bag->SlotsReady();
            },
            120, "the bag"));
        harness->StepSeconds(BagPanel::kSlideDura + 0.05f);
        driver->Screenshot(Artifact(shot + ".png"));
        ASSERT_TRUE(driver->Click(kSlots + BagPanel::kSlotTemplate + std::to_string(slot))) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<ItemInfo>() != nullptr; }, 60, "the item detail"));
        harness->StepSeconds(ItemInfo::kShowScaleDura + 0.05f);
        driver->Screenshot(Artifact(shot + "-detail.png"));
        ASSERT_TRUE(driver->Click(kInfo + "Use")) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<BagPanel>() == nullptr && UI().Get<ItemInfo>() == nullptr; }, 60,
                                       "the bag to close"));
    }
};

} // namespace

TEST_F(BagLife, AnItemIsUsedFromTheBagWhileWalkingAndAWishPowerItemInTheRunningFight)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;

    // What the road might have given: two sticks of incense (luck +1 each) and a golden bell.
    Player().items.clear();
    Player().GetItemByType(ItemType::Pray, 0, 2, false);
    Player().GetItemByType(ItemType::Babel, 1, 1, false);
    ASSERT_EQ(Player().items.size(), 2u);
    ASSERT_TRUE(PlayOn([this] { return Journey() != nullptr && Journey()->IsTravel(); }, 300)) << "never walking";

    // Walking: the travel screen's bag, the incense.
    const int luck = Player().GetAttr(Logic::AttrType::Luck);
    driver->Press(Engine::KeyCode::F6);
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<TravelPanel>() != nullptr && !UI().Get<TransitionPanel>(); }, 300,
                                   "the travel screen"));
    harness->StepSeconds(TravelPanel::kGateSlide + 0.1f);
    ASSERT_TRUE(driver->Click(kRoot + "TravelPanel/Bag")) << driver->LastFailure();
    UseFromBag(0, "bag-walking");
    if (HasFatalFailure()) return;
    EXPECT_EQ(Player().GetAttr(Logic::AttrType::Luck), luck + 1);
    EXPECT_EQ(CountOf(Player(), 0, ItemType::Pray), 1);
    EXPECT_EQ(CountOf(Player(), 1, ItemType::Babel), 1) << "a wish-power item outside a fight stays";

    // The snake's fight, from a saved life on its start: the bell from the fight screen's bag.
    ResumeInside("evt-0_2-main");
    if (HasFatalFailure()) return;
    EXPECT_EQ(CountOf(Player(), 0, ItemType::Pray), 1) << "the walking use was saved";
    ASSERT_EQ(Node(), "start");
    ASSERT_TRUE(driver->Click(kNewestCard)) << driver->LastFailure();
    ASSERT_TRUE(
        harness->StepUntil([this] { return driver->CenterOf(kFight + "Rim/ChoosePanel/Elixir").has_value(); }, 300, "the fight"));
    Fight::FightField::BabelItemEffects().clear();
    ASSERT_TRUE(driver->Click(kFight + "Rim/ChoosePanel/Elixir")) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<BagPanel>() != nullptr; }, 60, "the bag"));
    EXPECT_EQ(UI().Get<BagPanel>()->CurBagUseScope(), BagUseScope::InBattle);
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<BagPanel>()->SlotsReady(); }, 120, "the slots"));
    // The items came back from the save without their pictures: the records' stand in.
    const auto* icon = UI().Get<BagPanel>()->Slots()[0]->GetGameObject()->Find("Icon")->GetComponent<Engine::Image>();
    EXPECT_EQ(icon->SpriteName(), "Sprites/Item_香烛");
    UseFromBag(1, "bag-fight");
    if (HasFatalFailure()) return;
    EXPECT_EQ(CountOf(Player(), 1, ItemType::Babel), 0);
    EXPECT_EQ(Fight::FightField::BabelItemEffects().count(Config::BabelEffectType::ImmuneEnemyAttack), 1u)
        << "the bell wards the running fight";
    EXPECT_FALSE(FightPanel::CanUseBabelItem);

    ASSERT_TRUE(
        harness->StepUntil([this] { return driver->CenterOf(kFight + "EndTipPart").has_value(); }, 60 * 120, "the result tip"));
    harness->StepSeconds(0.5f);
    ASSERT_TRUE(driver->Click(kFight + "EndTipPart")) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<FightPanel>() == nullptr; }, 120, "the fight to close"));
    harness->StepSeconds(1.f);

    const std::shared_ptr<Logic::PlayerLogic> saved = SavedLife();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->items.size(), 1u);
    EXPECT_EQ(CountOf(*saved, 0, ItemType::Pray), 1);
    EXPECT_EQ(CountOf(*saved, 1, ItemType::Babel), 0);
}
