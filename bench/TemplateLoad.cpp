// Making the journey's event card from its template, card after card, on the default content: under an
// open screen (as the journey makes its cards) and under an object of no screen. Each iteration asks for
// one card, steps frames until it stands and destroys it; the counters say how often the asset system
// was asked, read the file and parsed it, per card, and how many frames a card took. A bare frame is
// timed beside them.

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/FrameworkAssets.h"
#include "framework/core/FrameworkHost.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIFormRoot.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;
using Corvale::Framework::Runtime::HotFix::UI::TemplateInstance;

constexpr const char* kCard = "InfoUI";

class CardScreen : public Varnholt::UIFormRoot {
public:
    static constexpr const char* UIPrefabName = "AchievePanel";
};

struct Boot {
    Boot()
    {
        Engine::Testing::HarnessOptions options;
        options.contentDir = HALVEK_DEFAULT_CONTENT_DIR;
        harness = std::make_unique<Engine::Testing::Harness>(options);
        host = std::make_unique<Corvale::Framework::Runtime::FrameworkHost>(harness->GetApp(), options.contentDir);
        host->BuildScene();
        harness->StepUntil([] { return CoreHotFix::UI() != nullptr; }, 60);
        harness->StepFrames(2);
    }
    ~Boot()
    {
        host.reset();
        harness.reset();
    }
    std::unique_ptr<Engine::Testing::Harness> harness;
    std::unique_ptr<Corvale::Framework::Runtime::FrameworkHost> host;
};

void MakeCards(benchmark::State& state, Boot& boot, Engine::GameObject* parent)
{
    const Engine::Assets& assets = *Corvale::Framework::Runtime::FrameworkAssets();
    const Engine::AssetCounts before = assets.Counts();
    long long frames = 0;
    for (auto _ : state) {
        Engine::Task<TemplateInstance> task = InstantiateTemplate(kCard, parent);
        while (!task.IsDone()) {
            boot.harness->StepFrames(1);
            ++frames;
        }
        Engine::GameObject* card = task.Result().Get();
        if (card == nullptr) {
            state.SkipWithError("the card template did not instantiate");
            break;
        }
        Engine::GameObject::Destroy(card);
    }
    const Engine::AssetCounts after = assets.Counts();
    const auto perCard = [&](std::size_t n) {
        return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
    };
    state.counters["requests"] = perCard(after.requests - before.requests);
    state.counters["reads"] = perCard(after.reads - before.reads);
    state.counters["parses"] = perCard(after.parses - before.parses);
    state.counters["frames"] = perCard(static_cast<std::size_t>(frames));
}

void BM_CardUnderAnOpenScreen(benchmark::State& state)
{
    Boot boot;
    CoreHotFix::UI()->Open<CardScreen>(OpenMode::Cover);
    boot.harness->StepUntil([] { return CoreHotFix::UI()->Has<CardScreen>(); }, 60);
    // What opening a panel loads besides (the sort table) lands before the cards are counted.
    const Engine::Assets& assets = *Corvale::Framework::Runtime::FrameworkAssets();
    boot.harness->StepUntil([&] { return assets.PendingCount() == 0; }, 60);
    CardScreen* screen = CoreHotFix::UI()->Get<CardScreen>();
    if (screen == nullptr) {
        state.SkipWithError("the screen did not open");
        return;
    }
    MakeCards(state, boot, screen->SceneObject());
}
BENCHMARK(BM_CardUnderAnOpenScreen)->Unit(benchmark::kMicrosecond);

void BM_CardUnderNoScreen(benchmark::State& state)
{
    Boot boot;
    MakeCards(state, boot, Engine::GameObject::Create("Loose"));
}
BENCHMARK(BM_CardUnderNoScreen)->Unit(benchmark::kMicrosecond);

// The frame a card waits for, without the card: what the two above cost beyond it is the card's.
void BM_FrameWithoutACard(benchmark::State& state)
{
    Boot boot;
    for (auto _ : state) boot.harness->StepFrames(1);
}
BENCHMARK(BM_FrameWithoutACard)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
