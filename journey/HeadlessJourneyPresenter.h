#pragma once

#include "journey/JourneyView.h"

#include <functional>
#include <string>
#include <vector>

namespace Halvek {

// The journey's looks without a screen: it remembers what it was told. The month banner stands at once
// (as on a screen without one); the area markers' and the rest events' callbacks wait until the caller
// runs them, as the road and the event would.
class HeadlessJourneyPresenter : public JourneyView {
public:
    struct AreaMarker {
        float offset = 0;
        std::function<void()> reached;
    };

    void ShowDistance(const std::string& label) override { distance = label; }
    void ShowMonthText(const std::string& text) override { monthText = text; }
    void ShowMonthBanner(std::function<void()> shown) override;
    void HideMonthBanner() override { bannerShown = false; }
    void SetPartyWalking(bool value) override { walking = value; }
    void PlaceRoadItem() override { ++roadItems; }
    void PlaceAreaMarker(float offset, std::function<void()> reached) override;
    void MoveRoad(float dt) override { roadMoved += dt; }
    void ClearRoad() override;
    bool ShowWeather(WeatherType type) override;
    void ShowWeatherTip(const std::string& desc) override { weatherTips.push_back(desc); }
    void ShowTip(const std::string& text) override { tips.push_back(text); }
    void StartPartnerTalk() override { ++partnerTalks; }
    void StartRestEvent(std::function<void()> over) override { restEvents.push_back(std::move(over)); }
    void LegOver() override { ++legsOver; }
    void StartEndEvent(const Config::EventTreeData& asset) override { endEvents.push_back(&asset); }
    void OpenArea(const Config::TerrainData& terrain) override { areas.push_back(&terrain); }
    void SkipArea() override { ++areasSkipped; }
    void StartDeathEvent() override { ++deathEvents; }
    void OfferRestart() override { ++restartOffers; }

    // What was shown last (and how often).
    std::string distance;
    std::string monthText;
    bool bannerShown = false;
    bool walking = false;
    // The items and markers on the road now; a clear takes them away.
    int roadItems = 0;
    std::vector<AreaMarker> areaMarkers;
    float roadMoved = 0;
    int roadClears = 0;
    std::vector<WeatherType> weathers;
    std::vector<std::string> weatherTips;
    std::vector<std::string> tips;
    int partnerTalks = 0;
    std::vector<std::function<void()>> restEvents;
    int legsOver = 0;
    std::vector<const Config::EventTreeData*> endEvents;
    std::vector<const Config::TerrainData*> areas;
    int areasSkipped = 0;
    int deathEvents = 0;
    int restartOffers = 0;
};

} // namespace Halvek
