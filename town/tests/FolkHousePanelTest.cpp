/*
 * Plays begging at the folk house through its widgets: a candidate is picked in a popup, begging
 * equipment may be marked, and the beg button decides by a scripted draw. Choosing changes the
 * rate text, and begging removes the candidate from the list whether or not food was found. The
 * panel holds both choices, so the tests compare its getters with what is on screen. A new opening
 * must bring the full list back and carry over no popup, choice or close action.
 */
#include "town/tests/FolkSteps.h"
#include "town/tests/TownFixture.h"

#include "town/BegPartnerSlot.h"
#include "town/BegPersonInfoUIGroup.h"
#include "town/FolkHousePanel.h"
#include "town/ItemSlot.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

using Config::ItemType;

const std::string kRate = std::string(kFolkHouse) + "Rim/RateRim/RateInfo";

// The text the rate widget should show, markup included: Rate(35) ends in 35% after the coloured
// label.
std::string Rate(int percent)
{
    return "<color=#865243>成功率</color> " + std::to_string(percent) + "%";
}

class FolkHousePanelTest : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        Player().ClearItem();
        // With no partners left over, the candidates are the player and whoever the test lets
        // join, in that order.
        Player().partners.clear();
    }
    FolkHousePanel* Open(const std::any& para = {})
    {
        UI().Open<FolkHousePanel>(OpenMode::Cover, para);
        // Null when the house does not become ready in time; callers assert on it first.
        return WaitForFolkHouse(*harness) ? OpenFolkHouse() : nullptr;
    }
    // The names of the candidates still listed.
    static std::vector<std::string> Candidates(const FolkHousePanel* house)
    {
        std::vector<std::string> names;
        for (const BegPartnerSlot* slot : house->PartnerSlots()) names.push_back(slot->Character()->Name());
        return names;
    }
    // A path that finds no text gives a marker, so the comparison fails with a readable value
    // instead of stopping the test.
    std::string Read(const std::string& path) { return driver->ReadText(path).value_or("<none>"); }
};

TEST_F(FolkHousePanelTest, AChosenPartnerBegsOnceByItsRateAndReopeningBringsEveryoneBack)
{
    ScopedRandom random;
    Join(1, 0.35f, "悟石");
    Join(5, 0.5f, "悟鬃");
    Give(ItemType::Equip, 1, 1);
    Give(ItemType::Equip, 0, 1);
    Give(ItemType::Food, 0, 1);
    FolkHousePanel* house = Open();
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(Candidates(house), (std::vector<std::string>{"玄奘", "悟石", "悟鬃"}));
    // Two pieces of equipment and a food were given, but only the equipment of id 1 helps begging
    // and gets a slot.
    ASSERT_EQ(house->ItemSlots().size(), 1u);
    EXPECT_EQ(house->ItemSlots()[0]->CurLogic()->Name(), "紫金钵");
    EXPECT_EQ(Read(kRate), Rate(0));

    ASSERT_TRUE(ShowFolkCandidate(*harness, *driver, 1));
    EXPECT_EQ(Read(std::string(kFolkPopup) + "TopRim/NameBkg/Name"), "悟石");
    EXPECT_EQ(Read(std::string(kFolkPopup) + "TopRim/MonsTypeInfo"), "妖");
    EXPECT_EQ(Read(std::string(kFolkPopup) + "TopRim/EffectRim/EffectInfo"), "有35概率可以化缘成功");
    EXPECT_EQ(Read(std::string(kFolkPopup) + "Confirm/ConfirmInfo"), "选择");
    if (HasFont()) ExpectMatchesReference("BegPersonInfo");
    ASSERT_TRUE(ConfirmFolkCandidate(*harness, *driver));
    EXPECT_TRUE(house->PartnerSlots()[1]->IsChosen());
    EXPECT_EQ(Read(kRate), Rate(35));
    ASSERT_TRUE(FolkTap(*driver, FolkItemSlotPath(0)));
    EXPECT_TRUE(house->ItemSlots()[0]->IsChosen());
    ASSERT_TRUE(WaitForFolkHouse(*harness));
    if (HasFont()) ExpectMatchesReference("FolkHousePanel");

    // A draw at the rate succeeds: partner 1's first mendicity group, its first food.
    random.engine.floats = {0.35f};
    ASSERT_TRUE(FolkTap(*driver, std::string(kFolkHouse) + "Rim/Beg"));
    // One food was there from the start and the beg adds one, which makes 2.
    EXPECT_EQ(Held(ItemType::Food, 0), 2);
    EXPECT_EQ(Candidates(house), (std::vector<std::string>{"玄奘", "悟鬃"}));
    // A beg uses up the choices as well as the candidate: both getters are null again and the rate
    // falls back to 0.
    EXPECT_EQ(house->CurChooseCharacter(), nullptr);
    EXPECT_EQ(house->CurLogic(), nullptr);
    EXPECT_FALSE(house->ItemSlots()[0]->IsChosen());
    EXPECT_EQ(Read(kRate), Rate(0));
    // The slot leaves the list at once but the screen a little later, so its place is polled for
    // up to 10 frames.
    EXPECT_TRUE(
        harness->StepUntil([this] { return !driver->CenterOf(FolkCandidateSlot(1)).has_value(); }, 10, "the begged slot to go"));

    ASSERT_TRUE(LeaveFolkHouse(*harness, *driver));
    house = Open();
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(Candidates(house), (std::vector<std::string>{"玄奘", "悟石", "悟鬃"}));
}

TEST_F(FolkHousePanelTest, BeggingWantsACandidateAFailureUsesTheChanceAndThePlayerAlwaysSucceeds)
{
    ScopedRandom random;
    Join(1, 0.35f, "悟石");
    FolkHousePanel* house = Open();
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(house->ItemSlots().empty());
    ASSERT_TRUE(FolkTap(*driver, std::string(kFolkHouse) + "Rim/Beg"));
    EXPECT_EQ(town.Tips(), (std::vector<std::string>{"请选择一位角色"}));
    // Begging without a candidate costs nothing: the player and the partner are both still listed.
    EXPECT_EQ(house->PartnerSlots().size(), 2u);

    // Just above the rate of 0.35, where a draw of exactly 0.35 would still succeed.
    random.engine.floats = {0.3501f};
    ASSERT_TRUE(BegAtFolkHouse(*harness, *driver, 1));
    EXPECT_EQ(town.Tips().back(), "没有人愿意分给悟石食物");
    EXPECT_TRUE(Player().items.empty());
    // The failure gave no food but used the partner's chance, so only the player is left.
    EXPECT_EQ(Candidates(house), (std::vector<std::string>{"玄奘"}));

    // The player, whose popup names the little demon kind: the highest draw still succeeds and brings
    // the begging configuration's second entry.
    ASSERT_TRUE(ShowFolkCandidate(*harness, *driver, 0));
    EXPECT_EQ(Read(std::string(kFolkPopup) + "TopRim/MonsTypeInfo"), "小妖");
    ASSERT_TRUE(ConfirmFolkCandidate(*harness, *driver));
    EXPECT_EQ(Read(kRate), Rate(100));
    random.engine.floats = {1.f};
    random.shared.ints = {1};
    ASSERT_TRUE(FolkTap(*driver, std::string(kFolkHouse) + "Rim/Beg"));
    EXPECT_EQ(Held(ItemType::Food, 2), 1);
    EXPECT_TRUE(house->PartnerSlots().empty());
}

TEST_F(FolkHousePanelTest, ChoicesMoveBetweenSlotsAndAChosenSlotsConfirmOrTapCancelsIt)
{
    Join(1, 0.35f, "悟石");
    Join(5, 0.5f, "悟鬃");
    Give(ItemType::Equip, 1, 2);
    FolkHousePanel* house = Open();
    ASSERT_NE(house, nullptr);
    const auto& slots = house->PartnerSlots();

    ASSERT_TRUE(ShowFolkCandidate(*harness, *driver, 1));
    ASSERT_TRUE(ConfirmFolkCandidate(*harness, *driver));
    ASSERT_TRUE(ShowFolkCandidate(*harness, *driver, 2));
    ASSERT_TRUE(ConfirmFolkCandidate(*harness, *driver));
    // One candidate at a time: confirming slot 2 unmarks slot 1, and the rate goes from 35 to 50.
    EXPECT_FALSE(slots[1]->IsChosen());
    EXPECT_TRUE(slots[2]->IsChosen());
    EXPECT_EQ(Read(kRate), Rate(50));

    ASSERT_TRUE(ShowFolkCandidate(*harness, *driver, 2));
    // On the slot already chosen the same button offers to cancel, and confirming it clears the
    // choice.
    EXPECT_EQ(Read(std::string(kFolkPopup) + "Confirm/ConfirmInfo"), "取消选择");
    ASSERT_TRUE(ConfirmFolkCandidate(*harness, *driver));
    EXPECT_FALSE(slots[2]->IsChosen());
    EXPECT_EQ(house->CurChooseCharacter(), nullptr);
    EXPECT_EQ(Read(kRate), Rate(0));

    // The popup's cancel leaves the choice as it was.
    ASSERT_TRUE(ShowFolkCandidate(*harness, *driver, 1));
    ASSERT_TRUE(FolkTap(*driver, std::string(kFolkPopup) + "Cancel"));
    ASSERT_TRUE(harness->StepUntil([house] { return !house->PersonInfo()->IsShown(); }, 60, "the popup to close"));
    EXPECT_FALSE(slots[1]->IsChosen());

    ItemSlot* bowl = house->ItemSlots()[0];
    EXPECT_EQ(bowl->CountText(), "2");
    // Equipment is toggled by the tap itself, with no popup between: the first tap marks it, the
    // second unmarks it.
    ASSERT_TRUE(FolkTap(*driver, FolkItemSlotPath(0)));
    EXPECT_TRUE(bowl->IsChosen());
    EXPECT_EQ(house->CurLogic(), bowl->CurLogic());
    ASSERT_TRUE(FolkTap(*driver, FolkItemSlotPath(0)));
    EXPECT_FALSE(bowl->IsChosen());
    EXPECT_EQ(house->CurLogic(), nullptr);
}

TEST_F(FolkHousePanelTest, TheExplanationOpensOverTheHouseAndATapOnItClosesIt)
{
    ASSERT_NE(Open(), nullptr);
    const std::string ask = std::string(kFolkHouse) + "AskPart";
    // Before it is asked for, the explanation has no place on screen, which is also how its
    // closing is recognised below.
    EXPECT_FALSE(driver->CenterOf(ask).has_value());
    ASSERT_TRUE(FolkTap(*driver, std::string(kFolkHouse) + "Rim/RateRim/Ask"));
    ASSERT_TRUE(WaitForFolkHouse(*harness));
    ASSERT_TRUE(FolkTap(*driver, ask));
    ASSERT_TRUE(harness->StepUntil([this, ask] { return !driver->CenterOf(ask).has_value(); }, 60, "the explanation to close"));
    // The tap gets through to a candidate again, so nothing of the explanation is left covering
    // the house.
    EXPECT_TRUE(FolkTap(*driver, FolkCandidateSlot(0)));
}

TEST_F(FolkHousePanelTest, APopupLeftOpenByAClosingIsGoneAtTheNextOpening)
{
    Join(1, 0.35f, "悟石");
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(ShowFolkCandidate(*harness, *driver, 1));
    // Closed directly, with the popup still up, so the popup gets no cancel or confirm of its own.
    UI().Close<FolkHousePanel>();
    ASSERT_TRUE(harness->StepUntil([] { return OpenFolkHouse() == nullptr; }, 30, "the folk house to close"));
    FolkHousePanel* house = Open();
    ASSERT_NE(house, nullptr);
    EXPECT_FALSE(house->PersonInfo()->IsShown());
    ASSERT_TRUE(BegAtFolkHouse(*harness, *driver, 1));
    // Two candidates less the one that begged. The leftover popup did not block the new one.
    EXPECT_EQ(house->PartnerSlots().size(), 1u);
}

TEST_F(FolkHousePanelTest, ReturnFadesOutClosesAndRunsTheCloseActionOnce)
{
    int closed = 0;
    // The close action travels as the opening payload, wrapped in a std::function so that its type
    // in the std::any is known.
    ASSERT_NE(Open(std::function<void()>([&closed] { ++closed; })), nullptr);
    ASSERT_TRUE(LeaveFolkHouse(*harness, *driver));
    EXPECT_EQ(closed, 1);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(LeaveFolkHouse(*harness, *driver));
    // The second opening had no action. A count of 2 would mean that the first one had been kept
    // and run again.
    EXPECT_EQ(closed, 1);
}

} // namespace

} // namespace Halvek::Testing
