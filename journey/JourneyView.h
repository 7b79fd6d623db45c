#pragma once

#include "data/logic/LogicEnums.h"

#include <functional>
#include <string>

namespace Halvek {

namespace Config {
struct EventTreeData;
struct TerrainData;
} // namespace Config

// What the journey's rules ask of whatever shows them: the readouts, the party's walk, the road, the
// weather and tips, and the hand-offs to what follows on the screen after a step. Callbacks given here
// may run at once or later; a view that goes away drops them.
class JourneyView {
public:
    virtual ~JourneyView() = default;

    // --- readouts
    virtual void ShowDistance(const std::string& label) = 0;
    virtual void ShowMonthText(const std::string& text) = 0;
    // The month banner grows in; `shown` once it stands.
    virtual void ShowMonthBanner(std::function<void()> shown) = 0;
    virtual void HideMonthBanner() = 0;

    // --- the party and the road
    virtual void SetPartyWalking(bool walking) = 0;
    // One random item further up the road.
    virtual void PlaceRoadItem() = 0;
    // The marker of the next area `offset` ahead; `reached` when the pilgrim comes to it.
    virtual void PlaceAreaMarker(float offset, std::function<void()> reached) = 0;
    virtual void MoveRoad(float dt) = 0;
    virtual void ClearRoad() = 0;

    // --- weather and tips
    // The layer, the music and the log of a new weather; false (and nothing shown) for a weather the
    // view does not know.
    virtual bool ShowWeather(WeatherType type) = 0;
    // The weather's description, shown above the road.
    virtual void ShowWeatherTip(const std::string& desc) = 0;
    virtual void ShowTip(const std::string& text) = 0;

    // --- hand-offs
    virtual void StartPartnerTalk() = 0;
    // The rest event of an exhausted pilgrim; `over` when it is finished.
    virtual void StartRestEvent(std::function<void()> over) = 0;
    // The leg is over: the area change follows.
    virtual void LegOver() = 0;
    // The pilgrim's character's end event, at the goal or once the life's end was triggered.
    virtual void StartEndEvent(const Config::EventTreeData& asset) = 0;
    // The area drawn for this stop opens; its event follows from it.
    virtual void OpenArea(const Config::TerrainData& terrain) = 0;
    // No area could be drawn: the stop ends as if its event were over.
    virtual void SkipArea() = 0;
    // A dead or abandoned life: its death event.
    virtual void StartDeathEvent() = 0;
    // The life's last event is over: the restart is offered.
    virtual void OfferRestart() = 0;
};

} // namespace Halvek
