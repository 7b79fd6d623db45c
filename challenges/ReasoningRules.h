#pragma once

#include "data/config/MetaRecords.h"

#include <functional>
#include <optional>
#include <vector>

namespace Halvek::ReasoningRules {

inline constexpr int kMaxSuspects = 4;
inline constexpr int kPressureTries = 3;
// The needle's track: 850 units centred on 0, so a slider value v sits at 850 v - 425.
inline constexpr float kTrackLength = 850.f;
inline constexpr float kZoneHeight = 35.f;
inline constexpr float kPauseAfterStop = 1.f;
inline constexpr float kChatterPeriod = 2.5f;

// One try of the pressure game: the target zone narrows and the needle quickens as the tries run out
// (widths 350, 205, 60; speeds 0.5, 0.7, 0.9 sweeps per second).
struct PressureLevel {
    float zoneWidth = 0.f;
    float speed = 0.f;
};
PressureLevel LevelFor(int triesLeft);

// Seconds of one sweep of the needle from 0 to 1; 2 s when the speed is not above 0.
float SweepSeconds(float speed);
// The needle's slider value `elapsed` seconds after it started at 0, sweeping back and forth.
float NeedleValue(float elapsed, float sweepSeconds);
// Whether the needle at `value` stands inside the zone centred at `zoneX` of width `zoneWidth`; the
// edges count as inside.
bool IsHit(float value, float zoneX, float zoneWidth);
// Two hits of three make the suspect talk.
bool PressureSucceeded(int hits);

// The suspect accused by the drop-down's `selected` entry among `suspectCount` suspects: that entry, or
// the first suspect when the index is past the list; -1 when there is no suspect.
int AccusedIndex(int selected, int suspectCount);

// A conversation of `record` not started yet (`started` holds the started ids), drawn uniformly from the
// engine's source; none when the record has none left.
const Config::ReasoningDialogData* PickNormalDialog(const Config::ReasoningNpcData* record, const std::vector<int>& started);
// Whether the suspect's marker still shows: it hides once every conversation that reveals something
// has been started, and never for a suspect with no such conversation.
bool HasSomethingToReveal(const Config::ReasoningNpcData* record, const std::vector<int>& started);

// The pressure game on a simulated clock: three tries, each a sweep of the needle stopped by the
// player; after each stop a one-second pause, then the next try or the end. Chatter lines come at once
// and every 2.5 s until the game ends.
class PressureGame {
public:
    struct Hooks {
        std::function<void(const PressureLevel&)> onLevel; // a try begins (zone and speed)
        std::function<void(bool hit)> onStop;              // the needle stopped
        std::function<void()> onChatter;                   // a chatter line is due
        std::function<void(bool succeeded)> onOver;        // the three tries are spent
    };

    // `zoneX` is the target zone's centre on the track, set by the template.
    void Start(float zoneX, Hooks hooks);
    void Advance(float dt);
    // Stops the needle; ignored while the game is not running or during the pause. Returns the verdict.
    std::optional<bool> Confirm();
    // Ends the game without a verdict (the panel closed).
    void Abort();

    bool Running() const { return running_; }
    bool Over() const { return over_; }
    bool CanConfirm() const { return running_ && canConfirm_; }
    int TriesLeft() const { return triesLeft_; }
    int Hits() const { return hits_; }
    float Needle() const { return needle_; }
    const PressureLevel& Level() const { return level_; }

private:
    void BeginTry();

    Hooks hooks_;
    PressureLevel level_;
    float zoneX_ = 0.f;
    int triesLeft_ = kPressureTries;
    int hits_ = 0;
    bool running_ = false;
    bool over_ = false;
    bool canConfirm_ = false;
    bool needleMoving_ = false;
    float needleTime_ = 0.f;
    float needle_ = 0.f;
    float pauseLeft_ = 0.f;
    float chatterIn_ = 0.f;
};

} // namespace Halvek::ReasoningRules
