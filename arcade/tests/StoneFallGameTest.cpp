/*
 * Checks the stone game's rules and its survival clock as plain objects, without a panel, physics
 * or real time. Each test feeds values or ticks in by hand and compares what comes out.
 */
#include "arcade/StoneFallGame.h"

#include <gtest/gtest.h>

#include <vector>

namespace Halvek::Testing {

TEST(StoneFallGame, ADragKeepsTheFigureOnTheGroundBetweenTheCliffs)
{
    struct Case {
        Engine::Vector2 target;
        Engine::Vector2 placed;
    };
    // The bottom edge is not a plain clamp: -510 stays where it is, but -511 already drops to
    // -515. The top stops at -400 and the sides at 370 either way.
    const Case cases[] = {
        {{0.f, -450.f}, {0.f, -450.f}},     {{0.f, -300.f}, {0.f, -400.f}},    {{0.f, -510.f}, {0.f, -510.f}},
        {{0.f, -511.f}, {0.f, -515.f}},     {{0.f, -2000.f}, {0.f, -515.f}},   {{-900.f, -450.f}, {-370.f, -450.f}},
        {{370.f, -450.f}, {370.f, -450.f}}, {{500.f, 900.f}, {370.f, -400.f}},
    };
    for (const Case& c : cases) {
        const Engine::Vector2 placed = StoneFallGame::ClampDrag(c.target);
        EXPECT_EQ(placed.x, c.placed.x) << c.target.x << "," << c.target.y;
        EXPECT_EQ(placed.y, c.placed.y) << c.target.x << "," << c.target.y;
    }
}

TEST(StoneFallGame, PairsFallATenthSoonerEachTimeUntilTheWaitIsAThirdOfASecond)
{
    std::vector<float> waits;
    float interval = StoneFallGame::kFirstInterval;
    for (int i = 0; i < 20; ++i) {
        interval = StoneFallGame::NextInterval(interval);
        waits.push_back(interval);
    }
    EXPECT_FLOAT_EQ(waits[0], 1.35f);
    EXPECT_FLOAT_EQ(waits[1], 1.215f);
    EXPECT_FLOAT_EQ(waits[2], 1.0935f);
    // The fifteenth wait is 1.5 times 0.9 to the fifteenth, about 0.309; the next would be 0.278
    // and is held at 0.3.
    EXPECT_GT(waits[14], 0.3f);
    for (std::size_t i = 15; i < waits.size(); ++i) EXPECT_FLOAT_EQ(waits[i], 0.3f) << i;

    // In the sixteen seconds of play about 33 pairs fall.
    float t = 0.f;
    int pairs = 0;
    interval = StoneFallGame::kFirstInterval;
    // A pair falls first and the shortened wait follows. The first 15 waits add up to about 10.72
    // seconds, and the remaining 5.28 take 18 more waits of 0.3, which makes 33.
    while (t < 16.f) {
        ++pairs;
        interval = StoneFallGame::NextInterval(interval);
        t += interval;
    }
    EXPECT_EQ(pairs, 33);
}

TEST(StoneFallGame, TwoHitsTakeBothPointsAndMoreLeaveThemAtNothing)
{
    StoneFallGame game;
    game.NewGame();
    EXPECT_TRUE(game.FirstHpShown() && game.SecondHpShown());
    // Hit returns true once no points are left, not whenever a stone lands.
    EXPECT_FALSE(game.Hit());
    EXPECT_EQ(game.CurHp(), 1);
    EXPECT_TRUE(game.FirstHpShown());
    EXPECT_FALSE(game.SecondHpShown());
    EXPECT_TRUE(game.Hit());
    EXPECT_TRUE(game.Hit()) << "still nothing left";
    EXPECT_EQ(game.CurHp(), 0);
    EXPECT_FALSE(game.FirstHpShown());
    game.NewGame();
    EXPECT_EQ(game.CurHp(), StoneFallGame::kHpLimit);
}

TEST(SurvivalClock, ItShowsFifteenDownToNothingAndIsSurvivedOneSecondAfterShowingNothing)
{
    SurvivalClock clock;
    clock.Start();
    std::vector<int> shown{clock.Shown()};
    int survivedAt = 0;
    // Tick 15 brings the display to 0 and tick 16 reports survival. The bound of 17 ends the loop
    // even if the clock never does.
    for (int second = 1; second <= 17 && survivedAt == 0; ++second) {
        if (clock.Tick()) survivedAt = second;
        shown.push_back(clock.Shown());
    }
    EXPECT_EQ(shown, (std::vector<int>{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(survivedAt, 16);
}

} // namespace Halvek::Testing
