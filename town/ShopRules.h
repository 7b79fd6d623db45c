#pragma once

#include "data/config/ConfigEnums.h"
#include "data/logic/ShopItemLogic.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvek {

namespace Logic {
class BaseItemLogic;
class PlayerLogic;
} // namespace Logic

using ShopGoods = std::shared_ptr<Logic::ShopItemLogic>;
using BagEntry = std::shared_ptr<Logic::BaseItemLogic>;

// What a deal at the shop or the inn came to.
enum class DealResult {
    // Nothing was chosen or nothing could be had: nothing changed, and nothing was said.
    Nothing,
    // The money was short: nothing changed but the tip.
    Short,
    Done,
};

// The rules of the shop and the inn that hold without their widgets: the stock drawn from the shop
// records, the prices of a choice, buying, selling, the inn's buy-all and its night's sleep. Goods whose
// shop record names no item record can be neither given nor paid for, so every total and every deal
// leaves them out.
class ShopRules {
public:
    static constexpr int kStockCount = 8;
    // The shop's eight draws by tier: four of tier 0, two of tier 1, two of tier 2.
    static constexpr int kShopTiers[kStockCount] = {0, 0, 0, 0, 1, 1, 2, 2};
    static constexpr int kSleepCost = 998;
    static constexpr int kBuyAllCost = 1000;
    static constexpr float kMorningHour = 6.f;
    static constexpr const char* kShortTip = "金币不足";
    static constexpr const char* kNothingLeftTip = "已没有在售的商品";

    // Eight fresh goods for the shop (tiers as above) or the inn (all of tier 0), in draw order; a tier
    // without a record leaves its draw out, so the list is shorter.
    static std::vector<ShopGoods> DrawStock(Config::EveBuildingType building);
    // Whether the goods can be had: unsold, with a shop record that names an item record.
    static bool CanBeHad(const Logic::ShopItemLogic& goods);
    static int GoodsPrice(const Logic::ShopItemLogic& goods);
    // The price of the chosen goods that can be had.
    static int BuyTotal(const std::vector<ShopGoods>& chosen);
    // Each chosen bag entry's unit price times its count.
    static int SellTotal(const std::vector<BagEntry>& chosen);

    // Buys the chosen goods that can be had, one unit each in the order chosen, and pays for exactly
    // those. `tips` gets the text of each grant. Short of money, nothing is bought.
    static DealResult Buy(Logic::PlayerLogic& player, const std::vector<ShopGoods>& chosen, std::vector<std::string>& tips);
    // Takes every chosen bag entry whole out of the bag and pays their total.
    static DealResult Sell(Logic::PlayerLogic& player, const std::vector<BagEntry>& chosen);

    // The inn's buy-all: the fixed price for every unsold good that can be had, in slot order. With
    // nothing left to have it is refused (Nothing) before any payment.
    static DealResult BuyAll(Logic::PlayerLogic& player, const std::vector<ShopGoods>& stock);
    // The inn's night: pays the sleep, fills the pilgrim's fatigue to its limit and everyone's HP.
    static DealResult Sleep(Logic::PlayerLogic& player);
};

} // namespace Halvek
