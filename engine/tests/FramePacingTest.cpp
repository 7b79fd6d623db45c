#include "engine/platform/WindowPacing.h"

#include <gtest/gtest.h>

using Engine::FramePlan;
using Engine::FrameSettings;
using Engine::PlanFrame;
using Engine::WindowActivity;

TEST(FramePacing, PlanFollowsTheSettingsAndTheWindow)
{
    const WindowActivity focused{true, false, false};
    const WindowActivity unfocused{false, false, false};
    const WindowActivity minimized{true, true, false};
    const WindowActivity closingUnfocused{false, false, true};
    const double paused = Engine::kPausedPollSeconds;
    struct Case {
        const char* what;
        FrameSettings settings; // targetFrameRate, syncCount, runInBackground, neverSleep
        WindowActivity activity;
        double sinceLast;
        int refreshRate;
        FramePlan expected; // step, waitSeconds, vsync
    };
    const Case cases[] = {
        {"cap at 30: wait out the frame", {30, 0, true, true}, focused, 0.010, 60, {true, 1.0 / 30 - 0.010, false}},
        {"cap at 30: a late frame runs at once", {30, 0, true, true}, focused, 0.050, 60, {true, 0.0, false}},
        {"no cap", {0, 0, true, true}, focused, 0.001, 60, {true, 0.0, false}},
        {"vsync ignores the cap", {30, 1, true, true}, focused, 0.001, 60, {true, 0.0, true}},
        {"every second refresh", {30, 2, true, true}, focused, 0.010, 60, {true, 2.0 / 60 - 0.010, true}},
        {"every second refresh, rate unknown", {30, 2, true, true}, focused, 0.010, 0, {true, 0.0, true}},
        {"background allowed: unfocused runs", {30, 0, true, true}, unfocused, 0.010, 60, {true, 1.0 / 30 - 0.010, false}},
        {"background allowed: minimised runs", {30, 0, true, true}, minimized, 0.050, 60, {true, 0.0, false}},
        {"no background: unfocused pauses", {30, 0, false, true}, unfocused, 0.050, 60, {false, paused, false}},
        {"no background: minimised pauses", {30, 1, false, true}, minimized, 0.050, 60, {false, paused, true}},
        {"no background: focused runs", {30, 0, false, true}, focused, 0.050, 60, {true, 0.0, false}},
        {"no background: a close request still runs", {30, 0, false, true}, closingUnfocused, 0.050, 60, {true, 0.0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FramePlan plan = PlanFrame(c.settings, c.activity, c.sinceLast, c.refreshRate);
        EXPECT_EQ(plan.step, c.expected.step);
        EXPECT_NEAR(plan.waitSeconds, c.expected.waitSeconds, 1e-9);
        EXPECT_EQ(plan.vsync, c.expected.vsync);
    }
}

// With nothing set, a window keeps what it did before the settings service existed: vsync, no cap,
// running in the background.
TEST(FramePacing, UnsetSettingsSyncToTheDisplayAndNeverPause)
{
    const FramePlan plan = PlanFrame(FrameSettings{}, WindowActivity{false, true, false}, 0.0, 60);
    EXPECT_EQ(plan, (FramePlan{true, 0.0, true}));
}
