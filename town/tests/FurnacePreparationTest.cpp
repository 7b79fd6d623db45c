/*
 * Tests the furnace's rules without any screen: choosing units, taking them out, and refining
 * three of them into one formula item. Units go into the first empty place in the order top, left,
 * right, and an item's used count must equal the number of places holding it. Refining matches the
 * chosen units against a small recipe table, takes them from the player's bag and adds the result.
 * Items are built by hand and shared between the test and the bag, so a test can still read one
 * after it has left the bag.
 */
#include "data/tests/LogicTestSupport.h"

#include "data/logic/ItemLogic.h"
#include "town/FurnacePreparation.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Config::ItemType;
using ItemPtr = std::shared_ptr<Logic::BaseItemLogic>;

// Supplies a small formula table, helpers for the bag and an empty furnace on top of the run state
// from the base class.
class FurnacePreparationTest : public RunStateTest {
protected:
    void SetUp() override
    {
        // Recipe 1 takes two herbs and one Food 1, whose entry leaves out its count and is met by
        // a single unit. Recipe 2 takes three herbs. Item 0 has no recipe: it is what comes out
        // when nothing matches.
        Asset("FormulaConfig", R"({"BaseItemList":[{"ID":0,"Name":"炉灰"},{"ID":1,"Name":"养气丹"},{"ID":2,"Name":"金刚丹"}],
            "Datas":[{"Id":1,"ResultItem":1,"NeedDatas":[{"ItemTypeData":{"Type":"MedicinalMat","Id":0},"Count":2},
                                                         {"ItemTypeData":{"Type":"Food","Id":1}}]},
                     {"Id":2,"ResultItem":2,"NeedDatas":[{"ItemTypeData":{"Type":"MedicinalMat","Id":0},"Count":3}]}]})");
    }
    // An item of the player's, appended to the bag.
    ItemPtr Give(int id, ItemType type, int count, const std::string& name)
    {
        auto item = std::make_shared<Logic::ItemLogic>();
        item->id = id;
        item->itemType = type;
        item->count = count;
        item->name = name;
        player->AddItem(item);
        return item;
    }
    // Compares pointers, so another item with the same type and id does not count as this one.
    bool Holds(const ItemPtr& item) const
    {
        return std::find(player->items.begin(), player->items.end(), item) != player->items.end();
    }
    int FormulaCount(int id) const
    {
        int n = 0;
        // Adds up counts rather than entries, so the result is the same whether equal formula
        // items are stacked or listed apart.
        for (const auto& i : player->items) n += i->ItemType() == ItemType::Formula && i->Id() == id ? i->Count() : 0;
        return n;
    }

    // googletest builds a new fixture for each test, so the places start out empty without a
    // reset.
    FurnacePreparation furnace;
};

} // namespace

TEST_F(FurnacePreparationTest, ThreeSinglesFillTopLeftRightAndRefiningTurnsThemIntoOneFormulaItem)
{
    const ItemPtr herb = Give(0, ItemType::MedicinalMat, 1, "止血草");
    const ItemPtr pill = Give(1, ItemType::MedicinalMat, 1, "清心丹");
    const ItemPtr bun = Give(0, ItemType::Food, 1, "粗面馍");
    const ItemPtr fruit = Give(1, ItemType::Food, 1, "野果");
    EXPECT_EQ(furnace.AddPreparedItem(herb), FurnacePreparation::kTop);
    EXPECT_EQ(furnace.AddPreparedItem(pill), FurnacePreparation::kLeft);
    EXPECT_EQ(furnace.AddPreparedItem(bun), FurnacePreparation::kRight);
    // A fourth unit is refused and changes nothing.
    EXPECT_TRUE(furnace.IsFull());
    // The fruit has a free unit, so the refusal comes from the full furnace and must leave its
    // used count at 0.
    EXPECT_EQ(furnace.AddPreparedItem(fruit), std::nullopt);
    EXPECT_EQ(fruit->UsedCount(), 0);
    EXPECT_EQ(furnace.PreparedItem().size(), 3u);

    const auto made = furnace.StartRefine(*player);
    ASSERT_NE(made, nullptr);
    // Herb, pill and bun fit neither recipe, so the result is the fallback, item 0.
    EXPECT_EQ(made->Name(), "炉灰");
    EXPECT_EQ(made->ItemType(), ItemType::Formula);
    EXPECT_FALSE(Holds(herb) || Holds(pill) || Holds(bun));
    EXPECT_TRUE(Holds(fruit));
    EXPECT_EQ(FormulaCount(0), 1);
    EXPECT_TRUE(furnace.PreparedItem().empty());
    EXPECT_EQ(furnace.GetEmptyFurnaceSlot(), FurnacePreparation::kTop);
}

TEST_F(FurnacePreparationTest, StackedUnitsMeetTheFormulasAndLeaveTheRestOfTheStack)
{
    // The counts follow from the units chosen: 5 herbs with 3 chosen leave 2, and 4 with 2 chosen
    // also leave 2. The item called bun here is Food 1, which recipe 1 asks for.
    const struct {
        const char* what;
        int herbs;     // the stack of herbs the player has
        int herbUnits; // of which this many are chosen
        bool withBun;  // and a single bun is chosen too
        const char* made;
        int herbsLeft; // 0: the stack is gone
    } cases[] = {
        {"a stack of 3 fills all three places", 3, 3, false, "金刚丹", 0},
        {"a stack of 5 of which 3 are chosen keeps 2", 5, 3, false, "金刚丹", 2},
        {"two of a stack and a single", 2, 2, true, "养气丹", 0},
        {"two of a stack of 4 and a single", 4, 2, true, "养气丹", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        player->ClearItem();
        // A furnace of its own for each case, so nothing chosen or made in one case reaches the
        // next.
        FurnacePreparation fresh;
        const ItemPtr herb = Give(0, ItemType::MedicinalMat, c.herbs, "止血草");
        const ItemPtr bun = Give(1, ItemType::Food, 1, "野果");
        for (int i = 0; i < c.herbUnits; ++i) {
            // The loop index doubles as the expected place, since top, left and right are 0, 1 and
            // 2. After two herbs the bun is expected at 2, the right place.
            EXPECT_EQ(fresh.AddPreparedItem(herb), i);
        }
        if (c.withBun) {
            EXPECT_EQ(fresh.AddPreparedItem(bun), c.herbUnits);
        }
        // Each chosen item is listed once, whatever its units.
        EXPECT_EQ(fresh.PreparedItem().size(), c.withBun ? 2u : 1u);
        EXPECT_EQ(herb->UsedCount(), c.herbUnits);

        const auto made = fresh.StartRefine(*player);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Name(), c.made);
        EXPECT_EQ(Holds(herb), c.herbsLeft > 0);
        // Readable even when the stack has left the bag, because the test holds the item too.
        EXPECT_EQ(herb->Count(), c.herbsLeft);
        if (c.herbsLeft > 0) {
            EXPECT_EQ(herb->UsedCount(), 0);
        }
        // The bun is in the bag in every case, but it is used up only where it was chosen.
        EXPECT_EQ(Holds(bun), !c.withBun);
    }
}

TEST_F(FurnacePreparationTest, AUnitTakenOutOfTheLeftPlaceIsRefilledThere)
{
    const ItemPtr herb = Give(0, ItemType::MedicinalMat, 3, "止血草");
    const ItemPtr bun = Give(1, ItemType::Food, 1, "野果");
    for (int i = 0; i < 3; ++i) furnace.AddPreparedItem(herb);

    // Taking out one unit frees that place alone. The herb still fills the top and right places,
    // so it stays on the list with 2 units used.
    EXPECT_EQ(furnace.TakeOutAt(FurnacePreparation::kLeft), herb);
    EXPECT_EQ(herb->UsedCount(), 2);
    EXPECT_TRUE(furnace.IsPrepared(herb.get()));
    // Taking from an empty place gives null and leaves the counts alone.
    EXPECT_EQ(furnace.TakeOutAt(FurnacePreparation::kLeft), nullptr);
    EXPECT_EQ(furnace.AddPreparedItem(bun), FurnacePreparation::kLeft);
    EXPECT_EQ(furnace.HeldAt(FurnacePreparation::kTop), herb);
    EXPECT_EQ(furnace.HeldAt(FurnacePreparation::kRight), herb);

    // The bun's last unit out: it leaves the list.
    EXPECT_EQ(furnace.TakeOutAt(FurnacePreparation::kLeft), bun);
    EXPECT_FALSE(furnace.IsPrepared(bun.get()));
    EXPECT_EQ(bun->UsedCount(), 0);
    EXPECT_EQ(furnace.ChosenCount(), 2);
}

TEST_F(FurnacePreparationTest, ASingleTakenBackLeavesItsPlaceAndTheList)
{
    const ItemPtr herb = Give(0, ItemType::MedicinalMat, 1, "止血草");
    const ItemPtr bun = Give(1, ItemType::Food, 1, "野果");
    furnace.AddPreparedItem(herb);
    furnace.AddPreparedItem(bun);
    // Removal by item reports which place was freed; a second removal finds nothing and returns no
    // place.
    EXPECT_EQ(furnace.RemovePreparedItem(herb.get()), FurnacePreparation::kTop);
    EXPECT_EQ(herb->UsedCount(), 0);
    EXPECT_FALSE(furnace.IsPrepared(herb.get()));
    EXPECT_EQ(furnace.RemovePreparedItem(herb.get()), std::nullopt);
    // The bun stays in the left place instead of moving up, so the gap is at the top.
    EXPECT_EQ(furnace.GetEmptyFurnaceSlot(), FurnacePreparation::kTop);
    // A used-up item cannot be chosen again.
    EXPECT_EQ(furnace.AddPreparedItem(bun), std::nullopt);
    EXPECT_EQ(bun->UsedCount(), 1);
}

TEST_F(FurnacePreparationTest, UsedCountsMatchThePlacesHeldOverAnyTaps)
{
    // Stacks of 1, 2 and 4 give seven units for three places, so the walk meets both used-up items
    // and a full furnace. The stack of 4 can fill the furnace alone.
    std::vector<ItemPtr> items{Give(0, ItemType::MedicinalMat, 1, "止血草"), Give(1, ItemType::MedicinalMat, 2, "清心丹"),
                               Give(0, ItemType::Food, 4, "粗面馍")};
    // The fixed seed repeats the same sequence on every run, so a failing step number can be
    // reproduced.
    std::mt19937 rng(51);
    for (int step = 0; step < 400; ++step) {
        const int choice = static_cast<int>(rng() % 3u);
        const ItemPtr& item = items[rng() % items.size()];
        if (choice == 0) {
            // The result is ignored on purpose: refused additions belong to the walk and must
            // leave the counts in step as well.
            furnace.AddPreparedItem(item);
        } else if (choice == 1) {
            furnace.TakeOutAt(static_cast<int>(rng() % 3u));
        } else if (item->Count() == 1) {
            furnace.RemovePreparedItem(item.get());
        }
        // The expected numbers are recounted from the places after each step, so a count that
        // drifts is caught at the step that caused it.
        int held = 0;
        for (int p = 0; p < FurnacePreparation::kSlotCount; ++p) held += furnace.HeldAt(p) ? 1 : 0;
        ASSERT_EQ(furnace.ChosenCount(), held) << "step " << step;
        for (const ItemPtr& i : items) {
            int places = 0;
            for (int p = 0; p < FurnacePreparation::kSlotCount; ++p) places += furnace.HeldAt(p) == i ? 1 : 0;
            ASSERT_EQ(i->UsedCount(), places) << i->Name() << " at step " << step;
            ASSERT_LE(i->UsedCount(), i->Count());
            ASSERT_EQ(furnace.IsPrepared(i.get()), places > 0);
        }
    }
}

TEST_F(FurnacePreparationTest, RefiningNeedsThreeUnitsAndGrantsTheMadeItemOnce)
{
    const ItemPtr herb = Give(0, ItemType::MedicinalMat, 5, "止血草");
    furnace.AddPreparedItem(herb);
    furnace.AddPreparedItem(herb);
    // Two units are too few: nothing is made, the stack keeps its 5 and the two chosen units stay
    // in place, so one more completes the set.
    EXPECT_EQ(furnace.StartRefine(*player), nullptr);
    EXPECT_EQ(herb->UsedCount(), 2);
    EXPECT_EQ(herb->Count(), 5);

    furnace.AddPreparedItem(herb);
    const auto made = furnace.StartRefine(*player);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(furnace.AimItem(), made);
    // Checked before TakeAimItem, which shows that the grant belongs to StartRefine.
    EXPECT_EQ(FormulaCount(2), 1);
    // Handing the made item out afterwards only clears it: the player got it when it was made.
    EXPECT_EQ(furnace.TakeAimItem(), made);
    EXPECT_EQ(furnace.TakeAimItem(), nullptr);
    EXPECT_EQ(FormulaCount(2), 1);
}

TEST_F(FurnacePreparationTest, ClosingGivesTheChosenUnitsBack)
{
    const ItemPtr herb = Give(0, ItemType::MedicinalMat, 3, "止血草");
    const ItemPtr bun = Give(1, ItemType::Food, 1, "野果");
    furnace.AddPreparedItem(herb);
    furnace.AddPreparedItem(bun);
    // This clears the used counts and the list. The places are checked after ResetSlot, so the
    // test relies on both calls.
    furnace.ResetChooseState();
    EXPECT_EQ(herb->UsedCount(), 0);
    EXPECT_EQ(bun->UsedCount(), 0);
    EXPECT_TRUE(furnace.PreparedItem().empty());
    furnace.ResetSlot();
    EXPECT_EQ(furnace.GetEmptyFurnaceSlot(), FurnacePreparation::kTop);
    // The bun is a single, so being accepted again proves that its unit really came back.
    EXPECT_EQ(furnace.AddPreparedItem(bun), FurnacePreparation::kTop);
}

TEST_F(FurnacePreparationTest, WithoutTheFallbackFormulaItemTheUnitsAreKept)
{
    // A second configuration with neither recipes nor item 0, so three herbs match nothing and
    // there is no fallback to make.
    Mgr::ResMgr bare;
    // This assertion must stay ahead of the swap below: if it failed after it, the test would
    // return with the shared instance still pointing at a destroyed local.
    ASSERT_TRUE(bare.IndexConfigAsset("FormulaConfig", R"({"BaseItemList":[{"ID":1,"Name":"养气丹"}],"Datas":[]})"));
    Mgr::ConfigDataMgr withoutAsh(bare);
    Mgr::ConfigDataMgr::SetInstance(&withoutAsh);
    const ItemPtr herb = Give(0, ItemType::MedicinalMat, 3, "止血草");
    for (int i = 0; i < 3; ++i) furnace.AddPreparedItem(herb);
    // The refining fails before anything is spent: the herbs keep their count and their places.
    EXPECT_EQ(furnace.StartRefine(*player), nullptr);
    EXPECT_EQ(herb->Count(), 3);
    EXPECT_EQ(furnace.ChosenCount(), 3);
    // The fixture's configuration is put back before the local one goes out of scope. The checks
    // since the swap are EXPECTs, so a failing one still reaches this line.
    Mgr::ConfigDataMgr::SetInstance(&config);
}

} // namespace Halvek::Testing
