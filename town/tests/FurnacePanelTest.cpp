/*
 * Drives the furnace screen by simulated clicks and checks what it shows against the player's bag.
 * A test fills an emptied bag, opens the panel, waits for it to settle, then taps grid slots,
 * places and buttons by their UI paths. The grid follows the order of the bag, so the order of the
 * Give calls decides which item a later grid index hits. The items Give returns are the ones the
 * panel works on, so their used counts can be read directly while units go in and out.
 */
#include "town/tests/FurnaceSteps.h"
#include "town/tests/TownFixture.h"

#include "town/FurnacePanel.h"
#include "town/FurnaceSlot.h"
#include "town/ItemSlot.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/PlayerLogic.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

using Config::ItemType;
using ItemPtr = std::shared_ptr<Logic::BaseItemLogic>;

// Parent path of the three places. It ends in a slash so that TapPlace can append a bare object
// name such as LeftSlot.
const std::string kPlace = std::string(kFurnacePrepare) + "FurnaceBkg/FurnaceIcon/";

class FurnacePanelTest : public TownFixture {
protected:
    void SetUp() override
    {
        // The bag is emptied after the base set-up, so that grid indices and item counts depend on
        // nothing but what the test itself gives.
        TownFixture::SetUp();
        Player().ClearItem();
    }
    // An item of the default pack given to the player, appended to the bag (or added to its stack).
    ItemPtr Give(ItemType type, int id, int count)
    {
        // An empty result counts as a failed grant. The type and id are printed because
        // table-driven tests call this many times.
        EXPECT_NE(Player().GetItemByType(type, id, count, false), "") << static_cast<int>(type) << " " << id;
        // Looked up again by id and type: when the grant joined an existing stack, this is that
        // stack, with its full count.
        return Player().GetPlayerItem(id, type);
    }
    // Returns null when the furnace does not get ready within the wait, so callers assert on the
    // result before using it.
    FurnacePanel* Open()
    {
        UI().Open<FurnacePanel>(OpenMode::Cover, {});
        return WaitForFurnace(*harness) ? OpenFurnace() : nullptr;
    }
    // True means the click landed, not that the panel accepted the unit: a tap that is refused
    // with a tip still returns true.
    bool TapGrid(int index)
    {
        const bool done = driver->Click(FurnaceGridSlot(index));
        if (!done) ADD_FAILURE() << driver->LastFailure();
        return done;
    }
    bool TapPlace(const char* name)
    {
        const bool done = driver->Click(kPlace + name);
        if (!done) ADD_FAILURE() << driver->LastFailure();
        return done;
    }
    // The names shown in the three places, "" for an empty one.
    std::vector<std::string> Places(FurnacePanel* furnace)
    {
        // The order is top, left, right, so emptying LeftSlot blanks the middle name.
        std::vector<std::string> names;
        for (int i = 0; i < FurnacePreparation::kSlotCount; ++i) {
            const FurnaceSlot* place = furnace->FurnaceSlotAt(i);
            // A place must both show its icon and hold an item to count as filled; if either is
            // missing it reads as empty.
            names.push_back(place->ShowsIcon() && place->CurLogic() != nullptr ? std::string(place->CurLogic()->Name()) : "");
        }
        return names;
    }
    std::vector<std::string> Grid(FurnacePanel* furnace)
    {
        std::vector<std::string> names;
        for (ItemSlot* slot : furnace->Slots()) {
            // Slots without an item are skipped, so the list has as many names as there are filled
            // slots.
            if (slot->CurLogic() != nullptr) names.push_back(slot->CurLogic()->Name());
        }
        return names;
    }
    // Counts marked grid slots, not chosen units: two herbs from one stack plus a fruit give 2.
    int Marked(FurnacePanel* furnace)
    {
        const auto& slots = furnace->Slots();
        return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](ItemSlot* s) { return s->IsChosen(); }));
    }
    int Held(ItemType type, int id)
    {
        // A missing item reads as 0, so a used-up stack and one that was never given look the
        // same. Choosing units does not lower this number; refining does.
        const ItemPtr item = Player().GetPlayerItem(id, type);
        return item != nullptr ? item->Count() : 0;
    }
};

} // namespace

TEST_F(FurnacePanelTest, ThreeTappedUnitsFillTheFurnaceAndStartShowsTheFormulaItem)
{
    const ItemPtr herb = Give(ItemType::MedicinalMat, 0, 2);
    Give(ItemType::Food, 1, 1);
    Give(ItemType::Food, 0, 1);
    FurnacePanel* furnace = Open();
    ASSERT_NE(furnace, nullptr);
    EXPECT_EQ(Grid(furnace), (std::vector<std::string>{"止血草", "野果", "粗面馍"}));

    // Slot 0 is the stack of two herbs, tapped twice, and slot 1 is the fruit. The bun in slot 2
    // stays untouched and must survive the refining.
    ASSERT_TRUE(ChooseFurnaceUnits(*harness, *driver, {0, 0, 1}));
    EXPECT_EQ(Places(furnace), (std::vector<std::string>{"止血草", "止血草", "野果"}));
    EXPECT_EQ(herb->UsedCount(), 2);
    EXPECT_EQ(Marked(furnace), 2);
    // The picture is taken while the three places are filled, before Start empties them, and is
    // compared only where a font is available.
    if (HasFont()) ExpectMatchesReference("FurnacePanel");

    ASSERT_TRUE(StartFurnace(*harness, *driver));
    EXPECT_EQ(driver->ReadText(kFurnaceRewardName), "养气丹");
    // The pill is in the bag while the reward card is still open.
    EXPECT_EQ(Held(ItemType::Formula, 1), 1);
    EXPECT_EQ(Held(ItemType::MedicinalMat, 0), 0);
    EXPECT_EQ(Held(ItemType::Food, 1), 0);
    EXPECT_EQ(Held(ItemType::Food, 0), 1);
    EXPECT_EQ(Places(furnace), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(Marked(furnace), 0);
    // The grid shows what is left: the bun and the new pill.
    EXPECT_EQ(Grid(furnace), (std::vector<std::string>{"粗面馍", "养气丹"}));

    // Closing the card and leaving must not grant the pill a second time, so the count is read
    // once more afterwards.
    ASSERT_TRUE(LeaveFurnace(*harness, *driver));
    EXPECT_EQ(Held(ItemType::Formula, 1), 1);
}

TEST_F(FurnacePanelTest, StacksAndSinglesRefineIntoTheirFormulas)
{
    // The taps are grid indices, and equal items share one slot: three fruits are tapped as 0, 0,
    // 0. The taps 0, 1, 0 put the fruit between the two herbs and still make formula 1, so the
    // order of the units does not matter.
    const struct {
        const char* what;
        std::vector<std::pair<ItemType, int>> bag; // one of each unless listed twice
        std::vector<int> taps;
        int formula;
    } cases[] = {
        {"a stack of three fruits", {{ItemType::Food, 1}, {ItemType::Food, 1}, {ItemType::Food, 1}}, {0, 0, 0}, 3},
        {"two herbs and a fruit", {{ItemType::MedicinalMat, 0}, {ItemType::MedicinalMat, 0}, {ItemType::Food, 1}}, {0, 1, 0}, 1},
        {"a herb, a pill and a bun",
         {{ItemType::MedicinalMat, 0}, {ItemType::MedicinalMat, 1}, {ItemType::Food, 0}},
         {0, 1, 2},
         2},
        {"two fruits and a bun", {{ItemType::Food, 1}, {ItemType::Food, 1}, {ItemType::Food, 0}}, {0, 0, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The pill made by the case before is still in the bag; left there, it would break the
        // check that one item remains.
        Player().ClearItem();
        for (const auto& [type, id] : c.bag) Give(type, id, 1);
        // No wait is needed here, because RefineAtFurnace begins by waiting for the furnace. It
        // also closes the panel at the end, so the next case opens it afresh.
        UI().Open<FurnacePanel>(OpenMode::Cover, {});
        ASSERT_TRUE(RefineAtFurnace(*harness, *driver, c.taps));
        // All three units went into the furnace.
        ASSERT_EQ(Player().items.size(), 1u);
        EXPECT_EQ(Player().items.front()->ItemType(), ItemType::Formula);
        EXPECT_EQ(Player().items.front()->Id(), c.formula);
    }
}

TEST_F(FurnacePanelTest, RefusalsAreTold)
{
    Give(ItemType::MedicinalMat, 0, 2);
    Give(ItemType::Food, 1, 1);
    Give(ItemType::Food, 0, 1);
    FurnacePanel* furnace = Open();
    ASSERT_NE(furnace, nullptr);
    ASSERT_TRUE(TapGrid(0));
    ASSERT_TRUE(TapGrid(1));
    // One herb and one fruit are in, so Start refuses with the first tip and opens no reward card.
    ASSERT_TRUE(driver->Click(std::string(kFurnacePrepare) + "Start"));
    EXPECT_FALSE(RewardCardOpen());
    // The second herb makes three units. The next tap on the same slot finds the stack used up and
    // the furnace full at once, and the tip is about the stack. The bun still has a free unit, so
    // its tap gives the tip about the limit of three.
    ASSERT_TRUE(TapGrid(0));
    ASSERT_TRUE(TapGrid(0));
    ASSERT_TRUE(TapGrid(2));
    EXPECT_EQ(town.Tips(), (std::vector<std::string>{"至少需要选择三种材料", "已没有更多的止血草了", "只能选择3种材料"}));
    EXPECT_EQ(furnace->Preparation().ChosenCount(), 3);
}

TEST_F(FurnacePanelTest, AUnitTakenOutOfTheLeftPlaceIsRefilledThereAndASecondTapTakesASingleBack)
{
    const ItemPtr herb = Give(ItemType::MedicinalMat, 0, 2);
    const ItemPtr fruit = Give(ItemType::Food, 1, 1);
    const ItemPtr bun = Give(ItemType::Food, 0, 1);
    FurnacePanel* furnace = Open();
    ASSERT_NE(furnace, nullptr);
    ASSERT_TRUE(ChooseFurnaceUnits(*harness, *driver, {0, 0, 1}));

    ASSERT_TRUE(TapPlace("LeftSlot"));
    EXPECT_EQ(Places(furnace), (std::vector<std::string>{"止血草", "", "野果"}));
    EXPECT_EQ(herb->UsedCount(), 1);
    // One herb is still in the top place, so the slot keeps its mark.
    EXPECT_TRUE(furnace->Slots()[0]->IsChosen());
    // The left place is the one gap, so the bun goes there and the other two units do not move.
    ASSERT_TRUE(TapGrid(2));
    EXPECT_EQ(Places(furnace), (std::vector<std::string>{"止血草", "粗面馍", "野果"}));

    // The fruit is a single: a second tap on its grid slot takes it back.
    ASSERT_TRUE(TapGrid(1));
    EXPECT_EQ(Places(furnace), (std::vector<std::string>{"止血草", "粗面馍", ""}));
    EXPECT_EQ(fruit->UsedCount(), 0);
    EXPECT_FALSE(furnace->Slots()[1]->IsChosen());

    // The last herb out through the top place unmarks its grid slot; an empty place shows the materials.
    ASSERT_TRUE(TapPlace("TopSlot"));
    EXPECT_FALSE(furnace->Slots()[0]->IsChosen());
    EXPECT_EQ(herb->UsedCount(), 0);
    EXPECT_EQ(bun->UsedCount(), 1);
    EXPECT_EQ(furnace->Preparation().ChosenCount(), 1);
    // Going to the blueprint tab first gives the tap on the empty top place a visible effect; from
    // the materials tab the last check would prove nothing.
    ASSERT_TRUE(driver->Click(std::string(kFurnacePrepare) + "BlueprintPart"));
    EXPECT_EQ(furnace->CurPartType(), FurnacePartType::Blueprint);
    ASSERT_TRUE(TapPlace("TopSlot"));
    EXPECT_EQ(furnace->CurPartType(), FurnacePartType::Material);
}

TEST_F(FurnacePanelTest, ClosingAndOpeningAgainGivesEveryUnitBack)
{
    const ItemPtr herb = Give(ItemType::MedicinalMat, 0, 2);
    const ItemPtr fruit = Give(ItemType::Food, 1, 1);
    FurnacePanel* furnace = Open();
    ASSERT_NE(furnace, nullptr);
    ASSERT_TRUE(ChooseFurnaceUnits(*harness, *driver, {0, 1}));
    // No reward card is open here, so this goes straight to the return button with two units still
    // chosen.
    ASSERT_TRUE(LeaveFurnace(*harness, *driver));
    EXPECT_EQ(herb->UsedCount(), 0);
    EXPECT_EQ(fruit->UsedCount(), 0);

    // The panel is fetched again, because the earlier pointer belongs to the visit that was
    // closed.
    furnace = Open();
    ASSERT_NE(furnace, nullptr);
    EXPECT_EQ(Places(furnace), (std::vector<std::string>{"", "", ""}));
    for (int i = 0; i < FurnacePreparation::kSlotCount; ++i)
        EXPECT_TRUE(furnace->FurnaceSlotAt(i)->GetGameObject()->Find("AddIcon")->ActiveSelf());
    EXPECT_EQ(Marked(furnace), 0);
    EXPECT_TRUE(furnace->Preparation().PreparedItem().empty());
    // Both units can be chosen again.
    ASSERT_TRUE(ChooseFurnaceUnits(*harness, *driver, {0, 0, 1}));
    EXPECT_EQ(Places(furnace), (std::vector<std::string>{"止血草", "止血草", "野果"}));
}

TEST_F(FurnacePanelTest, TheGridShowsTheFirstEightOfATabAndABlueprintChangesNothing)
{
    const ItemPtr blueprint = Give(ItemType::Blueprint, 0, 1);
    Give(ItemType::Food, 1, 3);
    // With the fruits this makes nine materials, one more than the grid shows, so the second Pray
    // item is cut off. The blueprint comes first in the bag and yet takes none of the eight slots.
    const std::vector<std::pair<ItemType, int>> more{
        {ItemType::Food, 0},         {ItemType::Food, 2},         {ItemType::Food, 3}, {ItemType::MedicinalMat, 0},
        {ItemType::MedicinalMat, 1}, {ItemType::MedicinalMat, 2}, {ItemType::Pray, 0}, {ItemType::Pray, 1}};
    for (const auto& [type, id] : more) Give(type, id, 1);
    FurnacePanel* furnace = Open();
    ASSERT_NE(furnace, nullptr);
    EXPECT_EQ(Grid(furnace),
              (std::vector<std::string>{"野果", "粗面馍", "素斋", "仙桃", "止血草", "清心丹", "九转还魂丹", "香烛"}));

    ASSERT_TRUE(driver->Click(std::string(kFurnacePrepare) + "BlueprintPart"));
    EXPECT_EQ(Grid(furnace), (std::vector<std::string>{"丹方残页"}));
    // The tap puts the blueprint in its own slot and takes up none of the three places.
    ASSERT_TRUE(TapGrid(0));
    EXPECT_EQ(furnace->BlueprintItem(), blueprint);
    EXPECT_EQ(furnace->Preparation().ChosenCount(), 0);

    // Grid indices refer to the tab on show, so the materials must be back before slot 0 means the
    // fruits again.
    ASSERT_TRUE(driver->Click(std::string(kFurnacePrepare) + "MatPart"));
    ASSERT_TRUE(ChooseFurnaceUnits(*harness, *driver, {0, 0, 0}));
    ASSERT_TRUE(StartFurnace(*harness, *driver));
    // Three fruits make the pill of their own recipe, blueprint or not; the blueprint slot is empty
    // afterwards and the blueprint stays in the bag.
    EXPECT_EQ(driver->ReadText(kFurnaceRewardName), "回神丹");
    EXPECT_EQ(furnace->BlueprintItem(), nullptr);
    EXPECT_FALSE(furnace->SceneObject()->Find("PreparePanel/FurnaceBkg/FurnaceIcon/BlueprintSlot/BlueprintIcon")->ActiveSelf());
    EXPECT_EQ(Held(ItemType::Blueprint, 0), 1);
}

TEST_F(FurnacePanelTest, TheRefinedItemIsGrantedOnce)
{
    Give(ItemType::Food, 1, 3);
    FurnacePanel* furnace = Open();
    ASSERT_NE(furnace, nullptr);
    ASSERT_TRUE(ChooseFurnaceUnits(*harness, *driver, {0, 0, 0}));
    ASSERT_TRUE(StartFurnace(*harness, *driver));
    EXPECT_EQ(Held(ItemType::Formula, 3), 1);
    // The message is sent twice by hand after the grant; neither the bag nor the tip may show the
    // pill a second time.
    UI().SendUIMessage(FurnacePanel::kGetRefineItemKey, {});
    UI().SendUIMessage(FurnacePanel::kGetRefineItemKey, {});
    EXPECT_EQ(Held(ItemType::Formula, 3), 1);
    const std::vector<std::string> tips = town.Tips();
    EXPECT_EQ(std::count(tips.begin(), tips.end(), "获得<回神丹>"), 1);
}

} // namespace Halvek::Testing
