/*
 * Drives an app through the test harness and checks the outcome: frames advance by the fixed dt,
 * the data folder goes away with the harness, and a bounded wait either succeeds or records a
 * failure.
 */
#include "engine/testing/Harness.h"

#include "engine/core/Task.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Engine;

TEST(Harness, StepsAFixedDtAndRemovesItsDataFolder)
{
    // Declared outside the inner scope so the path can still be checked after the harness is
    // destroyed.
    std::filesystem::path data;
    {
        Testing::Harness h({.contentDir = {}, .dt = 0.1f});
        data = h.DataDir();
        EXPECT_TRUE(std::filesystem::is_directory(data));
        EXPECT_TRUE(std::filesystem::is_directory(h.ContentDir()));
        std::ofstream(data / "prefs.json") << "{}";

        h.StepFrames(3);
        EXPECT_EQ(h.GetApp().FrameCount(), 3);
        // One second at 0.1 s a frame is 10 frames, so the count is 3 + 10 = 13 and the clock
        // reads 1.3 s.
        h.StepSeconds(1.f);
        EXPECT_EQ(h.GetApp().FrameCount(), 13);
        EXPECT_NEAR(h.GetApp().UnscaledTime(), 1.3f, 1e-5f);
    }
    EXPECT_FALSE(std::filesystem::exists(data));
}

TEST(Harness, StepsUntilAPredicateHoldsOrReportsTheLimit)
{
    Testing::Harness h;
    bool done = false;
    auto later = [&]() -> Task<> {
        co_await Delay(0.5f);
        Log::Info("half a second later");
        done = true;
    };
    later().Forget();
    EXPECT_TRUE(h.StepUntil([&] { return done; }, 60));
    EXPECT_TRUE(h.Log().Contains(LogLevel::Info, "half a second later"));

    EXPECT_FALSE(h.StepUntil([] { return false; }, 5, "the door opening"));
    EXPECT_EQ(h.LastFailure(), "the door opening did not hold after 5 frames");
    EXPECT_TRUE(h.Log().Contains(LogLevel::Error, "the door opening"));
}
