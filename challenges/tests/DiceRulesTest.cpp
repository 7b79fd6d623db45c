/*
 * Checks the dice rules on their own, without a panel: the attribute bonus, the pity, the clamped
 * aim, the hard check, a whole roll and the spread of many rolls. The rolls run on a scripted
 * source that hands out prepared answers and logs the range of each draw, so the tests fix both
 * the outcome and which draws were made. When its answers run out, the source gives the lowest
 * value allowed, and several cases rely on that.
 */
#include "challenges/DiceRules.h"

#include "data/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>
#include <vector>

namespace Halvek::Testing {
namespace {

using DiceRules::RollInput;

TEST(DiceRules, TheBonusCountsTheFirstPointsAQuarterAndThoseAboveThemInFull)
{
    struct Case {
        int a, n, bonus;
    };
    // Points up to b count a quarter, rounded up, and those above it in full. With n = 3, b is 9:
    // 20 gives 11 + 3 = 14, while 8 lies below b and gives 2.
    const Case cases[] = {
        {8, 0, 8},                             // nothing finished: every point counts
        {0, 0, 0},    {20, 3, 14},             // b = 9: 11 above it, plus a quarter of 9 rounded up
        {9, 3, 3},                             // at b: a quarter of it, rounded up
        {8, 3, 2},    {1, 3, 1},   {10, 1, 8}, // b = ceil(10 / 4) = 3: 7 + 1
        {60, 10, 24},                          // b = ceil(190 / 4) = 48: 12 above it, plus 12
    };
    for (const Case& c : cases) EXPECT_EQ(DiceRules::ExtraValue(c.a, c.n), c.bonus) << "a " << c.a << ", n " << c.n;
}

TEST(DiceRules, PityGrowsByFifteenWhileTheAdIsOfferedAndFromFiftyByTwentyAfterItUpToNinety)
{
    // The index is the roll, starting at 0. With the offer open the pity is 15 per roll; after the
    // grant it is 30 plus 20 per roll. Both stop at 90: roll 7 would give 105 and 170.
    const std::pair<int, int> byRoll[] = {{0, 30}, {15, 50}, {30, 70}, {45, 90}, {60, 90}, {75, 90}, {90, 90}, {90, 90}};
    for (int k = 0; k < static_cast<int>(std::size(byRoll)); ++k) {
        EXPECT_EQ(DiceRules::Pity(k, 1), byRoll[k].first) << "roll " << k << " before the grant";
        EXPECT_EQ(DiceRules::Pity(k, 0), byRoll[k].second) << "roll " << k << " after the grant";
    }
}

TEST(DiceRules, TheAimIsClampedToTheFacesOfTheDie)
{
    const std::pair<int, int> cases[] = {{-5, 1}, {0, 1}, {1, 1}, {57, 57}, {100, 100}, {150, 100}};
    for (const auto& [aim, shown] : cases) EXPECT_EQ(DiceRules::ClampAim(aim), shown) << aim;
}

TEST(DiceRules, HardRollsStartAtFourEventsAndAtThirtyEveryDrawIsHard)
{
    struct Case {
        int e;
        float v;
        bool hard;
    };
    // The draws sit just on either side of the threshold, which is about 0.22 at four events and
    // 0.4 at ten. From thirty on even the highest draw, 1, is hard.
    const Case cases[] = {
        {4, 0.21f, true},                                                          // 0.22 widened threshold
        {4, 0.23f, false}, {10, 0.39f, true}, {10, 0.41f, false}, {30, 1.f, true}, // 1.0 + 0.1 > any draw
        {100, 1.f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(DiceRules::IsHard(c.e, c.v), c.hard) << "e " << c.e << ", v " << c.v;
}

// The draws a roll makes, in order, and the die it gives.
struct RollCase {
    const char* what;
    RollInput input;
    std::vector<float> floats;
    // Answers for the whole-number draws, used in order: the die first, then the dice-out check,
    // then its replacement.
    std::vector<int> ints;
    // The ranges the roll is expected to ask for, in order. An empty list means that no such draw
    // may happen.
    std::vector<std::pair<float, float>> floatCalls;
    std::vector<std::pair<int, int>> intCalls;
    // The die as first rolled; dice is the value after the dice-out talent, so 12 may become 85.
    int landed;
    int dice;
    bool lucky;
    bool hard;
};

TEST(DiceRules, ARollDrawsPityTalentHardDieAndDiceOutInThatOrder)
{
    // Float draws hit when they are at or below the chance: 20 hits a talent of 20, while 15.5
    // misses a pity of 15. The dice-out draw must be below its chance: with 30, a draw of 29 hits
    // and 30 misses. Fields left out keep their defaults, under which the ad offer is still open.
    // A hard roll stops below the aim, except at aim 1, where the range {1, 1} gives 1.
    const RollCase cases[] = {
        {"the first roll: no pity draw, the talent is not asked, few events: no hard draw",
         {.aimValue = 50, .rollIndex = 0, .reRollCount = 1, .talentExtraWinRate = 80},
         {},
         {37},
         {},
         {{1, 101}},
         37,
         37,
         false,
         false},
        {"the first roll is still hard-checked",
         {.aimValue = 50, .rollIndex = 0, .finishedEveCount = 30},
         {0.9f},
         {12},
         {{0.f, 1.f}},
         {{1, 50}},
         12,
         12,
         false,
         true},
        {"pity hit: the die reaches the aim",
         {.aimValue = 60, .rollIndex = 2},
         {30.f},
         {77},
         {{0.f, 100.f}},
         {{60, 101}},
         77,
         77,
         true,
         false},
        {"pity missed, talent hit",
         {.aimValue = 60, .rollIndex = 1, .talentExtraWinRate = 20},
         {15.5f, 20.f},
         {60},
         {{0.f, 100.f}, {0.f, 100.f}},
         {{60, 101}},
         60,
         60,
         true,
         false},
        {"pity and talent missed, then hard",
         {.aimValue = 60, .rollIndex = 1, .talentExtraWinRate = 20, .finishedEveCount = 5},
         {16.f, 21.f, 0.f},
         {59},
         {{0.f, 100.f}, {0.f, 100.f}, {0.f, 1.f}},
         {{1, 60}},
         59,
         59,
         false,
         true},
        {"a lucky roll is hard-checked too, and lucky wins",
         {.aimValue = 60, .rollIndex = 3, .finishedEveCount = 40},
         {1.f, 0.f},
         {90},
         {{0.f, 100.f}, {0.f, 1.f}},
         {{60, 101}},
         90,
         90,
         true,
         true},
        {"lucky with aim 100 can only give 100",
         {.aimValue = 100, .rollIndex = 6},
         {0.f},
         {},
         {{0.f, 100.f}},
         {{100, 101}},
         100,
         100,
         true,
         false},
        {"hard with aim 1 gives 1",
         {.aimValue = 1, .rollIndex = 0, .finishedEveCount = 30},
         {0.f},
         {},
         {{0.f, 1.f}},
         {{1, 1}},
         1,
         1,
         false,
         true},
        {"the dice-out talent raises a low die",
         {.aimValue = 50, .diceOutChance = 30, .diceOutAtLeast = 70},
         {},
         {12, 29, 85},
         {},
         {{1, 101}, {0, 100}, {70, 101}},
         12,
         85,
         false,
         false},
        {"the dice-out talent never lowers a die",
         {.aimValue = 50, .diceOutChance = 30, .diceOutAtLeast = 70},
         {},
         {95, 0, 70},
         {},
         {{1, 101}, {0, 100}, {70, 101}},
         95,
         95,
         false,
         false},
        {"the dice-out talent missed",
         {.aimValue = 50, .diceOutChance = 30, .diceOutAtLeast = 70},
         {},
         {12, 30},
         {},
         {{1, 101}, {0, 100}},
         12,
         12,
         false,
         false},
    };
    for (const RollCase& c : cases) {
        // A new source for each case, so the logs hold only this roll's draws.
        ScriptedRandom random;
        random.floats.assign(c.floats.begin(), c.floats.end());
        random.ints.assign(c.ints.begin(), c.ints.end());
        const DiceRules::RollResult r = DiceRules::Roll(c.input, random);
        EXPECT_EQ(r.landed, c.landed) << c.what;
        EXPECT_EQ(r.dice, c.dice) << c.what;
        EXPECT_EQ(r.lucky, c.lucky) << c.what;
        EXPECT_EQ(r.hard, c.hard) << c.what;
        EXPECT_EQ(r.pity, DiceRules::Pity(c.input.rollIndex, c.input.reRollCount)) << c.what;
        // Comparing the whole log also catches a draw that was added or left out, even when the
        // die comes out the same.
        EXPECT_EQ(random.floatCalls, c.floatCalls) << c.what;
        EXPECT_EQ(random.intCalls, c.intCalls) << c.what;
    }
}

TEST(DiceRules, TheDistributionRollsFirstRollsOnly)
{
    ScriptedRandom random; // every draw answers its minimum: pity draws always hit
    // Roll index 5 would have a pity of 75, and the lowest draw would hit it and give 40. Getting
    // 1 instead shows that the index is ignored.
    RollInput input{.aimValue = 40, .rollIndex = 5, .reRollCount = 1};
    const auto counts = DiceRules::Distribution(input, random, 50);
    EXPECT_EQ(counts[1], 50) << "no pity at the first roll: plain dice, the scripted minimum";
    // Each roll lands in exactly one face, so the counts add up to the number of rolls.
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), std::int64_t{0}), 50);
    // Once the ad was taken even a first roll has its pity of 30.
    input.reRollCount = 0;
    // The draw of 0 now hits the pity of 30, so the die comes from 40 to 100 and the source
    // answers 40 every time.
    EXPECT_EQ(DiceRules::Distribution(input, random, 50)[40], 50);
}

} // namespace
} // namespace Halvek::Testing
