/*
 * Drives the workshop screen by clicks on its buttons, slots and list entries, and checks both
 * what it shows and the counts kept behind it. The fixture empties the bag and fixes the random
 * draws, so two refined herbs make the same item in each run. A test gives items, opens the panel
 * and taps; each tap waits until the panel is idle before the checks read it. What the panel sends
 * out is read from the town's record: tips, the made item after a success, and a continue message
 * with branch 0 for success or 1 for a close.
 */
#include "town/tests/TownFixture.h"
#include "town/tests/WorkshopSteps.h"

#include "town/WorkshopMat.h"
#include "town/WorkshopPanel.h"
#include "town/WorkshopSlot.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/RandomSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

using Config::ItemType;
using Config::WorkshopLv;
using ItemPtr = std::shared_ptr<Logic::BaseItemLogic>;

// Every weighted roll lands on the first quality, every uniform pick on the first candidate.
class FirstDraws : public Mgr::RandomSource {
public:
    int Range(int minInclusive, int) override { return minInclusive; }
    float Range(float minInclusive, float) override { return minInclusive; }
};

// The default pack: two slots at the plain level, three at the middle one; 草鞋 (ID 0) needs two units of
// 止血草 (herb 0).
class WorkshopPanelTest : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        Player().ClearItem();
        Player().WorkshopLv = WorkshopLv::Normal;
        // Both hooks must point at the fixed draws before a test refines; otherwise the quality
        // and the recipe could differ from run to run.
        Mgr::GameRandom::SetEngine(&draws);
        Mgr::GameRandom::SetShared(&draws);
    }
    void TearDown() override
    {
        // The draws are a member of this fixture, so the hooks are cleared before it is destroyed
        // and do not reach into the next test.
        Mgr::GameRandom::SetEngine(nullptr);
        Mgr::GameRandom::SetShared(nullptr);
        TownFixture::TearDown();
    }
    // Returns the player's own stack, so a test can watch its counts change while the panel works.
    // An empty string from the bag counts as a failure to add, but the test goes on and the lookup
    // may then yield null.
    ItemPtr Give(ItemType type, int id, int count)
    {
        EXPECT_NE(Player().GetItemByType(type, id, count, false), "") << static_cast<int>(type) << " " << id;
        return Player().GetPlayerItem(id, type);
    }
    // The payload names the needed item by its ID. Null means the panel did not become ready in
    // time, which is why callers assert on the result before using it.
    WorkshopPanel* Open(std::any payload = 0)
    {
        UI().Open<WorkshopPanel>(OpenMode::Cover, std::move(payload));
        return WaitForWorkshop(*harness) ? OpenWorkshop() : nullptr;
    }
    // Waits for an open, idle workshop after the click, so it does not suit a tap that ends the
    // screen: the wait would run out. Closing and a successful refining have their own helpers.
    bool Tap(const std::string& path) { return TapWorkshop(*harness, *driver, path); }
    // True means the entry was clicked and the panel settled, not that a slot took the unit; the
    // slots have to be checked for that.
    bool Choose(ItemType type, int id) { return ChooseWorkshopUnit(*harness, *driver, type, id); }
    // The names shown in the slots, "" for an empty one.
    static std::vector<std::string> SlotNames(const WorkshopPanel* workshop)
    {
        std::vector<std::string> names;
        // A slot counts as filled when it shows its icon and also holds an item; either one alone
        // gives "".
        for (const WorkshopSlot* slot : workshop->Slots())
            names.push_back(slot->ShowsIcon() && slot->CurLogic() != nullptr ? std::string(slot->CurLogic()->Name()) : "");
        return names;
    }
    // "name count" of each entry, in list order.
    static std::vector<std::string> Entries(const WorkshopPanel* workshop)
    {
        std::vector<std::string> entries;
        for (const WorkshopMat* mat : workshop->Mats())
            entries.push_back(std::string(mat->CurLogic()->Name()) + " " + mat->InfoText());
        return entries;
    }
    std::vector<int> Results() const
    {
        std::vector<int> results;
        // The pointer form of any_cast yields null for another type, so payloads that are not int
        // are skipped instead of throwing.
        for (const std::any& p : town.Payloads(WorkshopPanel::kContinueKey))
            if (const int* i = std::any_cast<int>(&p)) results.push_back(*i);
        return results;
    }
    bool Tipped(const std::string& tip) const
    {
        const auto tips = town.Tips();
        // Searches the whole list for an exact match, so it tells neither when a tip came nor how
        // often.
        return std::find(tips.begin(), tips.end(), tip) != tips.end();
    }

    FirstDraws draws;
};

} // namespace

TEST_F(WorkshopPanelTest, SlotsFollowTheLevelAndAFullWorkshopRefusesAnotherUnit)
{
    // Three units for two slots: one herb is left over in the list, so there is still an entry to
    // tap once the slots are full.
    Give(ItemType::MedicinalMat, 0, 2);
    Give(ItemType::Food, 0, 1);
    WorkshopPanel* workshop = Open();
    ASSERT_NE(workshop, nullptr);
    EXPECT_EQ(workshop->Slots().size(), 2u);
    ASSERT_TRUE(Choose(ItemType::MedicinalMat, 0));
    ASSERT_TRUE(Choose(ItemType::Food, 0));
    EXPECT_EQ(SlotNames(workshop), (std::vector<std::string>{"止血草", "粗面馍"}));
    ASSERT_TRUE(Tap(WorkshopMatPath(ItemType::MedicinalMat, 0)));
    EXPECT_TRUE(Tipped(WorkshopPanel::kFullTip));
    EXPECT_EQ(Player().GetPlayerItem(0, ItemType::MedicinalMat)->UsedCount(), 1) << "the refused unit stays free";

    // The next level has one slot more; what is chosen stays where it is.
    ASSERT_TRUE(Tap(std::string(kWorkshop) + "Upgrade"));
    EXPECT_EQ(Player().WorkshopLv, WorkshopLv::Middle);
    EXPECT_EQ(SlotNames(workshop), (std::vector<std::string>{"止血草", "粗面馍", ""}));
    ASSERT_TRUE(Choose(ItemType::MedicinalMat, 0));
    EXPECT_EQ(SlotNames(workshop), (std::vector<std::string>{"止血草", "粗面馍", "止血草"}));

    // The first tap goes from the middle level to the high one; the second finds no level above
    // and brings the tip.
    ASSERT_TRUE(Tap(std::string(kWorkshop) + "Upgrade"));
    ASSERT_TRUE(Tap(std::string(kWorkshop) + "Upgrade"));
    EXPECT_EQ(Player().WorkshopLv, WorkshopLv::High);
    EXPECT_TRUE(Tipped("工坊已达最高等级，无法升级"));
}

TEST_F(WorkshopPanelTest, AStackChosenWholeLeavesTheListAndComesBackAtItsEnd)
{
    Give(ItemType::MedicinalMat, 0, 2);
    Give(ItemType::Food, 0, 1);
    WorkshopPanel* workshop = Open();
    ASSERT_NE(workshop, nullptr);
    EXPECT_EQ(Entries(workshop), (std::vector<std::string>{"止血草 2", "粗面馍 1"}));
    ASSERT_TRUE(Choose(ItemType::MedicinalMat, 0));
    EXPECT_EQ(Entries(workshop), (std::vector<std::string>{"止血草 1", "粗面馍 1"}));
    ASSERT_TRUE(Choose(ItemType::MedicinalMat, 0));
    EXPECT_EQ(SlotNames(workshop), (std::vector<std::string>{"止血草", "止血草"}));
    EXPECT_EQ(Entries(workshop), (std::vector<std::string>{"粗面馍 1"}));
    // The list holds one element per chosen unit, not per stack: two herbs of one stack make two
    // elements.
    EXPECT_EQ(workshop->Rules().PreparedItems().size(), 2u);

    // Taking back the unit in slot 0 leaves a gap there; the herb in slot 1 does not move up.
    ASSERT_TRUE(Tap(WorkshopSlotPath(0)));
    EXPECT_EQ(SlotNames(workshop), (std::vector<std::string>{"", "止血草"}));
    EXPECT_EQ(Entries(workshop), (std::vector<std::string>{"粗面馍 1", "止血草 1"}));
    EXPECT_EQ(workshop->Rules().PreparedItems().size(), 1u);
    // An empty slot only stays empty.
    ASSERT_TRUE(Tap(WorkshopSlotPath(0)));
    EXPECT_EQ(workshop->Rules().PreparedItems().size(), 1u);
    // The herb in slot 1 is still chosen. A count of 0 here would mean that tapping the empty slot
    // had freed a unit belonging to another one.
    EXPECT_EQ(Player().GetPlayerItem(0, ItemType::MedicinalMat)->UsedCount(), 1);
}

TEST_F(WorkshopPanelTest, MakingTheNeededItemShowsItsCardAndGoesOnByBranchZero)
{
    Give(ItemType::MedicinalMat, 0, 2);
    WorkshopPanel* workshop = Open(0);
    ASSERT_NE(workshop, nullptr);
    const auto* aim = workshop->SceneObject()->Find("TopBkg/AimBkg/AimTitleBkg/Aim")->GetComponent<Engine::TextGraphic>();
    EXPECT_EQ(aim->GetText(), "目标：草鞋");
    // Two herbs are exactly what 草鞋 asks for, and the fixed draws then pick it: lowest roll,
    // White, first candidate.
    ASSERT_TRUE(Choose(ItemType::MedicinalMat, 0));
    ASSERT_TRUE(Choose(ItemType::MedicinalMat, 0));
    ASSERT_TRUE(RefineAtWorkshop(*harness, *driver));
    EXPECT_TRUE(Tipped("成功炼制出草鞋，正是需要的道具"));
    const auto cards = town.Payloads(WorkshopPanel::kRefineOverKey);
    ASSERT_EQ(cards.size(), 1u);
    // The cast asks for the exact shared pointer type the message carries, so a raw pointer or a
    // derived type would give null. The next line checks both the cast and the item before they
    // are dereferenced.
    const auto* made = std::any_cast<ItemPtr>(&cards[0]);
    ASSERT_TRUE(made != nullptr && *made != nullptr);
    EXPECT_EQ((*made)->Name(), "草鞋");
    // The continue message is read after the panel and its transition are gone, since the outcome
    // is passed on at the end of that way out.
    ASSERT_TRUE(WaitForWorkshopGone(*harness));
    EXPECT_EQ(Results(), (std::vector<int>{0}));
    EXPECT_EQ(town.OpenCount("MainPanel"), 1);
    EXPECT_EQ(Player().GetPlayerItem(0, ItemType::MedicinalMat), nullptr);
    ASSERT_NE(Player().GetPlayerItem(0, ItemType::Workshop), nullptr);
}

TEST_F(WorkshopPanelTest, AnotherItemKeepsTheWorkshopOpenAndUsingUpTheBagEmptiesTheList)
{
    Give(ItemType::MedicinalMat, 0, 2);
    // The draws still make item 0, so asking for item 1 gives a successful refining of the wrong
    // item.
    WorkshopPanel* workshop = Open(1);
    ASSERT_NE(workshop, nullptr);
    ASSERT_TRUE(Choose(ItemType::MedicinalMat, 0));
    ASSERT_TRUE(Choose(ItemType::MedicinalMat, 0));
    ASSERT_TRUE(RefineAtWorkshop(*harness, *driver));
    EXPECT_TRUE(Tipped("成功炼制出草鞋，但是看起来并不是需要的道具"));
    EXPECT_TRUE(town.Payloads(WorkshopPanel::kRefineOverKey).empty());
    // One more second gives a delayed close or a late message time to appear, so the checks below
    // do not pass merely by being early.
    harness->StepSeconds(1.f);
    ASSERT_EQ(OpenWorkshop(), workshop) << "the workshop stays open for another attempt";
    EXPECT_FALSE(workshop->IsOver());
    EXPECT_EQ(SlotNames(workshop), (std::vector<std::string>{"", ""}));
    // The made pair of sandals is the one thing left to choose.
    EXPECT_EQ(Entries(workshop), (std::vector<std::string>{"草鞋 1"}));
    EXPECT_TRUE(Results().empty());

    ASSERT_TRUE(Tap(std::string(kWorkshop) + "Confirm"));
    EXPECT_TRUE(Tipped(WorkshopPanel::kNoMatTip));
    ASSERT_TRUE(Tap(std::string(kWorkshop) + "Tip"));
    EXPECT_TRUE(Tipped(WorkshopPanel::kHintTip));
}

// Chosen units left behind would look spent to the furnace and the bag: closing frees them all.
TEST_F(WorkshopPanelTest, CloseGoesOnByBranchOneAndTheNextOpeningHasEveryUnitFree)
{
    // Holding the stacks keeps them readable after the panel is gone, when its slots can no longer
    // be asked.
    const ItemPtr herbs = Give(ItemType::MedicinalMat, 0, 2);
    const ItemPtr bread = Give(ItemType::Food, 0, 1);
    WorkshopPanel* workshop = Open(0);
    ASSERT_NE(workshop, nullptr);
    ASSERT_TRUE(Choose(ItemType::MedicinalMat, 0));
    ASSERT_TRUE(Choose(ItemType::Food, 0));
    ASSERT_TRUE(CloseWorkshop(*harness, *driver));
    EXPECT_EQ(Results(), (std::vector<int>{1}));
    EXPECT_EQ(herbs->UsedCount(), 0);
    EXPECT_EQ(bread->UsedCount(), 0);
    EXPECT_EQ(herbs->Count(), 2) << "closing uses nothing up";

    // The pointer is fetched anew because the first panel has been closed.
    workshop = Open(0);
    ASSERT_NE(workshop, nullptr);
    EXPECT_EQ(SlotNames(workshop), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Entries(workshop), (std::vector<std::string>{"止血草 2", "粗面馍 1"}));
    EXPECT_TRUE(workshop->Rules().PreparedItems().empty());
}

TEST_F(WorkshopPanelTest, MessagesOfAnotherKindAndPayloadsWithoutAnItemChangeNothing)
{
    Give(ItemType::MedicinalMat, 0, 2);
    // A string is not an item ID, so the needed ID is expected to be 0 and the panel opens as
    // usual.
    WorkshopPanel* workshop = Open(std::string("草鞋"));
    ASSERT_NE(workshop, nullptr);
    EXPECT_EQ(workshop->NeedId(), 0);
    // Both keys get an int and then an empty payload; neither holds an item, so choosing and
    // taking back must both ignore them.
    for (const char* key : {WorkshopPanel::kAddPreparedItemKey, WorkshopPanel::kRemovePreparedItemKey}) {
        UI().SendUIMessage(key, 7);
        UI().SendUIMessage(key, std::any{});
    }
    ASSERT_TRUE(WaitForWorkshop(*harness));
    EXPECT_TRUE(workshop->Rules().PreparedItems().empty());
    EXPECT_EQ(Entries(workshop), (std::vector<std::string>{"止血草 2"}));
}

// An item read back from a save carries no picture of its own: its entry and its slot show its record's.
TEST_F(WorkshopPanelTest, AnItemReadBackFromASaveShowsItsRecordsIconInItsEntryAndSlot)
{
    const ItemPtr herbs = Give(ItemType::MedicinalMat, 0, 2);
    const std::string picture = herbs->icon;
    // With an empty name to begin with, the comparisons below could pass without any picture being
    // shown.
    ASSERT_FALSE(picture.empty());
    // Clearing the field stands for the reading back; no save is written or loaded here.
    herbs->icon.clear();
    WorkshopPanel* workshop = Open();
    ASSERT_NE(workshop, nullptr);
    const auto icon = [](Engine::GameObject* go) { return go->Find("Icon")->GetComponent<Engine::Image>()->SpriteName(); };
    ASSERT_EQ(workshop->Mats().size(), 1u);
    EXPECT_EQ(icon(workshop->Mats()[0]->GetGameObject()), picture);
    ASSERT_TRUE(Choose(ItemType::MedicinalMat, 0));
    EXPECT_EQ(icon(workshop->Slots()[0]->GetGameObject()), picture);
}

TEST_F(WorkshopPanelTest, ReferencePictureWithTwoUnitsChosen)
{
    if (!HasFont()) GTEST_SKIP() << "no font for the reference picture";
    Give(ItemType::MedicinalMat, 0, 3);
    Give(ItemType::Food, 0, 2);
    Give(ItemType::Food, 1, 1);
    Give(ItemType::Pray, 0, 1);
    Give(ItemType::RestDrop, 1, 1);
    // Set before opening, so the picture has three slots: two filled and one empty. Two of the
    // three herbs are chosen, which keeps their entry in the list with 1 left.
    Player().WorkshopLv = WorkshopLv::Middle;
    ASSERT_NE(Open(0), nullptr);
    ASSERT_TRUE(Choose(ItemType::MedicinalMat, 0));
    ASSERT_TRUE(Choose(ItemType::MedicinalMat, 0));
    StepSeconds(0.2f);
    ExpectMatchesReference("WorkshopTwoChosen");
}

} // namespace Halvek::Testing
