/*
 * Checks the walker's arithmetic through static functions that take plain numbers, so no panel,
 * body or random source is needed: the sideways force, the velocity limit, the side of a gust and
 * the resizing of a wind.
 */
#include "arcade/FootlogWalker.h"

#include <gtest/gtest.h>

namespace Halvek::Testing {
namespace {

TEST(FootlogWalkerTest, TheSidewaysForceSumsTheHeldButtonsAndTheWindOutsideItsDeadZone)
{
    struct Case {
        bool left, right;
        float wind;
        float force;
    };
    // Left counts as -2.5 and right as +2.5, and the wind is added: left against a wind of 1 gives
    // -1.5. The dead zone drops the wind alone, so right with 0.05 is still the full 2.5.
    const Case cases[] = {
        {false, false, 1.f, 1.f},      // a gust alone drifts the walker
        {false, false, -1.f, -1.f},    //
        {true, false, 1.f, -1.5f},     // a held button outweighs a gust
        {false, true, -1.f, 1.5f},     //
        {true, true, 0.f, 0.f},        // both held cancel out
        {true, true, -1.f, -1.f},      //
        {false, false, 0.1f, 0.f},     // a wind within 0.1 either way is none
        {false, false, -0.1f, 0.f},    //
        {false, true, 0.05f, 2.5f},    //
        {false, false, 0.11f, 0.11f},  //
        {false, false, -0.11f, -0.11f} //
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(PersonInFootlog::PushForce(c.left, c.right, 2.5f, c.wind), c.force)
            << c.left << " " << c.right << " " << c.wind;
    }
}

TEST(FootlogWalkerTest, VelocityIsHeldWithinTheLimitOnEachAxis)
{
    struct Case {
        Engine::Vector2 in, out;
    };
    // Each axis is cut by itself, not the length of the vector, so the direction may change.
    const Case cases[] = {
        {{0.f, 1.f}, {0.f, 1.f}},
        {{250.f, 1.f}, {200.f, 1.f}},
        {{-300.f, -201.f}, {-200.f, -200.f}},
        {{199.9f, 200.f}, {199.9f, 200.f}},
    };
    for (const Case& c : cases) {
        const Engine::Vector2 v = PersonInFootlog::ControlVelocity(c.in, 200.f);
        EXPECT_FLOAT_EQ(v.x, c.out.x);
        EXPECT_FLOAT_EQ(v.y, c.out.y);
    }
}

TEST(FootlogWalkerTest, AGustPushesLeftBelowOneHalfAndTuningKeepsTheWindsSide)
{
    struct Gust {
        float r, wind;
    };
    for (const Gust& g : {Gust{0.f, -1.5f}, Gust{0.4999f, -1.5f}, Gust{0.5f, 1.5f}, Gust{1.f, 1.5f}})
        EXPECT_FLOAT_EQ(PersonInFootlog::GustForce(g.r, 1.5f), g.wind) << g.r;

    struct Resize {
        float before, after;
    };
    // Only the sign of the old wind matters: 0.2 becomes 3, and 0 counts as left.
    for (const Resize& r : {Resize{1.f, 3.f}, Resize{0.2f, 3.f}, Resize{-1.f, -3.f}, Resize{0.f, -3.f}})
        EXPECT_FLOAT_EQ(PersonInFootlog::ResizedWind(r.before, 3.f), r.after) << r.before;
}

} // namespace
} // namespace Halvek::Testing
