#pragma once

#include "data/config/CommonRecords.h"

namespace Halvek::Logic {

// A requirement of a number of pieces of one item. Not saved.
class ItemNeedLogic {
public:
    void Init(const Config::ItemNeedData& data);
    // The player's entries of that id and type hold at least Count pieces.
    bool CheckCondition() const;

    int ItemId = 0;
    Config::ItemType ItemType = Config::ItemType::RestDrop;
    int Count = 0;
};

} // namespace Halvek::Logic
