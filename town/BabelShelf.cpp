/*
 * Keeps two lists of goods built from config records and trades them for wish power, whose balance
 * stays with the player. Both lists are empty until the first draw, and a later draw discards
 * whatever was unsold. Redraw and purchase test the balance before changing anything, so a refusal
 * costs nothing.
 */
#include "town/BabelShelf.h"

#include "data/logic/BabelItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"

#include <algorithm>

namespace Halvek {

namespace {

std::vector<BabelShelf::Good> DrawKind(Config::BabelItemType type)
{
    std::vector<BabelShelf::Good> goods;
    for (const Config::BabelItemData* record : Mgr::ConfigDataMgr::Instance().GetRandBabelItem(BabelShelf::kGoodsPerKind, type)) {
        // Null records are skipped, so a kind can hold fewer than six goods.
        if (record == nullptr) continue;
        auto good = std::make_shared<Logic::BabelItemLogic>();
        good->Init(*record);
        goods.push_back(std::move(good));
    }
    return goods;
}

} // namespace

void BabelShelf::Draw()
{
    help_ = DrawKind(Config::BabelItemType::Help);
    props_ = DrawKind(Config::BabelItemType::Props);
}

bool BabelShelf::Redraw(Logic::PlayerLogic& player)
{
    if (!player.JudgeConsumablesEnough(Logic::ConsumablesType::WishPower, kRedrawCost)) {
        Logic::LogicContext::ShowTip(kNoWishTip);
        return false;
    }
    Draw();
    player.CostConsumables(Logic::ConsumablesType::WishPower, kRedrawCost);
    return true;
}

bool BabelShelf::Buy(Logic::PlayerLogic& player, const Good& good)
{
    if (good == nullptr) return false;
    // A balance equal to the price is enough: 10 wish power buys a good priced 10.
    if (WishPower(player) < good->GetPrice()) {
        Logic::LogicContext::ShowTip(kNoWishTip);
        return false;
    }
    player.AddBabelItem(good, true);
    player.CostConsumables(Logic::ConsumablesType::WishPower, good->GetPrice());
    // Goes last because the reference may point into the shelf's own vector, where erasing shifts
    // or destroys that element.
    Remove(good.get());
    return true;
}

bool BabelShelf::Remove(const Logic::BabelItemLogic* good)
{
    for (std::vector<Good>* kind : {&help_, &props_}) {
        // Matches by object identity, so an equal good made from the same record is not removed.
        const auto it = std::find_if(kind->begin(), kind->end(), [good](const Good& g) { return g.get() == good; });
        if (it != kind->end()) {
            kind->erase(it);
            return true;
        }
    }
    return false;
}

const std::vector<BabelShelf::Good>& BabelShelf::Goods(Config::BabelItemType type) const
{
    // Any type other than Help yields the props list.
    return type == Config::BabelItemType::Help ? help_ : props_;
}

int BabelShelf::WishPower(const Logic::PlayerLogic& player)
{
    return player.GetConsumable(Logic::ConsumablesType::WishPower);
}

} // namespace Halvek
