// One walking frame of the journey screen on the default content: a pilgrim with a party of five walking
// a leg that starts in a rainstorm, the weather rolled every 10 s, road items placed as the leg goes. The
// logic of the frame (the whole app step without drawing) and its drawing on the software renderer are
// timed apart, and the road's rules alone: the journey run's frame on the headless presenter.
//
// A frame that stands still costs a fraction of one that walks, so every benchmark counts the frames it
// ran and the frames that walked (the leg's distance grew), with the legs it began afresh, the road
// items placed and the weathers drawn.

#include "app/GameUIChannel.h"
#include "journey/HeadlessJourneyPresenter.h"
#include "journey/JourneyRun.h"
#include "journey/MainPanel.h"

#include "data/config/ConfigAssets.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/testing/HeadlessScreen.h"
#include "engine/ui/UiSystem.h"
#include "events/graph/EventReplay.h"
#include "events/ui/TipPanel.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/FrameworkHost.h"
#include "framework/ui/UIComponent.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;
using namespace Halvek;

// The benchmarks' pilgrim on the given configuration: a party of five walking in a rainstorm, the
// partners made from the first five records that can join a party, as a party joins in play, the
// stand-in randoms seeded. The party has held every conversation of the partner dialogue records: the
// chatter comes round as in play, finds nothing left to say and the leg walks on. (A conversation holds
// the leg until it is tapped through, which is not a walking frame.)
std::shared_ptr<Logic::PlayerLogic> PilgrimWithParty(const std::filesystem::path& contentDir)
{
    Mgr::ResMgr::Instance().LoadConfigNow(contentDir);
    Logic::GeneralInfo::SetInstance(std::make_shared<Logic::GeneralInfo>());
    Logic::RouletteInfo::SetInstance(std::make_shared<Logic::RouletteInfo>());
    auto player = std::make_shared<Logic::PlayerLogic>();
    player->SetId(0);
    player->Init();
    player->initOver = true;
    player->CurWeatherType = WeatherType::Rainstorm;
    if (const Config::PartnerConfig* records = Mgr::ConfigDataMgr::Instance().GetPartnerConfig()) {
        for (const Config::PartnerData& record : records->BaseItemList) {
            if (!record.CanBePartner) continue;
            auto partner = std::make_shared<Logic::PartnerLogic>();
            partner->Init(record, true);
            player->partners.push_back(partner);
            if (player->partners.size() == 5) break;
        }
    }
    if (const Config::PartnerDialogConfig* dialogs = Mgr::ConfigDataMgr::Instance().GetPartnerDialogConfig())
        for (const Config::PartnerDialogData& dialog : dialogs->BaseItemList) player->SetOverPartnerDialog(dialog.Id);
    Mgr::GameMgr::Instance().SetPlayer(player);
    Mgr::GameRandom::SeedStandIns(7);
    return player;
}

void ForgetPilgrim()
{
    Mgr::GameMgr::Instance().SetPlayer(nullptr);
    Logic::GeneralInfo::SetInstance(nullptr);
    Logic::RouletteInfo::SetInstance(nullptr);
}

struct Journey {
    GameUIChannel channel;
    std::unique_ptr<Engine::Testing::HeadlessScreen> screen;
    std::unique_ptr<Corvale::Framework::Runtime::FrameworkHost> host;
    MainPanel* panel = nullptr;

    Journey()
    {
        Engine::Log::SetStderrEnabled(false);
        screen = std::make_unique<Engine::Testing::HeadlessScreen>();
        Engine::Testing::Harness& harness = screen->GetHarness();
        host = std::make_unique<Corvale::Framework::Runtime::FrameworkHost>(harness.GetApp(), harness.ContentDir(),
                                                                            harness.DataDir());
        host->BuildScene();
        // Messages and panels reach the screens as in the game: the weather's tip shows on the tip panel.
        Logic::UIChannel::Install(&channel);
        harness.StepUntil([] { return CoreHotFix::UI() != nullptr; }, 60);
        harness.StepFrames(2);
        CoreHotFix::UI()->Open<TipPanel>(OpenMode::Cover, {});
        PilgrimWithParty(harness.ContentDir())->hasTriggerFirstEvent = true;
        Event::EventReplay::SetRevertEventOver(false);
        CoreHotFix::UI()->Open<MainPanel>(OpenMode::Cover, {});
        harness.StepUntil([this] { return (panel = CoreHotFix::UI()->Get<MainPanel>()) != nullptr && panel->IsTravel(); }, 120);
    }
    ~Journey()
    {
        host.reset();
        screen.reset();
        Logic::UIChannel::Install(nullptr);
        ForgetPilgrim();
    }
    // Keeps the pilgrim on a leg with strength to spare, so that the timed frames walk: a leg that ended,
    // stands paused (a rest, a road item's event) or comes near its area marker begins afresh.
    void KeepWalking()
    {
        Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
        if (player->curTravelDistance > 4000.f || player->distance < 10000 || !panel->IsTravel() || panel->IsPauseTravel()) {
            player->distance = 100000;
            player->SetAttr(Logic::AttrType::Fatigue, 100, false);
            panel->ClearTravelItem();
            panel->ChangeTravelPauseState(false);
            panel->StartTravel();
            screen->GetHarness().StepFrames(15);
            ++legs;
        }
    }
    // One frame, counted: whether the leg walked in it, and the road items and weathers it brought.
    template <typename F>
    void CountFrame(F&& frame)
    {
        const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
        const float walked = player->curTravelDistance;
        const std::size_t items = panel->TravelItems().size();
        const WeatherType weather = player->CurWeatherType;
        frame();
        ++framesRun;
        framesWalked += player->curTravelDistance > walked;
        if (panel->TravelItems().size() > items) roadItems += panel->TravelItems().size() - items;
        weathers += player->CurWeatherType != weather;
    }
    void Report(benchmark::State& state) const
    {
        state.counters["party"] = static_cast<double>(Mgr::GameMgr::Instance().Player()->partners.size());
        state.counters["frames run"] = benchmark::Counter(static_cast<double>(framesRun));
        state.counters["frames walked"] = benchmark::Counter(static_cast<double>(framesWalked));
        state.counters["legs begun"] = benchmark::Counter(static_cast<double>(legs));
        state.counters["road items"] = benchmark::Counter(static_cast<double>(roadItems));
        state.counters["weathers"] = benchmark::Counter(static_cast<double>(weathers));
    }

    std::int64_t framesRun = 0;
    std::int64_t framesWalked = 0;
    std::int64_t legs = 0;
    std::int64_t roadItems = 0;
    std::int64_t weathers = 0;
};

void BM_JourneyFrameLogic(benchmark::State& state)
{
    Journey journey;
    if (journey.panel == nullptr) {
        state.SkipWithError("the journey screen did not open");
        return;
    }
    journey.screen->Ui().SetRenderer(nullptr);
    Engine::Testing::Harness& harness = journey.screen->GetHarness();
    for (auto _ : state) {
        state.PauseTiming();
        journey.KeepWalking();
        state.ResumeTiming();
        journey.CountFrame([&] { harness.StepFrames(1); });
    }
    journey.Report(state);
}
BENCHMARK(BM_JourneyFrameLogic)->Unit(benchmark::kMicrosecond);

void BM_JourneyFrameDrawing(benchmark::State& state)
{
    Journey journey;
    if (journey.panel == nullptr) {
        state.SkipWithError("the journey screen did not open");
        return;
    }
    std::unique_ptr<Engine::Renderer> renderer = Engine::Renderer::Offscreen();
    journey.screen->Ui().SetRenderer(nullptr);
    Engine::Testing::Harness& harness = journey.screen->GetHarness();
    for (auto _ : state) {
        state.PauseTiming();
        journey.KeepWalking();
        journey.CountFrame([&] { harness.StepFrames(1); });
        state.ResumeTiming();
        journey.screen->Ui().DrawTo(*renderer);
        benchmark::ClobberMemory();
    }
    journey.Report(state);
}
BENCHMARK(BM_JourneyFrameDrawing)->Unit(benchmark::kMillisecond);

// The run's frame without a screen or an app: the same pilgrim and party on the default configuration.
void BM_JourneyRunFrame(benchmark::State& state)
{
    Engine::Log::SetStderrEnabled(false);
    const auto player = PilgrimWithParty(HALVEK_DEFAULT_CONTENT_DIR);

    HeadlessJourneyPresenter view;
    JourneyRun run(view);
    std::int64_t items = 0;
    std::size_t weathers = 0;
    std::int64_t framesRun = 0;
    std::int64_t framesWalked = 0;
    std::int64_t legs = 0;
    for (auto _ : state) {
        // A fresh leg with strength to spare, and the chatter answered as a party with nothing left to
        // say answers it, so that every timed frame walks. Not paused: pausing costs more than the frame,
        // and a new leg comes once in some 1300 frames.
        if (player->curTravelDistance > 8000.f || player->distance < 10000 || !run.IsTravel() || run.IsPauseTravel()) {
            items += view.roadItems;
            weathers += view.weathers.size();
            view = HeadlessJourneyPresenter();
            player->distance = 100000;
            player->SetAttr(Logic::AttrType::Fatigue, 100, false);
            run.StartTravel();
            ++legs;
        }
        if (run.TalkingInterval() <= 1.f) run.SetTalkingInterval(10.f);
        const float walked = player->curTravelDistance;
        run.Travelling(1.f / 60.f);
        ++framesRun;
        framesWalked += player->curTravelDistance > walked;
    }
    state.counters["frames run"] = benchmark::Counter(static_cast<double>(framesRun));
    state.counters["frames walked"] = benchmark::Counter(static_cast<double>(framesWalked));
    state.counters["legs begun"] = benchmark::Counter(static_cast<double>(legs));
    state.counters["road items"] = benchmark::Counter(static_cast<double>(items + view.roadItems));
    state.counters["weathers"] = benchmark::Counter(static_cast<double>(weathers + view.weathers.size()));
    ForgetPilgrim();
}
BENCHMARK(BM_JourneyRunFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
