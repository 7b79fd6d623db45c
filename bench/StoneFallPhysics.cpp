// The falling stones' physics with every body of a whole game: the stones of the shipped "StoneUI"
// template spawned on the game's schedule (pairs 0.1 s apart, the wait shrinking from 1.35 s to 0.3 s)
// from a seeded source, and the figure's circle swept left and right under them, for the 16 s of play
// and the 0.7 s of the ending. The reported time is per fixed step (physics, transform write-back and
// contact callbacks), to hold against the frame budget of the journey screen the game opens over.
#include "arcade/StoneFallGame.h"
#include "arcade/StoneFallPanel.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UiTemplate.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace {

using namespace Engine;
using Halvek::StoneFallGame;

class Hits : public ComponentOf<Hits>, public PhysicsListener {
public:
    void OnCollisionEnter2D(const Collision2D&) override { ++count; }
    int count = 0;
};

std::shared_ptr<UiTemplate> StoneTemplate()
{
    std::ifstream in(std::filesystem::path(HALVEK_SOURCE_DIR) / "content" / "UI" / "StoneUI.json");
    return UiTemplate::FromJson(nlohmann::json::parse(in), "UI/StoneUI.json");
}

// The moments the stones of one game are spawned, in seconds from the end of the start tip.
std::vector<float> SpawnTimes()
{
    std::vector<float> times;
    float t = 0.f;
    float interval = StoneFallGame::kFirstInterval;
    while (t < StoneFallGame::kSurviveFrom + 1.f) {
        for (int i = 1; i <= StoneFallGame::kStonesPerDrop; ++i)
            times.push_back(t + StoneFallGame::kStoneGap * static_cast<float>(i));
        interval = StoneFallGame::NextInterval(interval);
        t += interval;
    }
    return times;
}

void StoneFallStep(benchmark::State& state)
{
    Log::SetStderrEnabled(false);
    const std::shared_ptr<UiTemplate> stoneTemplate = StoneTemplate();
    const std::vector<float> spawns = SpawnTimes();
    // The countdown's 16 s and the over tip's and fade's 0.7 s.
    const int steps = static_cast<int>((StoneFallGame::kSurviveFrom + 1.f + 0.7f) / App::kFixedDeltaTime);
    int stones = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            App app;
            GameObject* area = GameObject::Create("DropArea");
            area->Transform()->SetPosition({540.f, 960.f});
            area->Transform()->SetSizeDelta({940.f, 1360.f});
            GameObject* figure = GameObject::Create("Player", area);
            figure->SetTag("Player");
            figure->SetLayer(Halvek::kStoneFallLayer);
            figure->Transform()->SetSizeDelta({150.f, 210.f});
            figure->Transform()->SetAnchoredPosition({0.f, -450.f});
            auto* circle = figure->AddComponent<CircleCollider2D>();
            circle->SetRadius(52.f);
            circle->SetOffset({0.f, 10.f});
            figure->AddComponent<Hits>();
            std::mt19937 random(48);
            std::uniform_real_distribution<float> across(-StoneFallGame::kSpawnHalfWidth, StoneFallGame::kSpawnHalfWidth);
            std::uniform_real_distribution<float> drift(-StoneFallGame::kSpawnDrift, StoneFallGame::kSpawnDrift);
            PhysicsWorld& physics = PhysicsWorld::Get();
            std::size_t next = 0;
            stones = 0;
            state.ResumeTiming();
            for (int s = 0; s < steps; ++s) {
                const float t = static_cast<float>(s) * App::kFixedDeltaTime;
                while (next < spawns.size() && spawns[next] <= t) {
                    GameObject* stone = stoneTemplate->Instantiate(area);
                    stone->SetLayer(Halvek::kStoneFallLayer);
                    stone->Transform()->SetAnchoredPosition({across(random), StoneFallGame::kSpawnY});
                    stone->SetActive(true);
                    auto* body = stone->GetComponent<Rigidbody2D>();
                    body->SetVelocity({drift(random), 0.f});
                    body->SetAngularVelocity(StoneFallGame::kStoneSpin);
                    ++next;
                    ++stones;
                }
                // The player sweeps the figure from one cliff to the other once every four seconds.
                const float sweep = static_cast<float>((s % 200) - 100) / 100.f;
                figure->Transform()->SetAnchoredPosition(
                    StoneFallGame::ClampDrag({370.f * (sweep < 0 ? -sweep : sweep) * 2.f - 370.f, -450.f}));
                physics.Step(App::kFixedDeltaTime);
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * steps);
    state.counters["stones"] = static_cast<double>(stones);
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["step_us"] =
        benchmark::Counter(static_cast<double>(state.iterations() * steps),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(StoneFallStep)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
