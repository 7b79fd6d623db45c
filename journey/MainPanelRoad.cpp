// The road of the journey screen: the road items that come towards the pilgrim during a leg, and the
// area marker that ends it.

#include "journey/MainPanel.h"

#include "journey/TravelItem.h"

namespace Halvek {

void MainPanel::InitTravelItem() {}

void MainPanel::CreateRandTravelItem(std::function<void()>) {}

void MainPanel::CreateTravelItem(const Config::TravelEveData* data, std::function<void()> ac)
{
    CreateTravelItem(data, std::move(ac), kTravelItemOffset);
}

void MainPanel::CreateTravelItem(const Config::TravelEveData*, std::function<void()>, float) {}

void MainPanel::CreateTravelArea(float, std::function<void()>) {}

void MainPanel::RefreshTravelItemPos(float) {}

void MainPanel::ClearTravelItem()
{
    ++legSerial_;
}

void MainPanel::RemoveTravelItem(BaseTravelItem*) {}

Engine::Vector2 MainPanel::TravelItemPos(float offset) const
{
    return {offset, kRoadY};
}

} // namespace Halvek
