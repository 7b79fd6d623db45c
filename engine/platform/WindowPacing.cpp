#include "engine/platform/WindowPacing.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace Engine {

FramePlan PlanFrame(const FrameSettings& settings, const WindowActivity& activity, double secondsSinceLastFrame, int refreshRate)
{
    FramePlan plan;
    plan.vsync = settings.syncCount > 0;
    const bool away = !activity.focused || activity.minimized;
    if (!settings.runInBackground && away && !activity.quitPending) {
        plan.step = false;
        plan.waitSeconds = kPausedPollSeconds;
        return plan;
    }
    double interval = 0.0;
    if (plan.vsync) {
        if (settings.syncCount > 1 && refreshRate > 0) interval = static_cast<double>(settings.syncCount) / refreshRate;
    } else if (settings.targetFrameRate > 0) {
        interval = 1.0 / settings.targetFrameRate;
    }
    plan.waitSeconds = std::max(0.0, interval - secondsSinceLastFrame);
    return plan;
}

WindowPacer::WindowPacer(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer), last_(Now()), due_(last_)
{
}

double WindowPacer::Now() const
{
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void WindowPacer::Apply(const FrameSettings& settings, bool vsync)
{
    if (renderer_ && vsyncApplied_ != vsync) {
        if (SDL_RenderSetVSync(renderer_, vsync ? 1 : 0) != 0)
            Log::Warning(std::string("cannot ") + (vsync ? "turn vsync on" : "turn vsync off") + ": " + SDL_GetError());
        vsyncApplied_ = vsync;
    }
    if (neverSleepApplied_ != settings.neverSleep) {
        if (settings.neverSleep) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
        neverSleepApplied_ = settings.neverSleep;
    }
}

std::optional<double> WindowPacer::NextFrame(const FrameSettings& settings)
{
    WindowActivity activity;
    if (window_) {
        const Uint32 flags = SDL_GetWindowFlags(window_);
        activity.focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
        activity.minimized = (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    }
    activity.quitPending = SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
    int refreshRate = 0;
    SDL_DisplayMode mode;
    if (settings.syncCount > 1 && window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0) refreshRate = mode.refresh_rate;

    const double before = Now();
    const FramePlan plan = PlanFrame(settings, activity, before - due_, refreshRate);
    Apply(settings, plan.vsync);
    if (plan.waitSeconds > 0.0) SDL_Delay(static_cast<Uint32>(plan.waitSeconds * 1000.0 + 0.5));
    const double now = Now();
    if (!plan.step) {
        // The frame loop reads the events only inside a frame: gather them here, so that the window's
        // state (and a close request) is seen; pointer moves mean nothing to a paused game.
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_MOUSEMOTION);
        last_ = due_ = now;
        return std::nullopt;
    }
    const double dt = std::min(kMaxWindowFrameSeconds, now - last_);
    last_ = now;
    // The next frame is paced from when this one was due, so that a sleep's overshoot or rounding is
    // made up by the next wait instead of adding up.
    due_ = plan.waitSeconds > 0.0 ? before + plan.waitSeconds : now;
    return dt;
}

} // namespace Engine
