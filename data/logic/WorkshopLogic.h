#pragma once

#include "data/logic/BaseItemLogic.h"

namespace Halvek::Logic {

// An item produced in the workshop.
class WorkshopLogic : public BaseItemLogic {
public:
    void Init(const Config::BaseItemData& data) override;
    // The record's price; 0 when the record is gone.
    int GetPrice() const override;
    const Config::WorkshopData* GetConfigData() const;
};

} // namespace Halvek::Logic
