/*
 * Ties a goods slot to its shop record by id and finds the goods' icon through that record.
 */
#include "data/logic/ShopItemLogic.h"

#include "data/logic/BaseItemLogic.h"
#include "data/mgr/ConfigDataMgr.h"

namespace Halvek::Logic {

void ShopItemLogic::Init(const Config::ShopItemData& data)
{
    _id = data.Id;
    ItemId = data.ItemTypeData.Id;
    IsSold = false;
}

const Config::ShopItemData* ShopItemLogic::GetConfigData() const
{
    return Mgr::ConfigDataMgr::Instance().GetAimShopItemDataById(_id);
}

std::string ShopItemLogic::GetIconAddress() const
{
    const auto* shop = GetConfigData();
    if (shop == nullptr) {
        return {};
    }
    // The record is needed for the item's type, since the lookup takes both id and type.
    const auto* item = BaseItemLogic::GetItemData(ItemId, shop->ItemTypeData.Type);
    return item != nullptr ? item->CurIcon : std::string();
}

} // namespace Halvek::Logic
