/*
 * Tests the babel shop in two layers: first the rules of drawing, redrawing and buying on a bare
 * BabelShelf, then the panel that shows them, driven by taps through the helpers of BabelSteps.h.
 * Both layers work on the same player, whose wish power pays and whose item list receives the
 * goods. Setup fixes the random seed, empties that list and sets the wish power to zero, so a test
 * first grants what it wants to spend. Prices are read from the drawn goods, so the tests do not
 * depend on which ones come up.
 */
#include "town/tests/BabelSteps.h"
#include "town/tests/TownFixture.h"

#include "town/BabelShelf.h"
#include "town/BabelTreePanel.h"

#include "data/logic/BabelItemLogic.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TextGraphic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

using Config::BabelItemType;
using Good = BabelShelf::Good;

class BabelTreePanelTest : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        // The fixed seed makes the draws repeat from run to run, which the reference pictures at
        // the end rely on.
        Mgr::GameRandom::SeedStandIns(52);
        Player().BabelItemLogics.clear();
        SetWish(0);
    }
    // SetAttr is given the change and not the new value: going from 37 to 12 passes -25.
    void SetWish(int wish) { Player().SetAttr(Logic::AttrType::Wish, wish - Player().GetAttr(Logic::AttrType::Wish), true); }
    int Wish() { return Player().GetAttr(Logic::AttrType::Wish); }
    BabelTreePanel* Open()
    {
        UI().Open<BabelTreePanel>(OpenMode::Cover, {});
        // Null when the widgets do not appear in time, so callers assert before using the panel.
        return WaitForBabel(*harness) ? OpenBabel() : nullptr;
    }
    static std::vector<Good> Logics(const BabelTreePanel& babel, BabelItemType type)
    {
        std::vector<Good> goods;
        // Copies the goods out of the widgets, so the list stays valid for comparison after the
        // shelf has changed.
        for (BabelItem* item : babel.Items(type)) goods.push_back(item->CurLogic());
        return goods;
    }
    static std::vector<bool> Shown(const BabelTreePanel& babel, BabelItemType type)
    {
        std::vector<bool> shown;
        // Reads the widget's own flag, which tells the two tabs apart even while the whole shelf
        // is still hidden.
        for (BabelItem* item : babel.Items(type)) shown.push_back(item->GetGameObject()->ActiveSelf());
        return shown;
    }
    // A child of the babel shop by its path below the panel.
    static Engine::GameObject* Child(const std::string& path)
    {
        BabelTreePanel* babel = OpenBabel();
        // Null when the panel is closed or the path leads nowhere; Text() turns that into an empty
        // string.
        return babel != nullptr && babel->SceneObject() != nullptr ? babel->SceneObject()->Find(path) : nullptr;
    }
    static std::string Text(const std::string& path)
    {
        Engine::GameObject* go = Child(path);
        const auto* text = go != nullptr ? go->GetComponent<Engine::TextGraphic>() : nullptr;
        return text != nullptr ? text->GetText() : std::string();
    }
    // Gives the stack count of the entry with this id, or 0 without one, so a second copy reads as
    // 2.
    int Owned(int id)
    {
        for (const auto& item : Player().BabelItemLogics)
            if (item->id == id) return item->Count();
        return 0;
    }
};

// --- the rules apart from the widgets -------------------------------------------------------------------

TEST_F(BabelTreePanelTest, AShelfHoldsSixDistinctGoodsOfEachKind)
{
    BabelShelf shelf;
    shelf.Draw();
    for (const BabelItemType type : {BabelItemType::Help, BabelItemType::Props}) {
        const auto& goods = shelf.Goods(type);
        ASSERT_EQ(goods.size(), static_cast<std::size_t>(BabelShelf::kGoodsPerKind));
        std::set<int> ids;
        for (const Good& good : goods) {
            EXPECT_EQ(good->BabelItemType(), type) << good->Name();
            EXPECT_GT(good->GetPrice(), 0) << good->Name();
            ids.insert(good->id);
        }
        // The set drops repeated ids, so equal sizes mean that each good came up once.
        EXPECT_EQ(ids.size(), goods.size()) << "no good twice";
    }
}

TEST_F(BabelTreePanelTest, ARedrawCostsTenWishPowerAndIsRefusedBelowIt)
{
    struct Case {
        int wish;
        bool drawn;
        int left;
    };
    // The limit lies between 9 and 10: 9 is refused and stays 9, 10 is enough and leaves 0, and 25
    // leaves 15.
    const Case cases[] = {{0, false, 0}, {9, false, 9}, {10, true, 0}, {25, true, 15}};
    for (const Case& c : cases) {
        BabelShelf shelf;
        shelf.Draw();
        // A copy on purpose: a reference would follow the redraw and compare the new goods with
        // themselves.
        const std::vector<Good> before = shelf.Goods(BabelItemType::Help);
        SetWish(c.wish);
        // Drops earlier messages, so the tips checked below come from this redraw.
        town.sent.clear();
        EXPECT_EQ(shelf.Redraw(Player()), c.drawn) << c.wish;
        EXPECT_EQ(Wish(), c.left) << c.wish;
        EXPECT_EQ(town.Tips(), c.drawn ? std::vector<std::string>{} : std::vector<std::string>{BabelShelf::kNoWishTip}) << c.wish;
        // The lists hold shared pointers, so they are equal just when the very same objects are
        // still on the shelf.
        EXPECT_EQ(shelf.Goods(BabelItemType::Help) == before, !c.drawn) << c.wish;
        EXPECT_EQ(shelf.Goods(BabelItemType::Props).size(), 6u) << c.wish;
    }
}

TEST_F(BabelTreePanelTest, APurchasePaysThePriceGivesTheTowerItemAndLeavesTheShelf)
{
    struct Case {
        const char* name;
        // Wish power relative to the price of whichever good was drawn: 0 is exactly enough, -1 is
        // one short.
        int wishOverPrice;
        bool owned;
        bool bought;
        int count;
    };
    const Case cases[] = {
        {"exactly the price", 0, false, true, 1},
        {"more than the price", 7, false, true, 1},
        {"one short", -1, false, false, 0},
        {"already owned", 0, true, true, 2},
    };
    for (const Case& c : cases) {
        Player().BabelItemLogics.clear();
        BabelShelf shelf;
        shelf.Draw();
        // Held by value because a purchase takes the good off the shelf, and its id, name and
        // price are still needed afterwards.
        const Good good = shelf.Goods(BabelItemType::Props).front();
        if (c.owned) {
            // A separate object with the same id, so the case shows that owned items are matched
            // by id and stacked.
            auto mine = std::make_shared<Logic::BabelItemLogic>();
            mine->Init(*Mgr::ConfigDataMgr::Instance().GetAimBabelItemById(good->id));
            Player().AddBabelItem(mine, false);
        }
        SetWish(good->GetPrice() + c.wishOverPrice);
        town.sent.clear();
        EXPECT_EQ(shelf.Buy(Player(), good), c.bought) << c.name;
        EXPECT_EQ(Owned(good->id), c.count) << c.name;
        // Buying an owned good raises its count to 2 but keeps one entry in the list.
        EXPECT_EQ(Player().BabelItemLogics.size(), c.owned || c.bought ? 1u : 0u) << c.name;
        // At a price of 30 with 7 over, 37 goes down to 7; one short, 29 stays 29.
        EXPECT_EQ(Wish(), c.bought ? c.wishOverPrice : good->GetPrice() + c.wishOverPrice) << c.name;
        const auto& props = shelf.Goods(BabelItemType::Props);
        EXPECT_EQ(std::count(props.begin(), props.end(), good), c.bought ? 0 : 1) << c.name;
        EXPECT_EQ(town.Tips(),
                  c.bought ? std::vector<std::string>{Logic::FormatText("获得了{0}", {good->Name()})}
                           : std::vector<std::string>{BabelShelf::kNoWishTip})
            << c.name;
    }
}

// --- the panel ------------------------------------------------------------------------------------------

TEST_F(BabelTreePanelTest, ANewPanelShowsItsHelpGoodsAndTheWishPowerThenThePropsTabSwaps)
{
    // Set before opening, so the text is right from the panel's first drawing.
    SetWish(37);
    BabelTreePanel* babel = Open();
    ASSERT_NE(babel, nullptr);
    EXPECT_EQ(babel->CurType(), BabelItemType::Help);
    EXPECT_EQ(Shown(*babel, BabelItemType::Help), std::vector<bool>(6, true));
    EXPECT_EQ(Shown(*babel, BabelItemType::Props), std::vector<bool>(6, false));
    EXPECT_EQ(babel->PowerText(), "37");
    EXPECT_EQ(babel->Items(BabelItemType::Help)[0]->PriceText(),
              std::to_string(babel->Items(BabelItemType::Help)[0]->CurLogic()->GetPrice()));
    EXPECT_FALSE(babel->ShelfShown()) << "the shelf waits for its button";

    ASSERT_TRUE(OpenBabelShelf(*harness, *driver));
    // The Pray button switches to the Props tab. The shelf has to be open first, or there is
    // nothing to tap.
    ASSERT_TRUE(driver->Click(std::string(kBabel) + "ShopRim/Pray")) << driver->LastFailure();
    EXPECT_EQ(babel->CurType(), BabelItemType::Props);
    EXPECT_EQ(Shown(*babel, BabelItemType::Help), std::vector<bool>(6, false));
    EXPECT_EQ(Shown(*babel, BabelItemType::Props), std::vector<bool>(6, true));
}

TEST_F(BabelTreePanelTest, ABoughtGoodLeavesTheShelfAndTheWishPowerTextFollows)
{
    BabelTreePanel* babel = Open();
    ASSERT_NE(babel, nullptr);
    const Good good = babel->Items(BabelItemType::Help)[0]->CurLogic();
    // The price is known just after the shelf is drawn, so the wish power is set with the panel
    // already open. Its text catches up when the shelf's button is tapped.
    SetWish(good->GetPrice() + 5);
    ASSERT_TRUE(OpenBabelShelf(*harness, *driver));
    EXPECT_EQ(babel->PowerText(), std::to_string(good->GetPrice() + 5)) << "the shelf's button redraws the text";

    ASSERT_TRUE(driver->Click(BabelGood("Help", 0))) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([babel] { return babel->ConfirmPart()->IsShown(); }, 30, "the popup"));
    EXPECT_EQ(Text("ConfirmPart/Rim/IconTitileRim/ItemName"), good->Name());
    // The cost line takes the price first and the wish power held second.
    EXPECT_EQ(Text("ConfirmPart/Rim/CostDesc"),
              Logic::FormatText(ConfirmPartUIGroup::kCostText,
                                {std::to_string(good->GetPrice()), std::to_string(good->GetPrice() + 5)}));
    // Cleared right before the purchase, so the refresh counted below comes from the confirmed
    // sale.
    town.sent.clear();
    // Lets the popup's opening animation finish before Confirm is tapped.
    harness->StepSeconds(ConfirmPartUIGroup::kAniDura + 0.05f);
    ASSERT_TRUE(driver->Click(std::string(kBabelConfirm) + "Confirm")) << driver->LastFailure();

    EXPECT_EQ(Wish(), 5);
    EXPECT_EQ(babel->PowerText(), "5");
    ASSERT_EQ(Player().BabelItemLogics.size(), 1u);
    // The player had no such item, so the very object from the shelf moves into the list.
    EXPECT_EQ(Player().BabelItemLogics[0], good);
    const std::vector<Good> help = Logics(*babel, BabelItemType::Help);
    EXPECT_EQ(help.size(), 5u);
    EXPECT_EQ(std::count(help.begin(), help.end(), good), 0);
    EXPECT_EQ(babel->Shelf().Goods(BabelItemType::Help).size(), 5u);
    EXPECT_EQ(town.Payloads(BabelTreePanel::kRefreshPlayerUIKey).size(), 1u) << "a Help good shows on the pilgrim";
    ASSERT_TRUE(harness->StepUntil([babel] { return !babel->ConfirmPart()->IsShown(); }, 60, "the popup to go"));
    // The purchase action must not outlast the popup, where it would still refer to the good
    // already sold.
    EXPECT_FALSE(babel->ConfirmPart()->HasConfirmAction());
    Step();
    // The remaining widgets keep their names; if they were renumbered, this path would find the
    // next good.
    EXPECT_FALSE(driver->CenterOf(BabelGood("Help", 0)).has_value()) << "its widget is gone";
}

TEST_F(BabelTreePanelTest, TooLittleWishPowerRefusesThePurchaseAndTheRedrawAndChangesNothing)
{
    BabelTreePanel* babel = Open();
    ASSERT_NE(babel, nullptr);
    ASSERT_TRUE(OpenBabelShelf(*harness, *driver));
    const std::vector<Good> before = Logics(*babel, BabelItemType::Help);
    // One amount too small for both actions: at a price of 30 it is 9, one below the redraw cost,
    // and at a price of 6 it would be 5.
    SetWish(std::min(before[0]->GetPrice(), BabelShelf::kRedrawCost) - 1);
    const int wish = Wish();
    town.sent.clear();

    // True here means that the popup opened and closed again, not that the good was bought; the
    // checks below settle that.
    ASSERT_TRUE(BuyBabelGood(*harness, *driver, BabelGood("Help", 0)));
    ASSERT_TRUE(driver->Click(std::string(kBabel) + "ShopRim/Refresh")) << driver->LastFailure();
    Step();
    // One tip from the refused purchase and one from the refused redraw.
    EXPECT_EQ(town.Tips(), (std::vector<std::string>{BabelShelf::kNoWishTip, BabelShelf::kNoWishTip}));
    EXPECT_EQ(Wish(), wish);
    EXPECT_TRUE(Player().BabelItemLogics.empty());
    EXPECT_EQ(Logics(*babel, BabelItemType::Help), before);
}

TEST_F(BabelTreePanelTest, APaidRedrawReplacesBothKindsAndTheShelfSurvivesReopening)
{
    BabelTreePanel* babel = Open();
    ASSERT_NE(babel, nullptr);
    ASSERT_TRUE(OpenBabelShelf(*harness, *driver));
    // Leaves the Props tab showing, so the redraw can be seen to keep the tab and not fall back to
    // Help.
    ASSERT_TRUE(driver->Click(std::string(kBabel) + "ShopRim/Pray")) << driver->LastFailure();
    const std::vector<Good> help = Logics(*babel, BabelItemType::Help);
    SetWish(12);
    ASSERT_TRUE(driver->Click(std::string(kBabel) + "ShopRim/Refresh")) << driver->LastFailure();
    // The redraw builds new widgets, so the shelf has to become ready again before its goods are
    // read.
    ASSERT_TRUE(WaitForBabel(*harness));
    EXPECT_EQ(Wish(), 2);
    EXPECT_EQ(babel->PowerText(), "2");
    const std::vector<Good> drawn = Logics(*babel, BabelItemType::Help);
    ASSERT_EQ(drawn.size(), 6u);
    // The same kind of good may be drawn again, so objects are compared and not ids. The old list
    // keeps its goods alive, which rules out a new one at an old address.
    for (const Good& good : drawn) EXPECT_EQ(std::count(help.begin(), help.end(), good), 0) << "a new good object";
    EXPECT_EQ(Shown(*babel, BabelItemType::Props), std::vector<bool>(6, true)) << "the shown tab stays";
    EXPECT_EQ(Shown(*babel, BabelItemType::Help), std::vector<bool>(6, false));
    // The replaced widgets leave the scene by the next step; counted after it, six goods of each
    // kind make 12 children.
    Step();
    EXPECT_EQ(Child("ShopRim/ItemSView/Viewport/Content")->ChildCount(), 12u) << "the old widgets went";

    UI().Close<BabelTreePanel>();
    Step();
    // Reopening brings back the same panel with its goods, its tab and its open shelf.
    UI().Open<BabelTreePanel>(OpenMode::Cover, {});
    ASSERT_TRUE(WaitForBabel(*harness));
    EXPECT_EQ(OpenBabel(), babel) << "pooled";
    EXPECT_EQ(Logics(*babel, BabelItemType::Help), drawn) << "the shelf is not drawn on opening";
    EXPECT_EQ(babel->CurType(), BabelItemType::Props);
    EXPECT_TRUE(babel->ShelfShown());
}

TEST_F(BabelTreePanelTest, ReferencePicturesOfTheShelfAndOfThePurchasePopup)
{
    SetWish(42);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(OpenBabelShelf(*harness, *driver));
    harness->StepSeconds(0.3f); // the tab sprites and icons have come in
    // Without a font the texts would not match the picture, so the comparison is left out while
    // the taps still run.
    if (HasFont()) ExpectMatchesReference("BabelShelf");
    ASSERT_TRUE(driver->Click(BabelGood("Help", 1))) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([] { return OpenBabel()->ConfirmPart()->IsShown(); }, 30, "the popup"));
    // Waits out the popup's animation, so the picture shows it at rest.
    harness->StepSeconds(ConfirmPartUIGroup::kAniDura + 0.05f);
    if (HasFont()) ExpectMatchesReference("BabelPurchase");
}

} // namespace

} // namespace Halvek::Testing
