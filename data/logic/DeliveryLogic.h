#pragma once

#include "data/config/TravelRecords.h"

#include <functional>

namespace Halvek::Logic {

// The go-to-building request of an area delivery.
struct BuildingPara {
    std::function<void()> Action;
    Config::EveBuildingType BuildingType = Config::EveBuildingType::Inn;
};

// A mission's delivery: finish at once, or go to a building of the area. Not saved.
class DeliveryLogic {
public:
    void Init(const Config::DeliveryData& data);
    void Delivery(std::function<void()> ac);

    Config::DeliveryType _curType = Config::DeliveryType::None;
    Config::DeliveryNpc _curNpc = Config::DeliveryNpc::MysteryMan;
    Config::EveBuildingType _curBuildingType = Config::EveBuildingType::Inn;
};

} // namespace Halvek::Logic
