// The paddle field and the pinball table of the default content, each with its full set of bodies,
// played for one minute of fixed 0.02 s steps (3,000 frames): the ball launched, the paddle following
// it, the flippers swinging every half second. The reported times are per frame (the components' fixed
// and frame updates, the physics step, the write-back and the contact callbacks), mean and worst.
#include "arcade/CatapultArea.h"
#include "arcade/CatapultBall.h"
#include "arcade/CatapultPanel.h"
#include "arcade/PlankPanel.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/UiTemplate.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 3000;

// Plays `frames` frames of the template at `path`; `start` launches the ball, `frame` plays each frame.
void PlayField(benchmark::State& state, const char* path, const std::function<void(GameObject*)>& start,
               const std::function<void(GameObject*, int)>& frame)
{
    Log::SetStderrEnabled(false);
    Halvek::CatapultArea::RegisterTemplateComponent();
    Halvek::CatapultPlank::RegisterTemplateComponent();
    double total = 0.0;
    double worst = 0.0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            App app;
            auto tpl = UiTemplate::Load(HALVEK_SOURCE_DIR "/content", path);
            if (tpl == nullptr) {
                state.SkipWithError("no template");
                return;
            }
            GameObject* field = tpl->Instantiate();
            app.Step(App::kFixedDeltaTime);
            start(field);
            state.ResumeTiming();
            for (int f = 0; f < kFrames; ++f) {
                const auto begin = Clock::now();
                frame(field, f);
                app.Step(App::kFixedDeltaTime);
                const double us = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
                total += us;
                worst = std::max(worst, us);
                ++frames;
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["frame_mean_us"] = total / static_cast<double>(std::max(1L, frames));
    state.counters["frame_worst_us"] = worst;
    state.counters["frames"] = static_cast<double>(frames);
}

void PaddleField(benchmark::State& state)
{
    PlayField(
        state, "UI/PlankPanel.json",
        [](GameObject* field) {
        auto* ball = field->Find("Ball")->GetComponent<Halvek::CatapultBall>();
        ball->ResetInPlankPanel();
        ball->StartInPlankPanel();
        },
        [](GameObject* field, int) {
        // The paddle follows the ball as a held pointer would.
        RectTransform* plank = field->Find("Plank")->Transform();
        const float ballX = field->Find("Ball")->Transform()->AnchoredPosition().x;
        const float dis = Halvek::PlankRules::StepTowards(plank->AnchoredPosition().x, ballX, App::kFixedDeltaTime);
        plank->SetAnchoredPosition({Halvek::PlankRules::MovedX(plank->AnchoredPosition().x, dis), plank->AnchoredPosition().y});
    });
}

void PinballTable(benchmark::State& state)
{
    PlayField(
        state, "UI/CatapultPanel.json",
        [](GameObject* field) {
        Halvek::CatapultPanel::IsBegin = false;
        auto* ball = field->Find("Ball")->GetComponent<Halvek::CatapultBall>();
        ball->Init();
        ball->StartMove();
        },
        [](GameObject* field, int f) {
        if (f % 25 != 0) return;
        for (const char* side : {"Bottom/PlankPart/LeftPlank", "Bottom/PlankPart/RightPlank"})
            field->Find(side)->GetComponent<Halvek::CatapultPlank>()->Move(true);
    });
}

BENCHMARK(PaddleField)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PinballTable)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
