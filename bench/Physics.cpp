// 200 dynamic bodies falling into a walled box and piling up, stepped for 1,000 fixed steps; the
// reported time is per step (physics, transform write-back and contact callbacks).
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Engine;

// Each body carries its own Counter, so a contact costs one virtual call and an increment, and the
// step time includes that dispatch.
class Counter : public ComponentOf<Counter>, public PhysicsListener {
public:
    void OnCollisionEnter2D(const Collision2D&) override { ++hits; }
    int hits = 0;
};

void PhysicsStep(benchmark::State& state)
{
    Log::SetStderrEnabled(false);
    constexpr int kBodies = 200;
    constexpr int kSteps = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // App lives in this inner scope so that each iteration builds a fresh scene and tears
            // it down at the closing brace, while timing is still paused.
            App app;
            GameObject* walls = GameObject::Create("Walls");
            walls->Transform()->SetPosition({540.f, 0.f});
            // Offsets from x 540 put the walls at x 40 and 1040 and the floor at y 100; the path
            // is open at the top.
            walls->AddComponent<EdgeCollider2D>()->SetPoints(
                {{-500.f, 1900.f}, {-500.f, 100.f}, {500.f, 100.f}, {500.f, 1900.f}});
            for (int i = 0; i < kBodies; ++i) {
                GameObject* o = GameObject::Create("Body");
                o->Transform()->SetSizeDelta({40.f, 40.f});
                // 37 and 880 share no factor, so all 200 bodies get different x values between 100
                // and 979. Body 24 has 888 % 880 = 8 and starts at (108, 744).
                o->Transform()->SetPosition({100.f + static_cast<float>((i * 37) % 880), 600.f + static_cast<float>(i * 6)});
                o->AddComponent<Rigidbody2D>();
                if (i % 2) {
                    o->AddComponent<CircleCollider2D>();
                } else {
                    o->AddComponent<BoxCollider2D>();
                }
                o->AddComponent<Counter>();
            }
            PhysicsWorld& physics = PhysicsWorld::Get();
            state.ResumeTiming();
            for (int s = 0; s < kSteps; ++s) physics.Step(App::kFixedDeltaTime);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
    // kInvert turns steps per second into seconds per step: 3,000 steps in 3 timed seconds give
    // 0.001.
    state.counters["step_us"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kSteps),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(PhysicsStep)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
