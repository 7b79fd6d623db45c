#include "journey/HeadlessJourneyPresenter.h"

namespace Halvek {

void HeadlessJourneyPresenter::ShowMonthBanner(std::function<void()> shown)
{
    bannerShown = true;
    if (shown) shown();
}

void HeadlessJourneyPresenter::PlaceAreaMarker(float offset, std::function<void()> reached)
{
    areaMarkers.push_back({offset, std::move(reached)});
}

void HeadlessJourneyPresenter::ClearRoad()
{
    roadItems = 0;
    areaMarkers.clear();
    ++roadClears;
}

bool HeadlessJourneyPresenter::ShowWeather(WeatherType type)
{
    weathers.push_back(type);
    return true;
}

} // namespace Halvek
