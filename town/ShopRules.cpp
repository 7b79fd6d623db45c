/*
 * Holds the money and goods rules of shop and inn as functions without state of their own: what
 * changes is the player and the IsSold flag of the goods passed in. CanBeHad is the shared gate
 * that totals and purchases go through. A deal tests the money before it changes anything, and its
 * result tells the caller whether to give a tip, clear the choice or do nothing.
 */
#include "town/ShopRules.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"

namespace Halvek {

namespace {

using Logic::ConsumablesType;

// A null record gives null goods, which DrawStock leaves out. Each call makes a new object, so
// goods from the same record are sold separately.
ShopGoods NewGoods(const Config::ShopItemData* record)
{
    if (record == nullptr) return nullptr;
    auto goods = std::make_shared<Logic::ShopItemLogic>();
    goods->Init(*record);
    return goods;
}

} // namespace

std::vector<ShopGoods> ShopRules::DrawStock(Config::EveBuildingType building)
{
    const auto& config = Mgr::ConfigDataMgr::Instance();
    std::vector<ShopGoods> stock;
    for (int i = 0; i < kStockCount; ++i) {
        const int tier = building == Config::EveBuildingType::Shop ? kShopTiers[i] : 0;
        if (ShopGoods goods = NewGoods(config.GetRandShopItemData(tier, building))) stock.push_back(std::move(goods));
    }
    return stock;
}

// A true result also guarantees a non-null shop record, which Buy and BuyAll rely on when they
// read it unchecked.
bool ShopRules::CanBeHad(const Logic::ShopItemLogic& goods)
{
    if (goods.IsSold) return false;
    const Config::ShopItemData* record = goods.GetConfigData();
    return record != nullptr && Logic::BaseItemLogic::GetItemData(goods.ItemId, record->ItemTypeData.Type) != nullptr;
}

int ShopRules::GoodsPrice(const Logic::ShopItemLogic& goods)
{
    const Config::ShopItemData* record = goods.GetConfigData();
    return record != nullptr ? record->Price : 0;
}

int ShopRules::BuyTotal(const std::vector<ShopGoods>& chosen)
{
    int total = 0;
    for (const ShopGoods& goods : chosen) {
        if (goods != nullptr && CanBeHad(*goods)) total += GoodsPrice(*goods);
    }
    return total;
}

int ShopRules::SellTotal(const std::vector<BagEntry>& chosen)
{
    int total = 0;
    for (const BagEntry& entry : chosen) {
        // Two entries, 4 pieces at 30 and 1 at 50, come to 170.
        if (entry != nullptr) total += entry->GetPrice() * entry->Count();
    }
    return total;
}

DealResult ShopRules::Buy(Logic::PlayerLogic& player, const std::vector<ShopGoods>& chosen, std::vector<std::string>& tips)
{
    const int total = BuyTotal(chosen);
    // Free goods skip the money test.
    if (total > 0 && !player.JudgeConsumablesEnough(ConsumablesType::Money, total)) return DealResult::Short;
    int paid = 0;
    bool granted = false;
    for (const ShopGoods& goods : chosen) {
        // Tested again inside the loop because IsSold changes on the way: goods listed twice are
        // granted once.
        if (goods == nullptr || !CanBeHad(*goods)) continue;
        const Config::ShopItemData* record = goods->GetConfigData();
        const std::string text = player.GetItemByType(record->ItemTypeData.Type, goods->ItemId, 1, false);
        // An empty text means the grant failed, so the goods stay unsold and unpaid. With goods at
        // 100 and 50 where the second fails, 100 is paid.
        if (text.empty()) continue;
        goods->IsSold = true;
        granted = true;
        paid += record->Price;
        tips.push_back(text);
        Logic::GeneralInfo::Instance().AddAchieveCountByType(Config::AchieveActionType::BuildType_Shopping, 1);
    }
    if (!granted) return DealResult::Nothing;
    if (paid > 0) player.CostConsumables(ConsumablesType::Money, paid);
    return DealResult::Done;
}

DealResult ShopRules::Sell(Logic::PlayerLogic& player, const std::vector<BagEntry>& chosen)
{
    if (chosen.empty()) return DealResult::Nothing;
    // Summed before the removal, so that taking entries out of the bag cannot affect the counts.
    const int total = SellTotal(chosen);
    for (const BagEntry& entry : chosen) {
        if (entry != nullptr) player.RemoveItem(entry.get());
    }
    player.AddConsumables(ConsumablesType::Money, total);
    return DealResult::Done;
}

DealResult ShopRules::BuyAll(Logic::PlayerLogic& player, const std::vector<ShopGoods>& stock)
{
    bool anyLeft = false;
    for (const ShopGoods& goods : stock) anyLeft = anyLeft || (goods != nullptr && CanBeHad(*goods));
    if (!anyLeft) return DealResult::Nothing;
    if (!player.JudgeConsumablesEnough(ConsumablesType::Money, kBuyAllCost)) return DealResult::Short;
    // The fixed price is taken before the grants and does not depend on how many succeed; goods
    // whose grant fails stay unsold.
    player.CostConsumables(ConsumablesType::Money, kBuyAllCost);
    for (const ShopGoods& goods : stock) {
        if (goods == nullptr || !CanBeHad(*goods)) continue;
        const Config::ShopItemData* record = goods->GetConfigData();
        if (!player.GetItemByType(record->ItemTypeData.Type, goods->ItemId, 1, false).empty()) goods->IsSold = true;
    }
    return DealResult::Done;
}

DealResult ShopRules::Sleep(Logic::PlayerLogic& player)
{
    // Tested first, so a short purse leaves fatigue and HP as they were.
    if (!player.JudgeConsumablesEnough(ConsumablesType::Money, kSleepCost)) return DealResult::Short;
    player.CostConsumables(ConsumablesType::Money, kSleepCost);
    player.SetAttr(Logic::AttrType::Fatigue, player.GetAttrLimitValue(Logic::AttrType::Fatigue), false);
    player.RecoverFullHp();
    return DealResult::Done;
}

} // namespace Halvek
