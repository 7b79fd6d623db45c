#pragma once

#include "journey/EventRunner.h"
#include "journey/JourneyView.h"

#include "data/logic/LogicEnums.h"

#include <functional>
#include <string>

namespace Halvek {

// The rules of a life on the road, apart from any screen: the legs walked frame by frame (distance,
// months, fatigue, road items, the leg's end), the weather's roll, the area change, the events on its
// event runner and the decisions at the end of a life. It plays the current player of the game and
// shows what happens through its view.
class JourneyRun {
public:
    static constexpr float kLegLength = 7700.f;
    static constexpr float kLegWalkCap = 9000.f;
    static constexpr int kMonthDistance = 640;
    static constexpr float kRainstormMonthRate = 1.15f;
    static constexpr int kItemDistance = 1280;
    static constexpr int kFatigueBaseCost = 700;
    static constexpr int kFatiguePartnerCost = 100;
    static constexpr float kWeatherInterval = 10.f;
    static constexpr float kFirstTalkInterval = 5.f;
    static constexpr int kLegItems = 5;
    static constexpr int kMainEventFatigue = 10;

    static constexpr const char* kMonthBannerFormat = "西行{0}，距离灵山{1}里";
    static constexpr const char* kMonthBannerTravelFormat = "西行{0}，{1}";
    static constexpr const char* kDistanceFormat = "距离灵山{0}里";
    static constexpr const char* kSandstormTipTail = "生效，体力消耗{0}{1}%";

    explicit JourneyRun(JourneyView& view);
    JourneyRun(const JourneyRun&) = delete;
    JourneyRun& operator=(const JourneyRun&) = delete;

    // --- the leg
    // A new leg: its length drawn, its items counted from none, the banner, then walking.
    void StartTravel();
    void ResetTravelPara();
    // A life resumed on the road: not paused, and a leg whose length is not known draws one.
    void ResumeLeg();
    // The saved leg's start is not known: it lies at most its walked distance behind.
    void AssumeLegStartFromSave();
    // One moving frame of the leg with this scaled delta time.
    void Travelling(float dt);
    // Adds a step's fatigue distance; true when the pilgrim is exhausted and the rest event took over.
    bool CostFatigueOnTravel(int dis);
    // The month banner with the distance; the leg walks once it stands.
    void ShowMonthBkg(std::function<void()> cb = {});
    void TriggerRestEvent();
    void ChangeTravelPauseState(bool state);
    void OverTravel();
    // "距离灵山{0}里" with the player's distance.
    static std::string DistanceLabel();

    // --- the area change
    // After a leg: the end event at the goal (or once the end was triggered), else the next area drawn
    // from the pilgrim's event level, with a partner's area owed by chance.
    void EnterNextArea();
    // After an area's event: the queued event, or else (once per life counting a game played) the
    // next leg with the main event's fatigue paid.
    void EveFinish();
    void OnMainEventOver();
    // A life resumed on the road: the screen shown, the banner, then walking.
    void ResumeOnRoad();

    EventRunner& Events() { return events_; }
    const EventRunner& Events() const { return events_; }

    // --- the end of a life
    // After an event: a dead or abandoned life gets its death event, a life whose last event is over
    // the restart; false when the life goes on.
    bool JudgeEndEvent();
    // A revival (or a recovery from rest) paid for: false, with `noneLeft` logged, when the life has
    // none left; else the marks of the ended life are cleared and one revival is spent.
    bool TakeRevival(const char* noneLeft);
    // The area of the fatal leg is not offered again as a main event.
    void SkipCurrentArea();
    // The fatal leg undone: its distance and months come back, no further than the leg's start, and a
    // new leg begins.
    void RollBackLeg();

    // --- weather
    void ChangeWeather(WeatherType type);
    // Counts the weather's interval down; when it runs out, a new weather is drawn.
    void RefreshChangeWeather(float dt);

    // --- state
    bool IsTravel() const { return travelling_; }
    bool IsPauseTravel() const { return paused_; }
    void SetIsPauseTravel(bool value) { paused_ = value; }
    float CurNeedDis() const { return needDistance_; }
    void SetCurNeedDis(float value) { needDistance_ = value; }
    float CostFatigueDistance() const { return fatigueDistance_; }
    // The distance left when the current leg began: a revival never puts the pilgrim behind it.
    int LegStartDistance() const { return legStartDistance_; }
    float TalkingInterval() const { return talkingInterval_; }
    void SetTalkingInterval(float seconds) { talkingInterval_ = seconds; }
    float ChangeWeatherDura() const { return weatherDura_; }
    bool HasShowSandstormTipInfo() const { return sandstormTipShown_; }

private:
    JourneyView& view_;
    EventRunner events_{*this, view_};
    bool travelling_ = false;
    bool paused_ = false;
    float needDistance_ = 0;
    float fatigueDistance_ = 0;
    // Not saved; a resumed life takes the most its saved leg can have started from.
    int legStartDistance_ = 108000;
    float talkingInterval_ = kFirstTalkInterval;
    float weatherDura_ = kWeatherInterval;
    bool sandstormTipShown_ = false;
};

} // namespace Halvek
