// The log bridge's bodies as its template lays them out (the walker's dynamic body, the log's trigger,
// the finish line's trigger) with the walker's own forces and wind, walked for 3,000 frames of one fixed
// step each; a walker that falls off or gets across starts again at once. The reported time is per
// frame: the walker's forces, the physics step, the trigger callbacks, the wind loop and the shrink.
#include "arcade/FootlogWalker.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Engine;
using Halvek::FinishLine;
using Halvek::Footlog;
using Halvek::PersonInFootlog;

GameObject* Box(const char* name, Vector2 position, Vector2 size, bool trigger)
{
    GameObject* o = GameObject::Create(name);
    o->Transform()->SetSizeDelta(size);
    o->Transform()->SetAnchoredPosition(position);
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return o;
}

void FootlogPhysicsFrame(benchmark::State& state)
{
    Log::SetStderrEnabled(false);
    constexpr int kFrames = 3000;
    int games = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            App app;
            Halvek::Mgr::GameRandom::SeedStandIns(48);
            Footlog* log = Box("Footlog", {0.f, -100.f}, {180.f, 1200.f}, true)->AddComponent<Footlog>();
            FinishLine* finish = Box("FinishLine", {0.f, 430.f}, {180.f, 24.f}, true)->AddComponent<FinishLine>();
            GameObject* player = Box("Player", PersonInFootlog::kStartPosition, {40.f, 40.f}, false);
            player->SetTag(PersonInFootlog::kPlayerTag);
            auto* body = player->AddComponent<Rigidbody2D>();
            body->SetGravityScale(0.f);
            body->SetMass(1.5f);
            auto* walker = player->AddComponent<PersonInFootlog>();
            walker->Init();
            app.Step(App::kFixedDeltaTime);
            walker->StartGame();
            state.ResumeTiming();
            for (int f = 0; f < kFrames; ++f) {
                app.Step(App::kFixedDeltaTime);
                // Across, or fallen and shrunk away: the next game, as the panel's reset starts it.
                if (!finish->IsOver() && !(log->IsOver() && walker->Rect()->LocalScale().x <= 0.f)) continue;
                ++games;
                walker->ResetPara();
                log->SetOver(false);
                finish->SetOver(false);
                walker->StartGame();
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.counters["frame_us"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kFrames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(FootlogPhysicsFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
