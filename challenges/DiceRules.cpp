/*
 * Works out one dice check as plain arithmetic on the values passed in, with all chance taken from
 * the caller's random source and no state kept between calls. Roll is the centre: it gets the pity
 * chance, settles lucky before hard, picks the range the die may land in and lets a talent raise
 * the result. Distribution repeats Roll to count how often each value appears.
 */
#include "challenges/DiceRules.h"

#include "data/mgr/RandomSource.h"

#include <algorithm>
#include <cmath>

namespace Halvek::DiceRules {

int ClampAim(int aim)
{
    return std::clamp(aim, kMinAim, kMaxAim);
}

int ExtraValue(int a, int n)
{
    const int b = static_cast<int>(std::ceil(static_cast<double>(n * (n + 9)) * 0.25));
    // With n = 4, b is 13: a = 20 gives 7 + ceil(3.25) = 11, while a = 10 gives ceil(2.5) = 3.
    if (a > b) return (a - b) + static_cast<int>(std::ceil(b * 0.25));
    return static_cast<int>(std::ceil(a * 0.25));
}

int Pity(int k, int reRollCount)
{
    // With the grant taken, k = 1 gives 50 and k = 4 gives 110, which is cut to 90.
    return std::clamp(reRollCount > 0 ? 15 * k : 20 * k + 30, 0, kMaxPity);
}

bool IsHard(int e, float v)
{
    // The 0.1 is a single-precision constant widened, as the threshold has always been computed.
    return e * 0.03 + static_cast<double>(0.1f) > static_cast<double>(v);
}

RollResult Roll(const RollInput& input, Mgr::RandomSource& random)
{
    RollResult result;
    result.pity = Pity(input.rollIndex, input.reRollCount);
    if (result.pity >= 1) {
        result.lucky = random.Range(0.f, 100.f) <= static_cast<float>(result.pity);
        if (!result.lucky && input.talentExtraWinRate >= 1) {
            result.lucky = random.Range(0.f, 100.f) <= static_cast<float>(input.talentExtraWinRate);
        }
    }
    if (input.finishedEveCount >= kHardFromEvents) {
        result.hard = IsHard(input.finishedEveCount, random.Range(0.f, 1.f));
    }
    const int aim = ClampAim(input.aimValue);
    if (result.lucky) {
        result.landed = random.Range(aim, kMaxValue);
    } else if (result.hard) {
        result.landed = random.Range(1, aim);
    } else {
        result.landed = random.Range(1, kMaxValue);
    }
    result.dice = result.landed;
    // A zero chance short-circuits, so neither talent draw is consumed and the random sequence
    // stays where it was.
    if (input.diceOutChance > 0 && random.Range(0, 100) < input.diceOutChance) {
        result.dice = std::max(result.dice, random.Range(input.diceOutAtLeast, kMaxValue));
    }
    return result;
}

std::array<std::int64_t, kMaxValue> Distribution(RollInput input, Mgr::RandomSource& random, int count)
{
    std::array<std::int64_t, kMaxValue> counts{};
    input.rollIndex = 0;
    for (int i = 0; i < count; ++i) {
        const int dice = Roll(input, random).dice;
        if (dice >= 0 && dice < kMaxValue) ++counts[static_cast<std::size_t>(dice)];
    }
    return counts;
}

} // namespace Halvek::DiceRules
