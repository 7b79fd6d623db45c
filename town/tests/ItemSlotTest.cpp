/*
 * Checks what an item slot draws, when its chosen mark changes and what a tap does for each type
 * of slot. Tap invokes the button's click directly, so no layout or pointer position is involved.
 * The outcome is read from the forms and messages that town records, or from receivers the test
 * registers in the furnace's place. A slot needs an item from RefreshInfo before a tap has any
 * effect.
 */
#include "town/tests/TownFixture.h"

#include "events/ui/RewardPanel.h"
#include "town/ItemSlot.h"

#include "data/config/ItemRecords.h"
#include "data/logic/BaseItemLogic.h"
#include "data/logic/PlayerLogic.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/ui/MessageReceiver.h"

#include <any>
#include <memory>
#include <string>

namespace Halvek::Testing {

namespace {

using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

class ItemSlotTest : public TownFixture {
protected:
    // A tap on the slot's own button, as the pointer dispatch delivers it.
    static void Tap(ItemSlot* slot) { slot->GetGameObject()->GetComponent<Engine::Button>()->OnClick().Invoke(); }
    static bool TipShown(ItemSlot* slot) { return slot->GetGameObject()->Find("ChosenTip")->ActiveSelf(); }
    // Gives null for a payload of another type, so the caller's check fails instead of an
    // exception ending the test.
    ItemSlot* SlotPayload(const std::any& p) const
    {
        const auto* slot = std::any_cast<ItemSlot*>(&p);
        return slot != nullptr ? *slot : nullptr;
    }
};

TEST_F(ItemSlotTest, TheRedrawShowsTheIconWithAnItemAndTheCountOnlyAboveOne)
{
    struct Case {
        const char* name;
        int count; // 0: no item
        bool icon;
        std::string countText;
    };
    const Case cases[] = {
        {"empty", 0, false, ""}, {"single", 1, true, ""}, {"stack of 3", 3, true, "3"}, {"stack of 12", 12, true, "12"}};
    for (const char* address : {"BagItemSlot", "ItemSlot"}) {
        ItemSlot* slot = MakeSlot(address, SlotType::BagSlot);
        ASSERT_NE(slot, nullptr) << address;
        EXPECT_NE(slot->GetGameObject()->Name().find("ItemSlot"), std::string::npos) << address;
        // One slot goes through the cases in turn, so each redraw also has to replace what the
        // case before it left behind.
        for (const Case& c : cases) {
            slot->RefreshInfo(c.count > 0 ? Item(1, "灵芝", c.count) : nullptr);
            EXPECT_EQ(slot->ShowsIcon(), c.icon) << address << ": " << c.name;
            EXPECT_EQ(slot->CountText(), c.countText) << address << ": " << c.name;
        }
    }

    // The slot keeps the very item of the list: a count changed elsewhere shows at the next redraw.
    ItemSlot* slot = MakeSlot("BagItemSlot", SlotType::BagSlot);
    auto item = Item(2, "山参", 1);
    slot->RefreshInfo(item);
    item->count = 4;
    // The count is already 4, but the text still belongs to the draw made at 1. RefreshInfo
    // without an argument then redraws the item already held.
    EXPECT_EQ(slot->CountText(), "");
    slot->RefreshInfo();
    EXPECT_EQ(slot->CountText(), "4");
}

TEST_F(ItemSlotTest, AnItemReadBackFromASaveShowsItsRecordsIcon)
{
    ItemSlot* slot = MakeSlot("BagItemSlot", SlotType::BagSlot);
    auto* image = slot->GetGameObject()->Find("Icon")->GetComponent<Engine::Image>();
    Player().GetItemByType(Config::ItemType::Pray, 0, 1, false);
    auto fresh = Player().GetPlayerItem(0, Config::ItemType::Pray);
    ASSERT_NE(fresh, nullptr);
    ASSERT_FALSE(fresh->icon.empty());
    const std::string picture = fresh->icon;

    // A copy, so that clearing the icon leaves the player's own item as it was.
    auto loaded = std::make_shared<Logic::BaseItemLogic>(*fresh);
    loaded->icon.clear(); // as the save gives it back
    slot->RefreshInfo(loaded);
    EXPECT_EQ(image->SpriteName(), picture);
    // So does the reward card, which draws it through the item itself.
    RewardPanel* card = OpenPanel<RewardPanel>(std::shared_ptr<Logic::BaseItemLogic>(loaded));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->m_IconImage->SpriteName(), picture);

    auto other = Item(999, "无图之物"); // no record: the template's picture stays
    // Puts a known picture in place first; otherwise the one drawn for the item before would still
    // be there and the check could not tell what was kept.
    image->SetSprite("TipItemIcon");
    slot->RefreshInfo(other);
    EXPECT_EQ(image->SpriteName(), "TipItemIcon");
}

TEST_F(ItemSlotTest, TheChosenMarkFollowsOnlyChangesAndTheResetUnmarks)
{
    ItemSlot* slot = MakeSlot("BagItemSlot", SlotType::BagSlot);
    EXPECT_FALSE(slot->IsChosen());
    EXPECT_FALSE(TipShown(slot));
    slot->ChangeChooseState(true);
    EXPECT_TRUE(slot->IsChosen());
    EXPECT_TRUE(TipShown(slot));
    // A mark hidden by someone else stays hidden when the state does not change.
    slot->GetGameObject()->Find("ChosenTip")->SetActive(false);
    // The state is already true, so the call changes nothing and the mark is not switched on
    // again.
    slot->ChangeChooseState(true);
    EXPECT_FALSE(TipShown(slot));
    slot->ResetSlotState();
    EXPECT_FALSE(slot->IsChosen());
    EXPECT_FALSE(TipShown(slot));
}

TEST_F(ItemSlotTest, ATapOnAnEmptySlotDoesNothingAndABagSlotOpensTheDetailWithItself)
{
    ItemSlot* slot = MakeSlot("BagItemSlot", SlotType::BagSlot);
    Tap(slot);
    EXPECT_TRUE(town.opened.empty());
    EXPECT_TRUE(town.sent.empty());
    EXPECT_FALSE(slot->IsChosen());

    slot->RefreshInfo(Item(1, "灵芝"));
    Tap(slot);
    EXPECT_TRUE(slot->IsChosen());
    ASSERT_EQ(town.OpenCount("ItemInfo"), 1);
    EXPECT_EQ(SlotPayload(town.opened.back().second), slot);

    // A second init (a pooled slot taken again) keeps one hook.
    slot->Init(SlotType::BagSlot);
    Tap(slot);
    // One hook gives 1 + 1 = 2 openings; a second hook would have made it 3.
    EXPECT_EQ(town.OpenCount("ItemInfo"), 2);
}

TEST_F(ItemSlotTest, AFurnaceSlotAddsAUnitPerTapUntilNoneIsLeftAndTakesBackASingleChosenItem)
{
    // The furnace's side, as its panel answers: the unit is marked used and the slot chosen.
    int added = 0, removed = 0;
    UI().RegisterUIMessageReceiver(ItemSlot::kFurnaceAddKey, MessageReceiver::Of(this, "add", [&](const std::any& p) {
                                       ItemSlot* s = SlotPayload(p);
                                       ASSERT_NE(s, nullptr);
                                       s->CurLogic()->SetUsedCount(s->CurLogic()->UsedCount() + 1);
                                       s->ChangeChooseState(true);
                                       ++added;
                                   }));
    // This receiver only counts. The cleared mark and the used count of 0 checked at the end
    // therefore come from the slot itself.
    UI().RegisterUIMessageReceiver(ItemSlot::kFurnaceRemoveKey, MessageReceiver::Of(this, "remove", [&](const std::any& p) {
                                       EXPECT_NE(SlotPayload(p), nullptr);
                                       ++removed;
                                   }));

    ItemSlot* stack = MakeSlot("ItemSlot", SlotType::PrePare);
    // With two units, the first tap uses one and the second the other. The third finds none left
    // and brings the tip, with neither an add nor a remove.
    stack->RefreshInfo(Item(7, "何首乌", 2));
    Tap(stack);
    Tap(stack);
    EXPECT_EQ(added, 2);
    EXPECT_EQ(stack->CurLogic()->UsedCount(), 2);
    Tap(stack);
    EXPECT_EQ(added, 2);
    EXPECT_EQ(removed, 0);
    ASSERT_EQ(town.Tips().size(), 1u);
    EXPECT_EQ(town.Tips().back(), "已没有更多的何首乌了");

    ItemSlot* single = MakeSlot("ItemSlot", SlotType::PrePare);
    // With a single unit, the second tap takes it back instead of asking for more: used goes from
    // 0 to 1 and back to 0.
    single->RefreshInfo(Item(8, "灵芝", 1));
    Tap(single);
    // The counter runs on from the stack above: 2 + 1 = 3.
    EXPECT_EQ(added, 3);
    EXPECT_TRUE(single->IsChosen());
    Tap(single);
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(single->IsChosen());
    EXPECT_EQ(single->CurLogic()->UsedCount(), 0);
    // Still the one tip from the stack, so taking an item back is silent.
    EXPECT_EQ(town.Tips().size(), 1u);
}

TEST_F(ItemSlotTest, AShopSlotAddsThenRemovesItsItemAndAFolkHouseSlotOffersItself)
{
    ItemSlot* sale = MakeSlot("ItemSlot", SlotType::OnSale);
    // The count of 2 matters: unlike the furnace slot, a chosen sale slot removes its item at the
    // second tap even when it is a stack.
    auto item = Item(3, "香烛", 2);
    sale->RefreshInfo(item);
    Tap(sale);
    EXPECT_TRUE(sale->IsChosen());
    Tap(sale);
    EXPECT_FALSE(sale->IsChosen());
    const auto adds = town.Payloads(ItemSlot::kShopAddKey);
    const auto removes = town.Payloads(ItemSlot::kShopRemoveKey);
    ASSERT_EQ(adds.size(), 1u);
    ASSERT_EQ(removes.size(), 1u);
    // Compares the pointers, so the message must carry the same object and not an equal copy.
    EXPECT_EQ(std::any_cast<std::shared_ptr<Logic::BaseItemLogic>>(adds[0]), item);
    EXPECT_EQ(std::any_cast<std::shared_ptr<Logic::BaseItemLogic>>(removes[0]), item);

    ItemSlot* folk = MakeSlot("ItemSlot", SlotType::FolkHouse);
    folk->RefreshInfo(Item(4, "斋饭"));
    Tap(folk);
    const auto chosen = town.Payloads(ItemSlot::kFolkChooseKey);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(SlotPayload(chosen[0]), folk);
    // The tap only sends the slot along; it does not mark it as chosen.
    EXPECT_FALSE(folk->IsChosen());
}

} // namespace

} // namespace Halvek::Testing
