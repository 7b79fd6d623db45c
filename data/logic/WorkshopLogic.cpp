/*
 * Builds workshop items from their base record and reads the price from config on each call, so no
 * price is stored here.
 */
#include "data/logic/WorkshopLogic.h"

#include "data/mgr/ConfigDataMgr.h"

namespace Halvek::Logic {

void WorkshopLogic::Init(const Config::BaseItemData& data)
{
    BaseItemLogic::Init(data);
    // Set after the base Init, so Workshop is the type that stays.
    itemType = Config::ItemType::Workshop;
}

int WorkshopLogic::GetPrice() const
{
    const auto* data = GetConfigData();
    return data != nullptr ? data->Price : 0;
}

const Config::WorkshopData* WorkshopLogic::GetConfigData() const
{
    return Mgr::ConfigDataMgr::Instance().GetWorkShopDataById(id);
}

} // namespace Halvek::Logic
