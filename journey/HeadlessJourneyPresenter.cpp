/*
 * Stores each request in plain fields and lists that a caller can read back. Callbacks of the
 * banner, the title card and the cards run inside the call itself, so the caller's state must be
 * ready before it calls; marker and close callbacks are only kept.
 */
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

void HeadlessJourneyPresenter::ShowTitleCard(std::function<void()> shown)
{
    titleCards = 1;
    ++titleCardsShown;
    if (shown) shown();
}

void HeadlessJourneyPresenter::ShowCard(Event::ETNode* node, const CardShow& how, std::function<void()> shown)
{
    cards.push_back({node, how});
    if (shown) shown();
}

void HeadlessJourneyPresenter::CloseCards(std::function<void()> closed)
{
    // A later close replaces one still waiting.
    cardCloses.clear();
    cardCloses.push_back(std::move(closed));
}

void HeadlessJourneyPresenter::FinishCloseCards()
{
    // Taken out of the member first: a callback that calls CloseCards then fills a fresh list
    // instead of changing the one being looped over, and its request waits for the next
    // FinishCloseCards.
    std::vector<std::function<void()>> closes = std::move(cardCloses);
    cardCloses.clear();
    cardsShown = false;
    for (auto& closed : closes)
        if (closed) closed();
    cards.clear();
    titleCards = 0;
}

bool HeadlessJourneyPresenter::ReopenLastCard()
{
    if (cards.empty()) return false;
    ++reopenedCards;
    return true;
}

void HeadlessJourneyPresenter::OpenForm(const std::string& name, std::any payload, bool covered)
{
    forms.push_back({name, std::move(payload), covered});
}

} // namespace Halvek
