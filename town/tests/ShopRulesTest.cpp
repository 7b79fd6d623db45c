/*
 * Checks the rules behind the shop and the inn without a screen: drawing a stock, buying, selling,
 * buying everything at once and sleeping. A test sets money and bag, makes goods straight from
 * shop records, applies a rule, and reads back the DealResult, the money, the bag and the IsSold
 * flags. Refusals are checked as closely as finished deals, since they must leave the money
 * untouched. The purchase counter is shared, so tests compare it with a value read beforehand.
 */
#include "town/tests/TownFixture.h"

#include "town/ShopRules.h"

#include "data/logic/GeneralInfo.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ResMgr.h"
#include "data/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Halvek::Testing {

namespace {

using Config::EveBuildingType;
using Config::ItemType;
using Logic::ConsumablesType;

class ShopRulesTest : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        Player().ClearItem();
        SetMoney(0);
    }
    // Goods of the shop record `id` of the default pack, unsold.
    static ShopGoods Goods(int id)
    {
        // Each call makes a separate object, so two Goods(0) are two buns with their own IsSold
        // flags. The id must exist in the records loaded at that moment, which
        // RecordsWithAMissingItem changes.
        auto goods = std::make_shared<Logic::ShopItemLogic>();
        goods->Init(*Mgr::ConfigDataMgr::Instance().GetAimShopItemDataById(id));
        return goods;
    }
    static int Shopping()
    {
        auto& counters = Logic::GeneralInfo::Instance().achieveProcessDic;
        // A counter with no entry yet is entered as 0, so the second Find has a value to point to.
        if (counters.Find(Config::AchieveActionType::BuildType_Shopping) == nullptr)
            counters.Set(Config::AchieveActionType::BuildType_Shopping, 0);
        return *counters.Find(Config::AchieveActionType::BuildType_Shopping);
    }
    // Replaces the shop records for this test: a good of tier 0 naming the bun, and one naming a food
    // record that does not exist.
    void RecordsWithAMissingItem()
    {
        std::vector<Engine::DataError> errors;
        ReplaceShopRecords(R"({"$class":"ShopConfig","BaseItemList":[
            {"Id":0,"ItemTypeData":{"Type":"Food","Id":0},"Price":5,"ItemLv":0,"Weight":1,"BuildingType":["Shop","Inn"]},
            {"Id":1,"ItemTypeData":{"Type":"Food","Id":99},"Price":7,"ItemLv":0,"Weight":1,"BuildingType":["Shop","Inn"]}]})",
                           &errors);
        // Naming a missing item is no load error, so such goods reach the shop and have to be
        // caught when bought.
        ASSERT_TRUE(errors.empty());
    }
};

} // namespace

TEST_F(ShopRulesTest, StocksDrawEachTierByWeightAndMayRepeat)
{
    // Weights of the default pack: shop tier 0 is 干粮 3, 伤药 2, 野果 2; tier 1 素斋 2, 伤药包 1; tier 2
    // 清心丹 1, 仙桃 1; the inn's tier 0 is 干粮 3, 野果 2, 客栈酒菜 1.
    struct Case {
        // The draws are the random floats handed out in order, ids the records they should pick,
        // and sums the upper bounds asked for, which are the tiers' total weights.
        EveBuildingType building;
        std::vector<float> draws;
        std::vector<int> ids;
        std::vector<float> sums;
    };
    // The shop's tier 0 weights 3, 2 and 2 form bands from 0 to 3, 3 to 5 and 5 to 7, so draws
    // 0.5, 4, 6 and 1 pick ids 0, 1, 3 and 0. A draw on a border belongs to the next band: at the
    // inn, 3 picks id 3. The total stays 7 through all four draws because a drawn record is not
    // taken out.
    const std::vector<Case> cases{
        {EveBuildingType::Shop,
         {0.5f, 4.f, 6.f, 1.f, 2.5f, 0.5f, 1.5f, 0.5f},
         {0, 1, 3, 0, 5, 4, 6, 2},
         {7, 7, 7, 7, 3, 3, 2, 2}},
        {EveBuildingType::Shop, {}, {0, 0, 0, 0, 4, 4, 2, 2}, {7, 7, 7, 7, 3, 3, 2, 2}},
        {EveBuildingType::Inn, {5.5f, 3.5f, 0.f, 4.f, 5.9f, 1.f, 2.f, 3.f}, {7, 3, 0, 3, 7, 0, 0, 3}, {6, 6, 6, 6, 6, 6, 6, 6}},
    };
    for (const Case& c : cases) {
        ScopedRandom random;
        random.engine.floats.assign(c.draws.begin(), c.draws.end());
        std::vector<int> ids;
        for (const ShopGoods& goods : ShopRules::DrawStock(c.building)) {
            ids.push_back(goods->GetConfigData()->Id);
            EXPECT_FALSE(goods->IsSold);
        }
        EXPECT_EQ(ids, c.ids) << static_cast<int>(c.building);
        std::vector<float> sums;
        for (const auto& [low, high] : random.engine.floatCalls) sums.push_back(high);
        EXPECT_EQ(sums, c.sums) << static_cast<int>(c.building);
    }
}

TEST_F(ShopRulesTest, ATierWithoutRecordsLeavesItsDrawsOut)
{
    RecordsWithAMissingItem();
    // Both records are tier 0, so the shop's four draws from higher tiers find nothing and add no
    // entry, while the inn draws all eight from tier 0.
    EXPECT_EQ(ShopRules::DrawStock(EveBuildingType::Shop).size(), 4u);
    EXPECT_EQ(ShopRules::DrawStock(EveBuildingType::Inn).size(), 8u);
}

TEST_F(ShopRulesTest, BuyingAndSellingBackKeepMoneyAndBagInStep)
{
    SetMoney(100);
    const int counted = Shopping();
    // Two buns at 5 and a herb at 8 make 18, leaving 82. The herb sells for only 6, so selling
    // everything back ends at 98.
    const std::vector<ShopGoods> chosen{Goods(0), Goods(1), Goods(0)};
    EXPECT_EQ(ShopRules::BuyTotal(chosen), 18);
    std::vector<std::string> tips;
    EXPECT_EQ(ShopRules::Buy(Player(), chosen, tips), DealResult::Done);
    EXPECT_EQ(tips, (std::vector<std::string>{"获得1个<粗面馍>", "获得1个<止血草>", "获得1个<粗面馍>"}));
    EXPECT_EQ(Money(), 82);
    EXPECT_EQ(Shopping(), counted + 3);
    EXPECT_EQ(Held(ItemType::Food, 0), 2);
    EXPECT_EQ(Held(ItemType::MedicinalMat, 0), 1);
    for (const ShopGoods& goods : chosen) EXPECT_TRUE(goods->IsSold);
    // Sold goods cannot be had again, nor paid for.
    EXPECT_EQ(ShopRules::BuyTotal(chosen), 0);

    // The two stacks go back whole at their items' unit prices: two buns at 5, the herb at 6.
    const std::vector<BagEntry> bag = Player().items;
    ASSERT_EQ(bag.size(), 2u);
    EXPECT_EQ(ShopRules::SellTotal(bag), 16);
    // The bag is a copy, so it still lists both entries while Sell empties the player's own list.
    EXPECT_EQ(ShopRules::Sell(Player(), bag), DealResult::Done);
    EXPECT_TRUE(Player().items.empty());
    EXPECT_EQ(Money(), 98);
}

TEST_F(ShopRulesTest, ShortOfMoneyNothingIsBoughtAndNothingPaid)
{
    // One coin under the 18 needed. The two buns alone would be affordable, but the deal is all or
    // nothing.
    SetMoney(17);
    const std::vector<ShopGoods> chosen{Goods(0), Goods(1), Goods(0)};
    std::vector<std::string> tips;
    EXPECT_EQ(ShopRules::Buy(Player(), chosen, tips), DealResult::Short);
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(Money(), 17);
    EXPECT_TRUE(Player().items.empty());
    for (const ShopGoods& goods : chosen) EXPECT_FALSE(goods->IsSold);
}

TEST_F(ShopRulesTest, GoodsWithoutAnItemRecordAreNeitherChargedNorSoldNorCounted)
{
    RecordsWithAMissingItem();
    SetMoney(20);
    const int counted = Shopping();
    const ShopGoods bun = Goods(0);
    const ShopGoods ghost = Goods(1);
    EXPECT_TRUE(ShopRules::CanBeHad(*bun));
    EXPECT_FALSE(ShopRules::CanBeHad(*ghost));
    EXPECT_EQ(ShopRules::BuyTotal({bun, ghost}), 5);

    std::vector<std::string> tips;
    EXPECT_EQ(ShopRules::Buy(Player(), {ghost}, tips), DealResult::Nothing);
    EXPECT_EQ(Money(), 20);
    EXPECT_EQ(Shopping(), counted);

    // The ghost comes first to show that a skipped good does not hold up the one behind it; only
    // the bun's 5 coins are paid.
    EXPECT_EQ(ShopRules::Buy(Player(), {ghost, bun}, tips), DealResult::Done);
    EXPECT_EQ(tips, (std::vector<std::string>{"获得1个<粗面馍>"}));
    EXPECT_EQ(Money(), 15);
    EXPECT_EQ(Shopping(), counted + 1);
    EXPECT_FALSE(ghost->IsSold);
    EXPECT_TRUE(bun->IsSold);
    EXPECT_EQ(Player().items.size(), 1u);
}

TEST_F(ShopRulesTest, SellingAStackPaysEveryPieceAndRemovesTheWholeEntry)
{
    ASSERT_NE(Player().GetItemByType(ItemType::Food, 0, 3, false), "");
    ASSERT_NE(Player().GetItemByType(ItemType::Food, 1, 1, false), "");
    // A copy of the entry, since the front of the list is the fruit once the buns are sold.
    const BagEntry buns = Player().items.front();
    EXPECT_EQ(ShopRules::Sell(Player(), {buns}), DealResult::Done);
    EXPECT_EQ(Money(), 15);
    ASSERT_EQ(Player().items.size(), 1u);
    EXPECT_EQ(Player().items.front()->Name(), "野果");
    EXPECT_EQ(ShopRules::Sell(Player(), {}), DealResult::Nothing);
    EXPECT_EQ(Money(), 15);
}

TEST_F(ShopRulesTest, BuyingTheWholeStockTakesTheFixedPriceForWhatIsLeft)
{
    struct Case {
        std::string name;
        int money;
        std::vector<bool> sold;
        DealResult result;
        int moneyAfter;
        int buns;
    };
    // The price is 1000 however many goods are left: 1200 leaves 200, and with one bun already
    // sold 1000 still drops to 0. When everything is sold, the 5000 stays.
    const std::vector<Case> cases{
        {"all unsold", 1200, {false, false, false}, DealResult::Done, 200, 2},
        {"one already sold", 1000, {true, false, false}, DealResult::Done, 0, 1},
        {"all sold", 5000, {true, true, true}, DealResult::Nothing, 5000, 0},
        {"short", 999, {false, false, false}, DealResult::Short, 999, 0},
    };
    for (const Case& c : cases) {
        Player().ClearItem();
        SetMoney(c.money);
        // Two buns around a wild fruit, in slot order.
        std::vector<ShopGoods> stock{Goods(0), Goods(3), Goods(0)};
        for (std::size_t i = 0; i < stock.size(); ++i) stock[i]->IsSold = c.sold[i];
        EXPECT_EQ(ShopRules::BuyAll(Player(), stock), c.result) << c.name;
        EXPECT_EQ(Money(), c.moneyAfter) << c.name;
        EXPECT_EQ(Held(ItemType::Food, 0), c.buns) << c.name;
        if (c.result == DealResult::Done) {
            for (const ShopGoods& goods : stock) EXPECT_TRUE(goods->IsSold) << c.name;
        }
    }
}

TEST_F(ShopRulesTest, BuyingAStockOfGoodsWithoutItemsIsRefusedBeforeAnyPayment)
{
    RecordsWithAMissingItem();
    SetMoney(1000);
    // The 1000 coins would cover the fixed price, so the refusal comes from the goods. A null good
    // counts as one that cannot be had.
    EXPECT_EQ(ShopRules::BuyAll(Player(), {Goods(1), Goods(1), nullptr}), DealResult::Nothing);
    EXPECT_EQ(Money(), 1000);
    EXPECT_TRUE(Player().items.empty());
}

TEST_F(ShopRulesTest, ANightsSleepFillsFatigueAndEveryHpForItsPrice)
{
    AddPartners(2);
    // A limit of 40 lets a filled Hp be told apart from the 1 set below.
    for (const auto& partner : Player().partners) partner->SetFightAttr(Logic::FightAttrType::HpLimit, 40, false, false);
    for (const int money : {998, 997, 2000}) {
        SetMoney(money);
        // Set again for each amount, because a paid night leaves everyone filled and alive, which
        // would spoil the unpaid round after it.
        Player().SetAttr(Logic::AttrType::Fatigue, 1, false);
        Player().SetFightAttr(Logic::FightAttrType::Hp, 1, false, false);
        Player()._isDead = true;
        for (const auto& partner : Player().partners) {
            partner->SetFightAttr(Logic::FightAttrType::Hp, 1, false, false);
            partner->_isDead = true;
        }
        const bool paid = money >= ShopRules::kSleepCost;
        EXPECT_EQ(ShopRules::Sleep(Player()), paid ? DealResult::Done : DealResult::Short) << money;
        // The literal 998 pins the price. It is taken once for the player and the partners
        // together, so 2000 leaves 1002.
        EXPECT_EQ(Money(), paid ? money - 998 : money) << money;
        const int fatigueLimit = Player().GetAttrLimitValue(Logic::AttrType::Fatigue);
        EXPECT_EQ(Player().GetAttr(Logic::AttrType::Fatigue), paid ? fatigueLimit : 1) << money;
        EXPECT_EQ(Player().IsDead(), !paid) << money;
        EXPECT_EQ(Player().GetFightAttr(Logic::FightAttrType::Hp),
                  paid ? Player().GetFightAttrLimit(Logic::FightAttrType::Hp) : 1)
            << money;
        for (const auto& partner : Player().partners) {
            EXPECT_EQ(partner->IsDead(), !paid) << money;
            EXPECT_EQ(partner->GetFightAttr(Logic::FightAttrType::Hp),
                      paid ? partner->GetFightAttrLimit(Logic::FightAttrType::Hp) : 1)
                << money;
        }
    }
}

} // namespace Halvek::Testing
