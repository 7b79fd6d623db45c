/*
 * Plays the pot game by hand, without scene or clock: NewGame, then BeginCook, then a mix of Tick,
 * which heats the water, and Press, which counts towards the way out. The two race: Tick answers
 * Dead at a temperature of 100, Press answers Escaped at the click limit. Presses also slow the
 * heating and raise the fire stage, so several tests press first and read the effect after a Tick.
 */
#include "arcade/EscapePot.h"

#include <gtest/gtest.h>

namespace Halvek {
namespace {

constexpr float kDt = 1.f / 60.f;

// Frames of kDt until the game ends or `seconds` have passed; the seconds played.
float PlayFrames(EscapePot& pot, float seconds, EscapePot::End& end)
{
    float played = 0.f;
    end = EscapePot::End::None;
    // The frame that ends the game is counted too, and the time may pass `seconds` by up to one
    // frame.
    while (played < seconds && end == EscapePot::End::None) {
        end = pot.Tick(kDt);
        played += kDt;
    }
    return played;
}

} // namespace

TEST(EscapePotTest, EachFinishedEventAddsTwoPressesToTheFortyNeeded)
{
    const struct {
        int finished;
        int limit;
    } cases[] = {{0, 40}, {1, 42}, {7, 54}, {-3, 40}};
    for (const auto& c : cases) {
        EscapePot pot;
        pot.NewGame(c.finished);
        EXPECT_EQ(pot.ClickLimit(), c.limit) << c.finished;
        EXPECT_EQ(pot.TempValue(), 0.f);
        EXPECT_FALSE(pot.IsChangeTemp());
    }
}

TEST(EscapePotTest, WithoutAPressTheWaterBoilsAfterTenSecondsAndOnlyOnceTheCookingBegan)
{
    EscapePot pot;
    pot.NewGame(0);
    EscapePot::End end;
    PlayFrames(pot, 3.f, end);
    EXPECT_EQ(pot.TempValue(), 0.f) << "the water waits for the pilgrim";

    pot.BeginCook();
    // 99 after 9.9 s is 10 a second, so the next 0.1 s brings the water to 100.
    EXPECT_EQ(pot.Tick(9.9f), EscapePot::End::None);
    EXPECT_NEAR(pot.TempValue(), 99.f, 1e-3f);
    EXPECT_EQ(pot.Tick(0.1f), EscapePot::End::Dead);
    EXPECT_EQ(pot.TempValue(), 100.f);
    EXPECT_TRUE(pot.IsOver());
    EXPECT_FALSE(pot.IsChangeTemp());
    // Neither frames nor presses after the end report it again.
    EXPECT_EQ(pot.Tick(1.f), EscapePot::End::None);
    EXPECT_EQ(pot.Press(), EscapePot::End::None);
    EXPECT_EQ(pot.CurClickCount(), 0);
}

TEST(EscapePotTest, EachFullTenthOfThePressesSlowsTheHeatingBy035)
{
    const struct {
        int presses;
        float speed;
    } cases[] = {{0, 10.f}, {3, 10.f}, {4, 9.65f}, {20, 8.25f}, {38, 6.85f}, {39, 6.85f}};
    for (const auto& c : cases) {
        EscapePot pot;
        pot.NewGame(0);
        pot.BeginCook();
        // No Tick runs between the presses, so the water is still at 0 and one second of heating
        // equals the speed. A tenth of 40 is 4 presses: 39 hold 9 full tenths, 10 - 9 * 0.35 =
        // 6.85.
        for (int i = 0; i < c.presses; ++i) pot.Press();
        EXPECT_NEAR(pot.RiseSpeed(), c.speed, 1e-4f) << c.presses;
        pot.Tick(1.f);
        EXPECT_NEAR(pot.TempValue(), c.speed, 1e-4f) << c.presses;
    }
}

TEST(EscapePotTest, TheStageRisesPastAThirdAndTwoThirdsOfThePressesAndNeverFalls)
{
    // A third of 40 is 13.3 and two thirds are 26.7, so 14 and 27 are the first counts past them.
    const struct {
        int presses;
        int stage;
    } cases[] = {{13, 0}, {14, 1}, {26, 1}, {27, 2}};
    for (const auto& c : cases) {
        EscapePot pot;
        pot.NewGame(0);
        pot.BeginCook();
        for (int i = 0; i < c.presses; ++i) pot.Press();
        pot.Tick(kDt);
        EXPECT_EQ(pot.FireStage(), c.stage) << c.presses;
    }
    EscapePot pot;
    pot.NewGame(0);
    EXPECT_TRUE(pot.SetStage(2));
    // Neither a lower stage nor the current one is taken, and false says so.
    EXPECT_FALSE(pot.SetStage(1));
    EXPECT_FALSE(pot.SetStage(2));
    EXPECT_EQ(pot.FireStage(), 2);
    EXPECT_TRUE(pot.SetStage(0)) << "stage 0 resets the pot";
    EXPECT_EQ(pot.FireStage(), 0);
}

TEST(EscapePotTest, TheLastPressNeededGetsThePilgrimOutAtTheTopStage)
{
    EscapePot pot;
    pot.NewGame(1);
    pot.BeginCook();
    for (int i = 0; i < 41; ++i) {
        ASSERT_EQ(pot.Press(), EscapePot::End::None) << i;
        pot.Tick(kDt);
    }
    EXPECT_NEAR(pot.FillScale(), 41.f / 42.f, 1e-5f);
    EXPECT_EQ(pot.Press(), EscapePot::End::Escaped);
    EXPECT_EQ(pot.FireStage(), EscapePot::kTopStage);
    EXPECT_EQ(pot.FillScale(), 1.f);
    EXPECT_EQ(pot.Press(), EscapePot::End::None);
    EXPECT_EQ(pot.CurClickCount(), 42);
    const float temp = pot.TempValue();
    EXPECT_EQ(pot.Tick(5.f), EscapePot::End::None);
    EXPECT_EQ(pot.TempValue(), temp) << "the water stops with the game";
}

TEST(EscapePotTest, AMouseAtFivePressesASecondWinsAndAtThreeLoses)
{
    // The presses needed in the first areas of a life: a steady clicker gets out, a slow one does not.
    const struct {
        float pressesPerSecond;
        EscapePot::End end;
    } cases[] = {{5.f, EscapePot::End::Escaped}, {3.f, EscapePot::End::Dead}};
    for (const auto& c : cases) {
        EscapePot pot;
        // The limit is 42. At 5 a second that takes 8.4 s, less than the 10 s of unslowed water;
        // at 3 a second it takes 14 s, while the slowed water boils after about 11.4 s.
        pot.NewGame(1);
        pot.BeginCook();
        EscapePot::End end = EscapePot::End::None;
        float next = 1.f / c.pressesPerSecond;
        for (int frame = 1; frame < 60 * 30 && end == EscapePot::End::None; ++frame) {
            end = pot.Tick(kDt);
            if (end == EscapePot::End::None && static_cast<float>(frame) * kDt >= next) {
                end = pot.Press();
                // Counted on from the due time, not from the frame, so rounding to frames does not
                // lower the rate.
                next += 1.f / c.pressesPerSecond;
            }
        }
        EXPECT_EQ(end, c.end) << c.pressesPerSecond;
    }
}

} // namespace Halvek
