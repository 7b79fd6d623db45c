/*
 * Covers what happens to items in a run: gaining, merging, paying, using and marking them, and the
 * special kinds for the tower, shop, workshop, deliveries and road events. The fixture loads small
 * JSON tables, and the logic looks rows up there by id and kind. Ordinary gains end up in the
 * player's items list, tower items added through AddBabelItem in a list of their own. Effects
 * change the player's attributes or reach the fight screen, and tips and other messages are
 * recorded by the fake services, where the tests read them.
 */
#include "LogicTestSupport.h"

#include "data/config/TravelRecords.h"
#include "data/logic/DeliveryLogic.h"
#include "data/logic/HitDraItemLogic.h"
#include "data/logic/ItemNeedLogic.h"
#include "data/logic/ShopItemLogic.h"
#include "data/logic/WorkshopLogic.h"
#include "data/ui/TipParas.h"

using namespace Halvek;
using namespace Halvek::Logic;
using Config::ItemType;

namespace {

// The tables reuse ids on purpose: 5 is both a food and a piece of equipment, and 3 is both a
// mission item and a tower item. A lookup that ignored the kind would therefore return the wrong
// row.
class Inventory : public Testing::RunStateTest {
protected:
    void SetUp() override
    {
        Asset("FoodConfig", R"({"BaseItemList":[
            {"ID":5,"Name":"香","Description":"吃下恢复{0}点体，{0}","Price":4,
             "Effects":[{"EffectType":"Attribute","AttrType":"Fatigue","Value":5}]},
            {"ID":6,"Name":"水","Description":"无味"}]})");
        Asset("EquipConfig", R"({"BaseItemList":[{"ID":5,"Name":"钵","Price":9}]})");
        Asset("MisItemConfig", R"({"BaseItemList":[{"ID":3,"Name":"信"}]})");
        Asset("MedicinalMatConfig", R"({"BaseItemList":[{"ID":2,"Name":"参"}]})");
        Asset("WorkshopConfig", R"({"BaseItemList":[{"ID":8,"Name":"木鱼","Price":12}]})");
        // Two slots sell the same food at 3 and 7 while the food's own price is 4, so each test
        // can tell which price it got.
        Asset("ShopConfig", R"({"BaseItemList":[{"Id":1,"ItemTypeData":{"Type":"Food","Id":5},"Price":3},
                                                 {"Id":2,"ItemTypeData":{"Type":"Food","Id":5},"Price":7}]})");
        Asset("BabelConfig", R"({"BaseItemList":[
            {"ID":3,"Name":"护身符","Price":20,"ConsumablesType":"WishPower","BabelItemType":"Help",
             "EffectDatas":[{"EffectType":"ImmuneEnemyAttack","ItemEffectValueX":2}]},
            {"ID":4,"Name":"迷烟","BabelItemType":"Props",
             "EffectDatas":[{"EffectType":"EnemyCanNotAttack","ItemEffectValueX":2.9,"ItemEffectValueY":1.5},
                            {"EffectType":"KillEnemy","KillEnemyParas":[{"KillRate":0.5,"Count":1},{"KillRate":1,"Count":2}]}]}]})");
        // Fatigue 10 with a limit of 100 leaves room for the food's gain of 5 per piece, so
        // results read as 10 plus five times the pieces eaten.
        player->SetAttr(AttrType::FatigueLimit, 100, false);
        player->SetAttr(AttrType::Fatigue, 10, false);
        // Whatever was sent during setup is dropped, so the tests count only their own messages.
        services.sent.clear();
    }
};

} // namespace

TEST_F(Inventory, EqualItemsMergeByIdAndType)
{
    EXPECT_EQ(player->GetItemByType(ItemType::Food, 5, 2, false), "获得2个<香>");
    // Two and three pieces become one entry with a count of 5; the price stays that of a single
    // piece.
    player->GetItemByType(ItemType::Food, 5, 3, false);
    ASSERT_EQ(player->items.size(), 1u);
    EXPECT_EQ(player->items[0]->count, 5);
    EXPECT_EQ(player->items[0]->GetPrice(), 4);
    // The same id with another kind makes a second entry. This is the only gain that passes true
    // as its last argument, and so the only one that shows a tip.
    player->GetItemByType(ItemType::Equip, 5, 1, true);
    EXPECT_EQ(player->items.size(), 2u);
    EXPECT_EQ(player->items[1]->itemType, ItemType::Equip);
    EXPECT_EQ(services.Tips(), (std::vector<std::string>{"获得1个<钵>"}));
    // Both grant objects are stage gains, the merged one included.
    EXPECT_EQ(player->_curEveItem.size(), 3u);
}

TEST_F(Inventory, EveryKindGetsItsTypeAndUnknownKindsGiveNothing)
{
    player->GetItemByType(ItemType::Babel, 3, 1, false);
    player->GetItemByType(ItemType::Mission, 3, 1, false);
    player->GetItemByType(ItemType::MedicinalMat, 2, 1, false);
    player->GetItemByType(ItemType::Workshop, 8, 1, false);
    ASSERT_EQ(player->items.size(), 4u);
    EXPECT_EQ(player->items[0]->itemType, ItemType::Babel);
    // The cast checks the class that was created, since tower items need the effects that a plain
    // item entry does not offer.
    EXPECT_NE(dynamic_cast<BabelItemLogic*>(player->items[0].get()), nullptr);
    EXPECT_EQ(player->items[1]->itemType, ItemType::Mission);
    EXPECT_EQ(player->items[2]->itemType, ItemType::MedicinalMat);
    EXPECT_EQ(player->items[3]->GetPrice(), 12);
    // Two entries with id 3 live side by side and are told apart by kind. This overload takes the
    // id first, the one with a count takes the kind first.
    EXPECT_TRUE(player->JudgeHasItem(3, ItemType::Babel));
    EXPECT_TRUE(player->JudgeHasItem(3, ItemType::Mission));

    // No row, no record: no entry and no empty tip.
    EXPECT_EQ(player->GetItemByType(ItemType::HitDra, 1, 1, true), "");
    EXPECT_EQ(player->GetItemByType(ItemType::Food, 77, 1, true), "");
    EXPECT_EQ(player->items.size(), 4u);
    EXPECT_TRUE(services.Tips().empty());
}

// Every gain asks the meta state whether a role waits for that item.
TEST_F(Inventory, GainingTheAimedItemUnlocksTheRoleThatWaitsForIt)
{
    Asset("CharacterTempConfig", R"({"BaseItemList":[{"Id":0,"Name":"僧"},
        {"Id":4,"Name":"猴","UnlockConditions":[{"ConditionType":"GetAimItem","AimItem":{"Type":"Equip","Id":5}}]}]})");
    // Food 5 shares its id with the awaited equipment 5, so the unlock must compare the kind as
    // well. Role 0 has no conditions and is open from the start.
    player->GetItemByType(ItemType::Food, 5, 1, false);
    EXPECT_EQ(info().UnlockedProfessionsList(), (std::vector<int>{0}));
    player->GetItemByType(ItemType::Equip, 5, 1, false);
    EXPECT_EQ(info().UnlockedProfessionsList(), (std::vector<int>{0, 4}));
    EXPECT_EQ(services.Tips(), (std::vector<std::string>{"解锁新角色：猴"}));
}

TEST_F(Inventory, FindingAndCounting)
{
    // A count of 0 asks whether there is an entry at all, not whether 0 pieces are enough, so it
    // fails while nothing is held.
    EXPECT_FALSE(player->JudgeHasItem(ItemType::Food, 5, 0));
    player->GetItemByType(ItemType::Food, 5, 1, false);
    EXPECT_TRUE(player->JudgeHasItem(ItemType::Food, 5, 0));
    EXPECT_TRUE(player->JudgeHasItem(ItemType::Food, 5, 1));
    EXPECT_FALSE(player->JudgeHasItem(ItemType::Food, 5, 2));
    EXPECT_TRUE(player->JudgeHasItemType(ItemType::Food));
    EXPECT_FALSE(player->JudgeHasItemType(ItemType::Equip));
    EXPECT_EQ(player->GetPlayerItem(5, ItemType::Equip), nullptr);
}

// Paying takes pieces from the stack; an entry goes only when it is empty.
TEST_F(Inventory, PayingPartOfAStackTakesPiecesNotTheStack)
{
    player->GetItemByType(ItemType::Food, 5, 4, false);
    EXPECT_TRUE(player->CostAimItem(5, 1, ItemType::Food));
    ASSERT_EQ(player->items.size(), 1u);
    EXPECT_EQ(player->items[0]->count, 3);
    // Asking for 4 of the remaining 3 is refused as a whole; no partial payment is taken, and the
    // count must still be 3 afterwards.
    EXPECT_FALSE(player->CostAimItem(5, 4, ItemType::Food));
    EXPECT_EQ(player->items[0]->count, 3);
    EXPECT_TRUE(player->CostAimItem(5, 3, ItemType::Food));
    EXPECT_TRUE(player->items.empty());
}

TEST_F(Inventory, UsingAppliesTheEffectsPerPieceAndRemovesAnEmptyEntry)
{
    player->GetItemByType(ItemType::Food, 5, 2, false);
    // This shared pointer keeps the item alive after its entry leaves the player's list, so it can
    // still be asked for its description below.
    const auto food = player->items[0];
    // Three pieces are asked for and two are held, so two are eaten: 10 + 2 * 5 = 20. The call
    // still answers true.
    EXPECT_TRUE(food->Use(3, true));
    EXPECT_EQ(player->GetAttr(AttrType::Fatigue), 20);
    EXPECT_TRUE(player->items.empty());
    // The tip names the effect of one piece, and both {0} marks in the description are filled in.
    // Only GetEffectDesc multiplies by the count it is given.
    EXPECT_EQ(services.Tips(), (std::vector<std::string>{"吃下恢复5点体，5"}));
    // One use is counted, although it ate two pieces.
    EXPECT_EQ(*info().r_UseItemCount.Find(ItemType::Food), 1);
    EXPECT_EQ(food->GetEffectDesc(2), "吃下恢复10点体，10");

    player->GetItemByType(ItemType::Food, 6, 1, false);
    // This food has no effects, so a fixed sentence is shown instead of its description.
    player->UseItem(ItemType::Food, 6, 1);
    EXPECT_EQ(services.Tips().back(), "似乎没什么效果");
}

TEST_F(Inventory, ANonPositiveUseIsRefused)
{
    player->GetItemByType(ItemType::Food, 5, 2, false);
    const auto food = player->items[0];
    EXPECT_FALSE(food->Use(0, true));
    EXPECT_FALSE(food->Use(-2, true));
    // A refused use must leave both the stack and the attribute untouched; subtracting a negative
    // number would otherwise add pieces.
    EXPECT_EQ(food->count, 2);
    EXPECT_EQ(player->GetAttr(AttrType::Fatigue), 10);
}

TEST_F(Inventory, WorkshopMarksAreClampedToTheCount)
{
    player->GetItemByType(ItemType::Food, 5, 4, false);
    auto& item = *player->items[0];
    // Seven marks on four pieces are cut to 4, so no unmarked piece is left. Paying the marked
    // ones then brings the count to 0.
    item.SetUsedCount(7);
    EXPECT_EQ(item.UsedCount(), 4);
    EXPECT_FALSE(item.JudgeHasEnableCount());
    item.CostUsedCount();
    EXPECT_EQ(item.count, 0);
    player->ResetDisabledCount();
    EXPECT_EQ(item.UsedCount(), 0);
    EXPECT_EQ(BaseItemLogic::GetItemTypeName(ItemType::HitDra), "九头虫小游戏道具");
    EXPECT_EQ(BaseItemLogic::GetItemTypeName(ItemType::Babel), "");
    // Mission row 3 exists in the loaded tables, but this lookup answers null for that kind, so
    // callers must check the result.
    EXPECT_EQ(BaseItemLogic::GetItemData(3, ItemType::Mission), nullptr);
}

TEST_F(Inventory, TowerItemsStackByIdAndHelpInFights)
{
    // Builds a new object each time, so stacking has to go by id and cannot succeed by finding the
    // same pointer.
    auto buy = [&] {
        auto item = std::make_shared<BabelItemLogic>();
        item->Init(*config.GetAimBabelItemById(3));
        return item;
    };
    player->AddBabelItem(buy(), true);
    player->AddBabelItem(buy(), false);
    auto two = buy();
    two->count = 2;
    player->AddBabelItem(two, false);
    ASSERT_EQ(player->BabelItemLogics.size(), 1u);
    // 1 + 1 + 2 pieces: an added item brings its whole count, not just one piece. Only the first
    // add asked for a tip.
    EXPECT_EQ(player->BabelItemLogics[0]->count, 4);
    EXPECT_EQ(player->BabelItemLogics[0]->GetPrice(), 20);
    EXPECT_EQ(services.Tips(), (std::vector<std::string>{"获得了护身符"}));

    // The fight counts down a copy: the item's own effect stays whole for the next fight.
    player->BabelHelpTakeEffect();
    player->BabelHelpTakeEffect();
    ASSERT_EQ(services.babelEffects.size(), 2u);
    const auto& own = player->BabelItemLogics[0]->_effectLogics[0];
    EXPECT_NE(services.babelEffects[0].second, own);
    // Using up the first fight's copy must leave the item's own value at 2, or the protection
    // would be gone for good after one fight.
    services.babelEffects[0].second->SetValueX(0);
    EXPECT_FLOAT_EQ(own->ValueX(), 2);
    EXPECT_EQ(services.Tips().back(), "免疫敌方单位2次进攻");

    // The entry is removed by its address, and the main panel is told to redraw once.
    player->RemoveBabelItem(player->BabelItemLogics[0].get());
    EXPECT_EQ(services.Count("MainPanelRefreshPlayerUI"), 1);
}

TEST_F(Inventory, TowerPropsActOnTheFightScreen)
{
    BabelItemLogic props;
    props.Init(*config.GetAimBabelItemById(4));
    ASSERT_EQ(props._effectLogics.size(), 2u);
    EXPECT_EQ(props._effectLogics[1]->_killEnemyParas.size(), 2u);
    EXPECT_FLOAT_EQ(props._effectLogics[1]->_killEnemyParas[1].KillRate, 1);
    // Both effects are tried. The unit count 2.9 is cut to 2 for the fight screen, while the tip
    // shows it as written in the table.
    props.TakeEffect(5);
    EXPECT_EQ(services.paused, (std::vector<std::pair<int, float>>{{2, 1.5f}}));
    EXPECT_EQ(services.Tips(), (std::vector<std::string>{"敌方2.9个单位无法进攻1.5时间"}));
    // Outside a fight the kill effect sends nothing, so only the pause had a result.
    EXPECT_EQ(services.Count("FightPanelKillEnemyByGod"), 0);
    SetInFight(true);
    // Picks out the effects of one type; now that a fight is on, the kill message goes out.
    props.TakeEffectByType(Config::BabelEffectType::KillEnemy);
    EXPECT_EQ(services.Count("FightPanelKillEnemyByGod"), 1);
    // Taking effect does not use up a piece by itself.
    EXPECT_EQ(props.count, 1);
}

TEST_F(Inventory, AFoundItemOnTheRoadIsGivenAndEaten)
{
    Config::TravelEveData step;
    step.TravelItemType = Config::TravelItemType::Item;
    step.ItemsData = {{ItemType::Food, 5}};
    random.engine.ints = {99};
    bool finished = false;
    step.TakeEffect([&] { finished = true; }, 0);
    // The food is added and eaten in the same step: 10 + 5 = 15, and nothing stays in the items
    // list.
    EXPECT_EQ(player->GetAttr(AttrType::Fatigue), 15);
    EXPECT_TRUE(player->items.empty());
    ASSERT_FALSE(services.sent.empty());
    // The tip is found by the type of its payload, because the step may send other messages as
    // well.
    const auto tip = std::find_if(services.sent.begin(), services.sent.end(),
                                  [](const auto& m) { return m.payload.type() == typeid(UI::BaseTipPara); });
    ASSERT_NE(tip, services.sent.end());
    // The payload is copied out, so its action can be run without relying on the recorded list
    // staying unchanged.
    const auto para = std::any_cast<UI::BaseTipPara>(tip->payload);
    EXPECT_EQ(para.Info, "吃下恢复5点体，5");
    // The tip carries the step's ending: once its action has run, the callback given to TakeEffect
    // must have been called.
    para.FinishAction();
    EXPECT_TRUE(finished);
}

TEST_F(Inventory, ShopSlotsWorkshopProductsDeliveriesAndNeeds)
{
    ShopItemLogic cheap;
    ShopItemLogic dear;
    cheap.Init(*config.GetAimShopItemDataById(1));
    dear.Init(*config.GetAimShopItemDataById(2));
    // The item id comes from the slot's row, and so does the price, which keeps two slots with the
    // same food independent.
    EXPECT_EQ(cheap.ItemId, 5);
    EXPECT_EQ(cheap.GetConfigData()->Price, 3);
    EXPECT_EQ(dear.GetConfigData()->Price, 7);
    ShopItemLogic gone;
    // No shop row has this id, so the slot must cope with missing data and answer null.
    gone._id = 40;
    EXPECT_EQ(gone.GetConfigData(), nullptr);
    EXPECT_EQ(gone.GetIconAddress(), "");

    WorkshopLogic orphan;
    orphan.id = 99;
    // A product without a row costs 0 rather than failing.
    EXPECT_EQ(orphan.GetPrice(), 0);

    DeliveryLogic person;
    person._curType = Config::DeliveryType::Person;
    // An empty callback is accepted for a delivery by person; a given one is run once, inside the
    // call.
    person.Delivery(nullptr);
    int ran = 0;
    person.Delivery([&] { ++ran; });
    EXPECT_EQ(ran, 1);

    ItemNeedLogic need;
    need.Init(Config::ItemNeedData{{ItemType::Food, 5}, 2});
    // The need is two pieces of food 5: unmet with none held, met once both are there. Checking
    // takes nothing from the player.
    EXPECT_FALSE(need.CheckCondition());
    player->GetItemByType(ItemType::Food, 5, 2, false);
    EXPECT_TRUE(need.CheckCondition());
}

// Runs without the inventory fixture, since these pick-ups are built from data made on the spot
// and need no player or tables.
TEST(HitDraItems, PickUpsAreInertAndCountTheirTime)
{
    Config::HitDraItemData data;
    data.ID = 1;
    data.EffectDatas.push_back({Config::HitDraEffectType::Fever, 2, Config::HoldTimeType::Duration, 1});
    HitDraItemLogic item;
    item.Init(data);
    EXPECT_EQ(item.itemType, ItemType::HitDra);
    item.TakeEffect(1);
    auto& effect = item._effectLogics[0];
    EXPECT_FLOAT_EQ(effect.GetValue(Config::HitDraEffectType::Fever), 2);
    // Asking for a type the effect does not have gives 0 and not its own value.
    EXPECT_FLOAT_EQ(effect.GetValue(Config::HitDraEffectType::Damage), 0);
    // Another type counts as run out at once, and the 5 seconds passed here are not added to the
    // Fever time, or the next check would fail.
    EXPECT_TRUE(effect.CheckHoldTimeByType(Config::HitDraEffectType::Damage, 5));
    EXPECT_FALSE(effect.CheckHoldTimeByType(Config::HitDraEffectType::Fever, 0.5f));
    // The time adds up across calls: 0.5 was counted above, and another 0.5 reaches the duration
    // of 1.
    EXPECT_TRUE(effect.CheckDuration(0.5f));
}
