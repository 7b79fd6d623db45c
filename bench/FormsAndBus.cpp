// Opening and closing 100 pooled panels, and delivering 100,000 bus messages to 10 receivers.

#include "engine/testing/Harness.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/FrameworkHost.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIFormRoot.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <utility>

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;
using Corvale::Framework::Runtime::HotFix::UI::UIComponent;

// Each N gives a distinct form type, so 100 panels can be opened by type without writing 100
// classes, all naming the same prefab.
template <int N>
class Pooled : public Varnholt::UIFormRoot {
public:
    static constexpr const char* UIPrefabName = "PanelA";
};

// Brings up the framework for one benchmark. The harness comes first because the host is built on
// its App, and the constructor then steps up to 60 frames until the UI component exists.
struct Boot {
    Boot()
    {
        Engine::Testing::HarnessOptions options;
        // The data folder is found relative to the parent of the default content: /a/content would
        // give /a/framework/tests/data/Forms.
        options.contentDir = std::filesystem::path(HALVEK_DEFAULT_CONTENT_DIR).parent_path() / "framework/tests/data/Forms";
        harness = std::make_unique<Engine::Testing::Harness>(options);
        host = std::make_unique<Corvale::Framework::Runtime::FrameworkHost>(harness->GetApp(), options.contentDir);
        host->BuildScene();
        harness->StepUntil([] { return CoreHotFix::UI() != nullptr; }, 60);
        harness->StepFrames(2);
    }
    ~Boot()
    {
        // The host goes first, while the App it was built on still exists.
        host.reset();
        harness.reset();
    }
    std::unique_ptr<Engine::Testing::Harness> harness;
    std::unique_ptr<Corvale::Framework::Runtime::FrameworkHost> host;
};

template <int... Ns>
void OpenAll(UIComponent& ui, std::integer_sequence<int, Ns...>)
{
    (ui.Open<Pooled<Ns>>(OpenMode::Cover), ...);
}
template <int... Ns>
void CloseAll(UIComponent& ui, std::integer_sequence<int, Ns...>)
{
    (ui.Close<Pooled<Ns>>(), ...);
}

void BM_OpenAndClose100PooledPanels(benchmark::State& state)
{
    Boot boot;
    UIComponent& ui = *CoreHotFix::UI();
    const auto all = std::make_integer_sequence<int, 100>();
    OpenAll(ui, all);
    boot.harness->StepFrames(2); // loaded once; every later open is a reopen from the pool
    // Leaves every panel closed, the state in which each timed pass also ends, so all passes start
    // alike.
    CloseAll(ui, all);
    for (auto _ : state) {
        OpenAll(ui, all);
        CloseAll(ui, all);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_OpenAndClose100PooledPanels)->Unit(benchmark::kMicrosecond);

struct Counter {
    long long n = 0;
    void Handle(const std::any&) { ++n; }
};

void BM_Deliver100kMessagesTo10Receivers(benchmark::State& state)
{
    Boot boot;
    UIComponent& ui = *CoreHotFix::UI();
    Counter counters[10];
    // All ten listen to the same name, so one pass of 100,000 sends makes 1,000,000 Handle calls.
    for (Counter& c : counters) ui.RegisterUIMessageReceiver("MainPanelContinueEvent", MessageReceiver::Of(&c, &Counter::Handle));
    // Built once outside the loop so that constructing the std::any is not part of the measured
    // cost.
    const std::any payload = 1;
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) ui.SendUIMessage("MainPanelContinueEvent", payload);
    }
    benchmark::DoNotOptimize(counters[0].n);
    // Items are messages sent, not deliveries to receivers, which are ten times as many.
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Deliver100kMessagesTo10Receivers)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
