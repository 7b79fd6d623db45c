/*
 * Drives the shop screen by taps and compares what it shows with what the player holds. A test
 * shapes the bag, the money or the shop records, opens the panel, chooses and confirms through the
 * step helpers, then reads the outcome from the panel, the player and the recorded messages. The
 * panel draws its stock as it opens, so changed records must be in place before that. The panel's
 * list of choices and the marks on its slots are checked separately, as one could be cleared
 * without the other.
 */
#include "town/tests/ShopSteps.h"
#include "town/tests/TownFixture.h"

#include "town/ItemSlot.h"
#include "town/ShopItemSlot.h"
#include "town/ShopPanel.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ResMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

using Config::ItemType;
using Logic::ConsumablesType;

class ShopPanelTest : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        // Clearing follows the base set-up, so anything that leaves in the bag is gone too. The
        // exact sums below rest on this empty bag and the 100 coins.
        Player().ClearItem();
        SetMoney(100);
    }
    ShopPanel* Open(std::function<void()> closeAction = {})
    {
        // No action is passed as an empty std::any. Wrapping the empty function instead would give
        // a payload that holds a std::function yet throws when called.
        UI().Open<ShopPanel>(OpenMode::Cover, closeAction ? std::any(closeAction) : std::any());
        // Gives nullptr when the slots are not made in time, so callers assert the pointer before
        // using it.
        return WaitForShop(*harness) ? OpenShop() : nullptr;
    }
    std::string MoneyText() { return Text("ShopPanel/Rim/MoneyIcon/MoneyInfo"); }
    static int GoodsMarks(ShopPanel* shop)
    {
        const auto& slots = shop->GoodsSlots();
        return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](ShopItemSlot* s) { return s->IsChosen(); }));
    }
    static int BagMarks(ShopPanel* shop)
    {
        const auto& slots = shop->BagSlots();
        return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](ItemSlot* s) { return s->IsChosen(); }));
    }
    static std::vector<std::string> BagNames(ShopPanel* shop)
    {
        std::vector<std::string> names;
        // Slots without an item are skipped, so the result's size is the number of filled slots.
        for (ItemSlot* slot : shop->BagSlots())
            if (slot->CurLogic() != nullptr) names.push_back(slot->CurLogic()->Name());
        return names;
    }
    // Only goods of tier 0, each the one record: food that does not exist.
    void OnlyGoodsWithoutItems()
    {
        // The price of 7 makes a wrong charge visible: paying for two of these would leave 86 of
        // the 100 coins.
        ReplaceShopRecords(R"({"$class":"ShopConfig","BaseItemList":[
            {"Id":1,"ItemTypeData":{"Type":"Food","Id":99},"Price":7,"ItemLv":0,"Weight":1,"BuildingType":["Shop"]}]})");
    }
};

} // namespace

TEST_F(ShopPanelTest, EachOpeningShowsEightGoodsByTierAndBuyingThemPaysTheirSum)
{
    ShopPanel* shop = Open();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->ShopItems().size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(shop->ShopItems()[i]->GetConfigData()->ItemLv, ShopRules::kShopTiers[i]) << i;
        ShopItemSlot* slot = shop->GoodsSlots()[i];
        EXPECT_TRUE(slot->ShowsIcon()) << i;
        EXPECT_EQ(slot->PriceText(), std::to_string(shop->ShopItems()[i]->GetConfigData()->Price)) << i;
    }
    EXPECT_EQ(shop->BubbleText(), ShopPanel::kBuyIdle);
    EXPECT_EQ(MoneyText(), "100");

    auto& counters = Logic::GeneralInfo::Instance().achieveProcessDic;
    // The counter lives in a shared instance, so it is zeroed here to let the check below expect
    // exactly 3.
    counters.Set(Config::AchieveActionType::BuildType_Shopping, 0);
    // One good of each tier: slots 0 to 3 hold tier 0, 4 and 5 tier 1, 6 and 7 tier 2.
    ASSERT_TRUE(ChooseShopGoods(*harness, *driver, {0, 4, 6}));
    // Taken before the deal, because sold goods add nothing to BuyTotal.
    const int total = ShopRules::BuyTotal(shop->ChosenShopItems());
    EXPECT_EQ(shop->ChosenShopItems().size(), 3u);
    EXPECT_EQ(GoodsMarks(shop), 3);
    EXPECT_EQ(shop->BubbleText(), "只需要购买这些商品吗，一共" + std::to_string(total) + "金币");
    if (HasFont()) ExpectMatchesReference("ShopBuy");

    town.sent.clear();
    ASSERT_TRUE(ConfirmShopDeal(*driver));
    EXPECT_EQ(Money(), 100 - total);
    EXPECT_EQ(MoneyText(), std::to_string(100 - total));
    EXPECT_EQ(town.Tips().size(), 3u);
    // With a start position of 0, rfind can match only at the front, so this is a prefix test; the
    // item's name depends on the draw.
    for (const std::string& tip : town.Tips()) EXPECT_EQ(tip.rfind("获得1个<", 0), 0u) << tip;
    EXPECT_EQ(*counters.Find(Config::AchieveActionType::BuildType_Shopping), 3);
    EXPECT_EQ(Player().items.size() > 0, true);
    EXPECT_EQ(shop->BubbleText(), ShopPanel::kThanks);
    EXPECT_EQ(GoodsMarks(shop), 0);
    for (int i : {0, 4, 6}) {
        EXPECT_FALSE(shop->GoodsSlots()[static_cast<std::size_t>(i)]->ShowsIcon()) << i;
        EXPECT_EQ(shop->GoodsSlots()[static_cast<std::size_t>(i)]->PriceText(), "0") << i;
    }
    // A sold slot opens nothing.
    ASSERT_TRUE(driver->Click(ShopGoodsSlot(0)));
    Step(2);
    EXPECT_FALSE(shop->InfoGroup()->IsShown());

    // The thanks hold 1.5 s, then the idle line returns, and hides after 1.5 s of its own.
    StepSeconds(ShopPanel::kBubbleDura + ShopPanel::kBubbleHold + ShopPanel::kBubbleDura + 0.1f);
    EXPECT_EQ(shop->BubbleText(), ShopPanel::kBuyIdle);
}

TEST_F(ShopPanelTest, SellingTakesWholeEntriesAndMovesTheNextOnesUp)
{
    Give(ItemType::Food, 0, 3);
    Give(ItemType::Food, 1, 1);
    Give(ItemType::MedicinalMat, 0, 2);
    ShopPanel* shop = Open();
    ASSERT_NE(shop, nullptr);
    // Bag slot 0 is the stack of three buns, so one tap offers them all: 3 times 5 is 15, and 100
    // becomes 115.
    ASSERT_TRUE(ChooseShopBagEntries(*harness, *driver, {0}));
    EXPECT_EQ(shop->CurPartType(), ShopPartType::Sell);
    EXPECT_EQ(BagNames(shop), (std::vector<std::string>{"粗面馍", "野果", "止血草"}));
    EXPECT_EQ(shop->BubbleText(), "确认要卖出这些商品吗，一共15金币");
    if (HasFont()) ExpectMatchesReference("ShopSell");

    ASSERT_TRUE(ConfirmShopDeal(*driver));
    EXPECT_EQ(Money(), 115);
    EXPECT_EQ(MoneyText(), "115");
    EXPECT_EQ(BagNames(shop), (std::vector<std::string>{"野果", "止血草"}));
    EXPECT_EQ(BagMarks(shop), 0);
    EXPECT_EQ(Held(ItemType::Food, 0), 0);

    // Buying the bun back and selling it again brings the money and the bag back where they were.
    SetMoney(115);
    ASSERT_TRUE(ShopTap(*driver, std::string(kShop) + "Rim/DownPart/BuyPart"));
    const auto& stock = shop->ShopItems();
    const auto bun = std::find_if(stock.begin(), stock.end(), [](const ShopGoods& g) { return g->GetConfigData()->Id == 0; });
    // The draws are not scripted here, so the stock may hold no bun; the round trip is then left
    // out.
    if (bun != stock.end()) {
        const int slot = static_cast<int>(bun - stock.begin());
        ASSERT_TRUE(BuyAtShop(*harness, *driver, {slot}));
        EXPECT_EQ(Money(), 110);
        // The bun bought back joins the bag behind the fruit and the herb, hence slot 2. It costs
        // 5 and sells for 5, so the money goes from 115 to 110 and back.
        ASSERT_TRUE(SellAtShop(*harness, *driver, {2}));
        EXPECT_EQ(Money(), 115);
        EXPECT_EQ(BagNames(shop), (std::vector<std::string>{"野果", "止血草"}));
    }
}

TEST_F(ShopPanelTest, OnlyTheFirstEightBagEntriesAreOffered)
{
    // Four foods, three medicinal materials and two rest drops make nine entries. The eighth is
    // rest drop 0, whose name must come last; the ninth is not offered.
    for (int id = 0; id < 4; ++id) Give(ItemType::Food, id, 1);
    for (int id = 0; id < 3; ++id) Give(ItemType::MedicinalMat, id, 1);
    Give(ItemType::RestDrop, 0, 1);
    Give(ItemType::RestDrop, 1, 1);
    ShopPanel* shop = Open();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(ShopTap(*driver, std::string(kShop) + "Rim/DownPart/SellPart"));
    EXPECT_EQ(BagNames(shop).size(), 8u);
    EXPECT_EQ(BagNames(shop).back(), "旧蒲团");
}

TEST_F(ShopPanelTest, ShortOfMoneyTheChoiceStaysAndNothingIsPaid)
{
    SetMoney(0);
    ShopPanel* shop = Open();
    ASSERT_NE(shop, nullptr);
    // Choosing does not look at the money: both goods are marked with 0 coins, and the refusal
    // comes at Confirm.
    ASSERT_TRUE(ChooseShopGoods(*harness, *driver, {0, 1}));
    town.sent.clear();
    ASSERT_TRUE(ConfirmShopDeal(*driver));
    EXPECT_EQ(town.Tips(), (std::vector<std::string>{"金币不足"}));
    EXPECT_EQ(shop->ChosenShopItems().size(), 2u);
    EXPECT_EQ(GoodsMarks(shop), 2);
    EXPECT_TRUE(Player().items.empty());
    EXPECT_EQ(Money(), 0);
}

TEST_F(ShopPanelTest, ASwitchOfPartForgetsTheChoiceAndItsMarks)
{
    Give(ItemType::Food, 0, 1);
    ShopPanel* shop = Open();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(ChooseShopGoods(*harness, *driver, {1}));
    // This helper taps the Sell part first, and that switch drops the chosen good. The bag entry
    // is tapped afterwards, so it stays chosen.
    ASSERT_TRUE(ChooseShopBagEntries(*harness, *driver, {0}));
    EXPECT_TRUE(shop->ChosenShopItems().empty());
    EXPECT_EQ(shop->ChosenItems().size(), 1u);
    EXPECT_EQ(GoodsMarks(shop), 0);
    ASSERT_TRUE(ShopTap(*driver, std::string(kShop) + "Rim/DownPart/BuyPart"));
    EXPECT_TRUE(shop->ChosenItems().empty());
    EXPECT_EQ(BagMarks(shop), 0);
    EXPECT_EQ(shop->BubbleText(), ShopPanel::kBuyIdle);
    // Confirming with nothing chosen changes nothing.
    ASSERT_TRUE(ConfirmShopDeal(*driver));
    EXPECT_EQ(Money(), 100);
    EXPECT_EQ(Player().items.size(), 1u);
}

TEST_F(ShopPanelTest, RefreshDrawsANewStockFreeAndForgetsTheGoodsChosen)
{
    ShopPanel* shop = Open();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(ChooseShopGoods(*harness, *driver, {0}));
    // Holding the old good keeps its address from being reused by a new one. Objects are compared
    // and not record ids, because a fresh draw may pick the same record again.
    const ShopGoods first = shop->ShopItems().front();
    ASSERT_TRUE(ShopTap(*driver, std::string(kShop) + "Rim/ItemPart/BuyView/Refresh"));
    EXPECT_NE(shop->ShopItems().front(), first);
    EXPECT_EQ(shop->ShopItems().size(), 8u);
    EXPECT_TRUE(shop->ChosenShopItems().empty());
    EXPECT_EQ(GoodsMarks(shop), 0);
    EXPECT_EQ(Money(), 100);
}

TEST_F(ShopPanelTest, ReturningClosesBehindTheTransitionAndRunsTheCloseAction)
{
    int closed = 0;
    ASSERT_NE(Open([&closed] { ++closed; }), nullptr);
    ASSERT_TRUE(LeaveShop(*harness, *driver));
    EXPECT_EQ(closed, 1);
    // Reopened without an action, the shop begins in Buy with a fresh stock and runs nothing on close.
    ShopPanel* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->CurPartType(), ShopPartType::Buy);
    ASSERT_TRUE(LeaveShop(*harness, *driver));
    // An action kept from the first opening would have made this 2.
    EXPECT_EQ(closed, 1);
}

TEST_F(ShopPanelTest, GoodsWithoutAnItemAreNeitherPaidForNorGivenNorCounted)
{
    OnlyGoodsWithoutItems();
    auto& counters = Logic::GeneralInfo::Instance().achieveProcessDic;
    counters.Set(Config::AchieveActionType::BuildType_Shopping, 0);
    ShopPanel* shop = Open();
    ASSERT_NE(shop, nullptr);
    // Only the four draws of tier 0 find a record.
    EXPECT_EQ(shop->ShopItems().size(), 4u);
    ASSERT_TRUE(ChooseShopGoods(*harness, *driver, {0, 1}));
    EXPECT_EQ(shop->BubbleText(), ShopPanel::kBuyIdle);
    town.sent.clear();
    ASSERT_TRUE(ConfirmShopDeal(*driver));
    EXPECT_EQ(Money(), 100);
    EXPECT_TRUE(Player().items.empty());
    EXPECT_TRUE(town.Tips().empty());
    EXPECT_EQ(*counters.Find(Config::AchieveActionType::BuildType_Shopping), 0);
    // Unlike a deal refused for lack of money, this one clears the choice and its marks, though
    // the goods stay unsold.
    EXPECT_TRUE(shop->ChosenShopItems().empty());
    EXPECT_EQ(GoodsMarks(shop), 0);
    EXPECT_FALSE(shop->ShopItems()[0]->IsSold);
    EXPECT_EQ(shop->BubbleText(), ShopPanel::kBuyIdle);
}

} // namespace Halvek::Testing
