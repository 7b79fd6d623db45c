#pragma once

#include "data/logic/LogicEnums.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Object;
} // namespace Engine

namespace Halvek {

namespace Config {
struct EventTreeData;
struct TerrainData;
} // namespace Config
namespace Event {
class ETNode;
struct EventNodeRecordPara;
} // namespace Event

// How one card of an event is shown: the first of its event, whether it takes taps, and for a replayed
// step whether it is the last one, the option the replay took and the saved step it shows.
struct CardShow {
    bool isPrime = false;
    bool canClick = true;
    bool isRevertEvent = false;
    bool isRevertLast = false;
    int tmpIndex = 0;
    std::shared_ptr<Event::EventNodeRecordPara> tmpPara;
};

// What the journey's rules ask of whatever shows them: the readouts, the party's walk, the road, the
// weather and tips, the event's cards, the forms a node opens, and the hand-offs to what follows on the
// screen after a step. Callbacks given here may run at once or later; a view that goes away drops them.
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

    // --- the event's cards
    // The cards come into view.
    virtual void ShowCards() = 0;
    virtual bool HasTitleCard() const = 0;
    // The title card of a new event, in place of any before it; `shown` once it stands.
    virtual void ShowTitleCard(std::function<void()> shown) = 0;
    // The card of `node`; `shown` once it stands.
    virtual void ShowCard(Event::ETNode* node, const CardShow& how, std::function<void()> shown) = 0;
    // The cards of the choices not taken go.
    virtual void ClearChoiceCards() = 0;
    // The event is over with nothing queued: the cards fade and the area plate hides, `closed` runs,
    // then the cards go. A later close replaces one still waiting.
    virtual void CloseCards(std::function<void()> closed) = 0;
    // The newest card takes taps again (its options too); false when no card is shown.
    virtual bool ReopenLastCard() = 0;
    // The screen stands fully shown again (a replay or a resumed life hid it while it was rebuilt).
    virtual void RevealScreen() = 0;
    // A replay begins: the choice cards of an earlier one are forgotten.
    virtual void StartReplay() = 0;
    // The choice cards a replay made show the options taken: `chosen[i]` on the i-th of them.
    virtual void MarkReplayedChoices(const std::vector<int>& chosen) = 0;
    // The notices of tasks taken during the event.
    virtual void ShowTaskNotices() = 0;

    // --- what a node opens
    // The form `name`, opened with `payload`; `covered` opens it once a covering transition hid the screen.
    virtual void OpenForm(const std::string& name, std::any payload, bool covered) = 0;
    virtual void PlaySound(int id) = 0;
    // What the run's waits are bound to: they end when it goes.
    virtual Engine::Object* RunLife() = 0;
};

} // namespace Halvek
