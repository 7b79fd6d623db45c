/*
 * Checks the arithmetic of the pot by plain calls, with no scene, bar or random source. ShowPot
 * begins a scene, and after that AutoChangeTemp, Struggle and ChangeTemperature each move the
 * water and return a Change holding the end, if there is one, and the time the bar needs. An end
 * is reported by the call that causes it, and later calls return None until ShowPot begins again.
 */
#include "arcade/CookPot.h"

#include <gtest/gtest.h>

#include <vector>

namespace Halvek {
namespace {

using End = CookPot::End;

} // namespace

TEST(CookPotTest, EightHeatingStepsEndTheSceneByTheBoilingFirstThenByTheLastStep)
{
    // In the last case the struggles pull hard against the heat: the water stands at 29, 48 and 67
    // after the first three steps, then falls by 8 a step to 27, so the eighth step lets the
    // pilgrim out.
    const struct {
        std::vector<int> draws;
        int struggles; // before each step
        End end;
        // Counted from zero, so 6 is the 7th step.
        std::size_t endingStep;
    } cases[] = {
        // 8 × 15 = 120 reaches 100 on the 7th step.
        {{15, 15, 15, 15, 15, 15, 15, 15}, 0, End::Cooked, 6},
        // A struggle before each step holds it at 15 + 5 a step: out on the 8th step at 50.
        {{15, 15, 15, 15, 15, 15, 15, 15}, 1, End::GotOut, 7},
        // Exactly 100 on the 8th step: the boiling test comes first.
        {{10 + 15, 15, 15, 15, 15, 0, 0, 15}, 0, End::Cooked, 7},
        {{29, 29, 29, 2, 2, 2, 2, 2}, 1, End::GotOut, 7},
    };
    for (const auto& c : cases) {
        CookPot pot;
        pot.ShowPot();
        std::vector<End> ends;
        for (int draw : c.draws) {
            // A struggle must not end the scene by itself, not even the first one, which finds the
            // water at 0.
            for (int s = 0; s < c.struggles; ++s) EXPECT_EQ(pot.Struggle().end, End::None);
            ends.push_back(pot.AutoChangeTemp(draw).end);
        }
        // Looks at all the steps and not just the ending one, so an early end or a second report
        // fails as well.
        for (std::size_t i = 0; i < ends.size(); ++i)
            EXPECT_EQ(ends[i], i == c.endingStep ? c.end : End::None) << "step " << i << " of case ending " << c.endingStep;
        EXPECT_TRUE(pot.IsPotOver());
    }
}

TEST(CookPotTest, TheWaterStaysWithinZeroAndAHundredAndAFallTakesAsLongAsARise)
{
    CookPot pot;
    pot.ShowPot();
    const CookPot::Change cool = pot.Struggle();
    EXPECT_EQ(pot.TempValue(), 0) << "struggling in cold water keeps it cold";
    // The time follows the 10 degrees asked for, although the water could not fall below 0. The
    // rise of 20 after it takes 4 s, the same 5 degrees a second.
    EXPECT_FLOAT_EQ(cool.duration, 2.f);
    EXPECT_FLOAT_EQ(pot.AutoChangeTemp(20).duration, 4.f);
    EXPECT_EQ(pot.TempValue(), 20);
    // One of the eight steps is used up. The struggle before it did not count as one.
    EXPECT_EQ(pot.TempRiseCount(), 7);
    pot.ChangeTemperature(500);
    EXPECT_EQ(pot.TempValue(), 100);
}

TEST(CookPotTest, StepsAfterTheEndMoveTheWaterButReportNothing)
{
    CookPot pot;
    pot.ShowPot();
    EXPECT_EQ(pot.ChangeTemperature(100).end, End::Cooked);
    // The scene is over, yet the water still falls from 100 to 90.
    EXPECT_EQ(pot.Struggle().end, End::None);
    EXPECT_EQ(pot.TempValue(), 90);
    // The water comes back to exactly 100, which would be a boiling in a running scene, but the
    // end has already been reported.
    EXPECT_EQ(pot.ChangeTemperature(10).end, End::None);
    EXPECT_EQ(pot.TempValue(), 100);
    // A new pot scene reports again.
    pot.ShowPot();
    EXPECT_FALSE(pot.IsPotOver());
    // ShowPot gives back the full number of steps and clears the over flag, so the boiling is
    // reported once more.
    EXPECT_EQ(pot.TempRiseCount(), CookPot::kRiseSteps);
    EXPECT_EQ(pot.ChangeTemperature(100).end, End::Cooked);
}

} // namespace Halvek
