#pragma once

#include "arcade/SmallGamePara.h"
#include "data/logic/GeneralInfo.h"
#include "engine/core/Task.h"

#include <any>
#include <functional>

namespace Engine {
class CanvasGroup;
class Object;
} // namespace Engine

namespace Halvek {

// What every mini-game panel shares, held by the panel: the game type of the current opening, the
// single end, the first-run guide, the starting countdown, the result and the transition that carries it,
// and the mini-game achievement counted on close.
//
// A panel's opening runs, in order: its base OnOpen, ReadGameType/ReadPara (whatever parameter it
// accepts), Reset, its own reset, then StartAfterGuide or Countdown or its start. Its repeating timers
// take Generation() when they start and stop as soon as Running(generation) is false, so that no timer
// outlives the game that started it. The first End wins; every later request is ignored.
class SmallGameFrame {
public:
    // Seconds between two counts of the starting countdown and the fade of its group at 0.
    static constexpr float kCountStep = 1.f;
    static constexpr float kCountFade = 0.2f;
    static constexpr const char* kContinueKey = "MainPanelContinueEvent";

    // A boxed game type sets the type; gives whether it did. Anything else keeps the previous type.
    bool ReadGameType(const std::any& userData);
    // A SmallGamePara sets the type and hands back its close action through `closeAction` (left as it is
    // otherwise); gives whether it did.
    bool ReadPara(const std::any& userData, std::function<void()>& closeAction);
    void SetGameType(SmallGameType type) { gameType_ = type; }
    SmallGameType GameType() const { return gameType_; }
    bool IsEveGame() const { return gameType_ == SmallGameType::EveGame; }

    // A new game: not over, no outcome, and every timer of the previous game stops.
    void Reset();
    bool IsOver() const { return over_; }
    bool IsSuc() const { return suc_; }
    int Generation() const { return generation_; }
    bool Running(int generation) const { return !over_ && generation == generation_; }

    // The first request ends the game with `isSuc` and gives true; later ones give false and change nothing.
    bool End(bool isSuc);

    // Runs `start` at once when `guide` is finished on this profile; otherwise opens the guide with
    // `start` as its finish action (the guide panel records and saves a guide that reaches its end).
    static void StartAfterGuide(UI::GuideType guide, std::function<void()> start);

    // Counts `from`, from-1, ... 0 one scaled second apart through `show`, then runs `fadeOut` (the panel
    // fades its group in kCountFade) and `start` once the fade is done. `IsCounting()` holds meanwhile.
    Engine::Task<> Countdown(int from, std::function<void(int)> show, std::function<void(std::function<void()>)> fadeOut,
                             std::function<void()> start);
    bool IsCounting() const { return count_ > 0; }
    // The countdown's usual fade: `tip` fades out over kCountFade, is switched off and the game starts;
    // no tip starts it at once. The fade lives no longer than `lifetime`.
    static std::function<void(std::function<void()>)> FadeTipOut(Engine::CanvasGroup* tip, Engine::Object* lifetime);

    // The branch an event game hands back: 0 for success, 1 for failure.
    static int Result(bool isSuc) { return isSuc ? 0 : 1; }
    static void SendResult(bool isSuc);
    // Opens the covering transition: `mid` runs once the screen is covered, `end` as it closes.
    static void LeaveThroughTransition(std::function<void()> mid, std::function<void()> end);
    // The mini-game achievement, +1 for each close of a game that counts.
    static void CountPlayed();

private:
    SmallGameType gameType_ = SmallGameType::EveGame;
    bool over_ = false;
    bool suc_ = false;
    int generation_ = 0;
    int count_ = 0;
};

} // namespace Halvek
