#pragma once

#include "data/config/ItemRecords.h"

#include <string>

namespace Halvek::Logic {

// One goods slot of a shop or inn visit. Not saved.
class ShopItemLogic {
public:
    void Init(const Config::ShopItemData& data);
    // The slot's shop record; null when it is gone.
    const Config::ShopItemData* GetConfigData() const;
    // Address of the goods' icon ("" without a record or a valid reference).
    std::string GetIconAddress() const;

    int _id = 0;
    int ItemId = 0;
    bool IsSold = false;
};

} // namespace Halvek::Logic
