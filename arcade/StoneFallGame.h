#pragma once

#include "engine/core/Math.h"

namespace Halvek {

// The rules of the falling stones apart from the widgets: the figure's two hit points, the drag limits
// of the figure, the spawn schedule and the survival countdown. The panel drives them on the scaled
// game clock and ends the game through its SmallGameFrame.
class StoneFallGame {
public:
    static constexpr int kHpLimit = 2;
    // The start tip counts 5, 4, ... 0 before anything falls.
    static constexpr int kTipFrom = 5;
    // The survival countdown shows 15 ... 0; the player has survived one second after it shows 0.
    static constexpr int kSurviveFrom = 15;
    // A pair of stones falls, then the wait shrinks by a tenth down to its floor.
    static constexpr int kStonesPerDrop = 2;
    static constexpr float kFirstInterval = 1.5f;
    static constexpr float kIntervalRate = 0.9f;
    static constexpr float kMinInterval = 0.3f;
    static constexpr float kStoneGap = 0.1f;
    // Where a stone starts in the stone area: a random x within this half width, at this height, with a
    // random sideways speed within this bound (metres per second) and a slow spin (degrees per second).
    static constexpr float kSpawnHalfWidth = 400.f;
    static constexpr float kSpawnY = 520.f;
    static constexpr float kSpawnDrift = 1.f;
    static constexpr float kStoneSpin = 10.f;
    // A stone that bounced off the journey figure is removed below this height.
    static constexpr float kGoneY = -1200.f;
    static constexpr int kStoneLooks = 4;

    // The figure's place for a drag to `target` (its parent's local frame): no higher than -400; below
    // -510 it drops to -515; x within -370..370.
    static Engine::Vector2 ClampDrag(Engine::Vector2 target);
    // The wait after a pair that followed a wait of `interval`.
    static float NextInterval(float interval);

    // Full hit points.
    void NewGame();
    int CurHp() const { return curHp_; }
    // One hit: a point less, never below 0; true when no point is left.
    bool Hit();
    // The hit-point images: the first while a point is left, the second while two are.
    bool FirstHpShown() const { return curHp_ > 0; }
    bool SecondHpShown() const { return curHp_ > 1; }

private:
    int curHp_ = kHpLimit;
};

// The survival countdown: shown as 15 at its start, one less each second, 0 once it has run below 0,
// and survived with the first tick below 0.
class SurvivalClock {
public:
    void Start() { count_ = StoneFallGame::kSurviveFrom; }
    // One second passed: gives whether the time is now survived.
    bool Tick();
    int Shown() const { return count_ < 0 ? 0 : count_; }

private:
    int count_ = StoneFallGame::kSurviveFrom;
};

} // namespace Halvek
