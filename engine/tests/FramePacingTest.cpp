/*
 * Checks how frame settings, window state and elapsed time decide whether a frame runs, how long
 * to wait and whether to use vsync. PlanFrame is fed plain values from a table, so those cases
 * need no window. WindowPacer is then run on a real hidden SDL window, where the outcome is either
 * a frame time or nothing.
 */
#include "engine/platform/WindowPacing.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

using Engine::FramePlan;
using Engine::FrameSettings;
using Engine::PlanFrame;
using Engine::WindowActivity;

TEST(FramePacing, PlanFollowsTheSettingsAndTheWindow)
{
    const WindowActivity focused{true, false, false};
    const WindowActivity unfocused{false, false, false};
    // The first flag, focus, stays set here, so a pause in the table can come only from the
    // minimised flag.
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
    // A wait is the frame's length less the time already spent, and never below zero. At a cap of
    // 30 with 0.010 s gone, 0.0333 - 0.010 leaves 0.0233 s, while 0.050 s is already late and
    // leaves 0. A sync count of 2 at 60 Hz spans 2/60 s and gives the same 0.0233 s.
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
        // Lengths such as 1/30 have no exact binary form, so the waits are compared within a
        // tolerance.
        EXPECT_NEAR(plan.waitSeconds, c.expected.waitSeconds, 1e-9);
        // The vsync flag is checked for paused plans too: it follows the sync count even when no
        // frame runs.
        EXPECT_EQ(plan.vsync, c.expected.vsync);
    }
}

// With nothing set, a window keeps what it did before the settings service existed: vsync, no cap,
// running in the background.
TEST(FramePacing, UnsetSettingsSyncToTheDisplayAndNeverPause)
{
    // The window is both unfocused and minimised and no time has passed, so a default that paused
    // or capped would show up as a false step or a wait above 0.
    const FramePlan plan = PlanFrame(FrameSettings{}, WindowActivity{false, true, false}, 0.0, 60);
    EXPECT_EQ(plan, (FramePlan{true, 0.0, true}));
}

// The real pacer on a hidden window of SDL's windowless video driver: a hidden window counts as away,
// so a loop that may not run in the background waits, and a close request still gets its frame.
TEST(WindowPacer, AnAwayWindowRunsNoFrameUnlessAllowedOrClosing)
{
    // SDL picks its video driver during initialisation, so the hint has to come first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("pacer", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    {
        // The inner scope ends the pacer's life before its window is destroyed.
        Engine::WindowPacer pacer(window, nullptr);
        // No cap and no vsync, so only the background rule can hold a frame back.
        FrameSettings settings{0, 0, false, true};
        EXPECT_FALSE(pacer.NextFrame(settings));
        settings.runInBackground = true;
        const std::optional<double> dt = pacer.NextFrame(settings);
        ASSERT_TRUE(dt);
        EXPECT_GE(*dt, 0.0);
        EXPECT_LE(*dt, Engine::kMaxWindowFrameSeconds);

        settings.runInBackground = false;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a
        // negative value on failure.
        ASSERT_EQ(SDL_PushEvent(&quit), 1);
        EXPECT_TRUE(pacer.NextFrame(settings));
        // Removes a quit event that may still be queued, so it cannot reach later code in this
        // process.
        SDL_FlushEvent(SDL_QUIT);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
