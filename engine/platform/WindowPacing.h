#pragma once

#include "engine/core/App.h"

#include <cstdint>
#include <optional>

struct SDL_Renderer;
struct SDL_Window;

namespace Engine {

// What the window's state means for the loop.
struct WindowActivity {
    bool focused = true;
    bool minimized = false; // minimised or hidden
    bool quitPending = false;
};

// What the loop does next: run a frame or not, how long to wait first, and whether presenting waits
// for the display.
struct FramePlan {
    bool step = true;
    double waitSeconds = 0.0;
    bool vsync = false;
    bool operator==(const FramePlan&) const = default;
};

// How long a paused loop sleeps between looks at the window.
constexpr double kPausedPollSeconds = 0.1;
// The longest frame dt the window loop hands the app; a longer stall is dropped.
constexpr double kMaxWindowFrameSeconds = 0.25;

// The pacing decision of the windowed loop, from the settings, the window and the time since the last
// frame began (`refreshRate`: the display's refreshes per second, 0 when unknown):
// - running in the background off, window unfocused or minimised, no quit pending: no frame, poll again
//   after kPausedPollSeconds;
// - vsync (syncCount > 0): presenting waits for the display; with syncCount n > 1 and a known refresh
//   rate, frames are also held to refreshRate / n; the target frame rate is not used;
// - vsync off with a target frame rate above 0: wait out the rest of 1 / targetFrameRate;
// - otherwise: no wait.
FramePlan PlanFrame(const FrameSettings& settings, const WindowActivity& activity, double secondsSinceLastFrame,
                    int refreshRate = 0);

// Drives PlanFrame for a real window: reads the window's focus and minimised state, sets vsync on the
// renderer and the screensaver as the settings ask, waits, and measures the frames' dt. While paused it
// keeps the window's events coming (they stay queued for the frame that follows) and a close request
// still gets a frame, so the loop can end.
class WindowPacer {
public:
    WindowPacer(SDL_Window* window, SDL_Renderer* renderer);

    // Waits as the plan asks; the dt of the frame to run now, or nullopt when no frame should run (call
    // again). Paused time does not count towards the next dt.
    std::optional<double> NextFrame(const FrameSettings& settings);

private:
    double Now() const;
    void Apply(const FrameSettings& settings, bool vsync);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    double last_; // when the last frame began
    double due_;  // when it was due: the pacing counts from here
    std::optional<bool> vsyncApplied_;
    std::optional<bool> neverSleepApplied_;
};

} // namespace Engine
