/*
 * Copies one item requirement from config and tests it against the current player's items; without
 * a player the requirement counts as unmet.
 */
#include "data/logic/ItemNeedLogic.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"

namespace Halvek::Logic {

void ItemNeedLogic::Init(const Config::ItemNeedData& data)
{
    ItemId = data.ItemTypeData.Id;
    ItemType = data.ItemTypeData.Type;
    Count = data.Count;
}

bool ItemNeedLogic::CheckCondition() const
{
    const auto* player = LogicContext::Player();
    return player != nullptr && player->JudgeHasItem(ItemType, ItemId, Count);
}

} // namespace Halvek::Logic
