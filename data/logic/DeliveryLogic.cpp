#include "data/logic/DeliveryLogic.h"

#include "data/logic/LogicContext.h"

namespace Halvek::Logic {

void DeliveryLogic::Init(const Config::DeliveryData& data)
{
    _curType = data.DeliveryType;
    _curNpc = data.DeliveryNpc;
    _curBuildingType = data.BuildingType;
}

void DeliveryLogic::Delivery(std::function<void()> ac)
{
    switch (_curType) {
    case Config::DeliveryType::None:
    case Config::DeliveryType::Person:
        if (ac) {
            ac();
        }
        break;
    case Config::DeliveryType::Area:
        // No panel takes this key yet; whoever takes it owns running the action.
        LogicContext::Send("EveAreaPartGotoBuilding", BuildingPara{std::move(ac), _curBuildingType});
        break;
    }
}

} // namespace Halvek::Logic
