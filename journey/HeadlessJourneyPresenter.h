#pragma once

#include "journey/JourneyView.h"

#include "engine/core/Object.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Halvek {

// The journey's looks without a screen: it remembers what it was told. The month banner, the cards and
// the title card stand at once (as on a screen without their animations); the area markers', the rest
// events' and the card close's callbacks wait until the caller runs them, as the road, the event and the
// fading cards would.
class HeadlessJourneyPresenter : public JourneyView {
public:
    struct AreaMarker {
        float offset = 0;
        std::function<void()> reached;
    };
    struct Card {
        Event::ETNode* node = nullptr;
        CardShow how;
    };
    struct OpenedForm {
        std::string name;
        std::any payload;
        bool covered = false;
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
    void ShowCards() override { cardsShown = true; }
    bool HasTitleCard() const override { return titleCards > 0; }
    void ShowTitleCard(std::function<void()> shown) override;
    void ShowCard(Event::ETNode* node, const CardShow& how, std::function<void()> shown) override;
    void ClearChoiceCards() override { ++choiceClears; }
    void CloseCards(std::function<void()> closed) override;
    bool ReopenLastCard() override;
    void RevealScreen() override { screenRevealed = true; }
    void StartReplay() override { ++replays; }
    void MarkReplayedChoices(const std::vector<int>& chosen) override { markedChoices = chosen; }
    void ShowTaskNotices() override { ++taskNotices; }
    void OpenForm(const std::string& name, std::any payload, bool covered) override;
    void PlaySound(int id) override { sounds.push_back(id); }
    Engine::Object* RunLife() override { return life_.get(); }

    // Runs what the close of the cards waits for: the cards go, then what follows them.
    void FinishCloseCards();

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
    // The cards shown since the last close, oldest first, and how often the last one was reopened.
    bool cardsShown = false;
    int titleCards = 0;
    std::vector<Card> cards;
    int reopenedCards = 0;
    // How often a title card was put up in all, closes or not.
    int titleCardsShown = 0;
    int choiceClears = 0;
    std::vector<std::function<void()>> cardCloses;
    bool screenRevealed = false;
    int replays = 0;
    std::vector<int> markedChoices;
    int taskNotices = 0;
    std::vector<OpenedForm> forms;
    std::vector<int> sounds;

private:
    std::unique_ptr<Engine::Object> life_ = std::make_unique<Engine::Object>();
};

} // namespace Halvek
