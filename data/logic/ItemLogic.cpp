/*
 * Fills an item from its record, with the type set last so that it overrides the base setup.
 */
#include "data/logic/ItemLogic.h"

namespace Halvek::Logic {

void ItemLogic::Init(const Config::ItemData& data)
{
    BaseItemLogic::Init(data);
    _basePrice = data.Price;
}

void ItemLogic::InitItem(const Config::ItemData& data, Config::ItemType type)
{
    ItemLogic::Init(data);
    itemType = type;
}

} // namespace Halvek::Logic
