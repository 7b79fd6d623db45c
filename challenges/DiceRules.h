#pragma once

#include <array>
#include <cstdint>

namespace Halvek::Mgr {
class RandomSource;
}

namespace Halvek::DiceRules {

// The die has a hundred faces: 1 to 100. Its exclusive upper bound is also what the bar shows as its
// maximum.
inline constexpr int kMaxValue = 101;
inline constexpr int kMinAim = 1;
inline constexpr int kMaxAim = 100;
// The pity chance never goes above this (in percent).
inline constexpr int kMaxPity = 90;
// From this many finished events on, a roll may be hard.
inline constexpr int kHardFromEvents = 4;

// The aim as the bar and its label show it.
int ClampAim(int aim);

// The bonus an attribute value `a` gives after `n` finished events: the first b = ceil(n(n + 9) / 4)
// points count a quarter, the points above them in full.
int ExtraValue(int a, int n);

// The pity chance (percent) of the roll made after `k` earlier rolls of the same check: it grows by 15
// a roll while the ad grant is still on offer (reRollCount > 0), and from 50 by 20 a roll once it was
// taken; at most 90.
int Pity(int k, int reRollCount);

// Whether a roll is hard for a hard-draw `v` in [0, 1] after `e` finished events (4 or more).
bool IsHard(int e, float v);

// What one roll starts from.
struct RollInput {
    int aimValue = kMinAim;     // the clamped aim
    int rollIndex = 0;          // rolls made before this one in the same check
    int reRollCount = 1;        // ad grants still on offer
    int talentExtraWinRate = 0; // the player's talent chance (percent) of a lucky roll
    int finishedEveCount = 0;
    int diceOutChance = 0;  // the dice-out talent: chance (percent) ...
    int diceOutAtLeast = 0; // ... of a die of at least this
};

struct RollResult {
    int landed = 1; // the face the die shows as it lands
    int dice = 1;   // the die that counts (the dice-out talent may raise it)
    int pity = 0;
    bool lucky = false;
    bool hard = false;
};

// One roll, drawing from `random` in this order: the pity draw (only with a pity chance), the talent
// draw (only when the pity draw failed and there is a talent chance), the hard draw (from 4 finished
// events), the die, then the dice-out talent's two draws. A lucky die reaches the aim; a hard one stays
// below it; else any face.
RollResult Roll(const RollInput& input, Mgr::RandomSource& random);

// How often each value 0..100 came up in `count` first rolls (no pity) of `input`.
std::array<std::int64_t, kMaxValue> Distribution(RollInput input, Mgr::RandomSource& random, int count);

} // namespace Halvek::DiceRules
