#pragma once

// Helpers of the benches: timing the game against a peer program, and a player's tap on a screen.

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/testing/ChildProcess.h"
#include "engine/testing/HeadlessScreen.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace Halvek::Bench {

// The benches' peers are optional: an empty path when the program is not installed.
using Engine::Testing::FindProgram;

// Wall time of one call of f, averaged over `rounds` calls.
template <typename F>
double MicrosecondsPerRound(int rounds, F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) f();
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / rounds;
}

// A tap on `widget` as the UI driver's click gives it on a headless screen (the widget active, its
// centre reached by the event system's tap hit test, press and release dispatched in the next frame), and
// the wall time of that one frame in microseconds. The look-up and the hit test beforehand, which a
// player's tap does not cost the game, stay outside the timing. Nothing, and no input, when the tap would
// not reach the widget. (The driver names widgets by path; among cards of one name, the bench names the
// one it means.)
inline std::optional<double> TimedTap(Engine::Testing::HeadlessScreen& screen, const Engine::GameObject& widget)
{
    Engine::App& app = screen.GetHarness().GetApp();
    Engine::EventSystem& events = screen.Ui().Events();
    if (!widget.ActiveInHierarchy()) return std::nullopt;
    Engine::LayoutRebuilder::RebuildAll(app.GetWorld());
    const Engine::RectTransform* t = widget.Transform();
    const Engine::Vector2 center = t->LocalToWorld().Apply(t->LocalRect().Center());
    if (!events.TapAt(center).Reaches(&widget)) return std::nullopt;
    events.PointerDown(center);
    events.PointerUp(center);
    const auto start = std::chrono::steady_clock::now();
    app.Step(screen.Driver().Dt());
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

// The sample at fraction `q` (0.5: the median) of the sorted samples, by nearest rank; 0 without any.
inline double Percentile(std::vector<double> samples, double q)
{
    if (samples.empty()) return 0.;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

} // namespace Halvek::Bench
