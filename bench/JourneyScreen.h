#pragma once

// The journey screen of the benches that walk: the framework on a headless screen with the game's message
// channel, the tip panel, and a pilgrim with a party of five walking a leg that starts in a rainstorm.

#include "app/GameUIChannel.h"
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
#include "engine/testing/HeadlessScreen.h"
#include "engine/ui/UiSystem.h"
#include "events/graph/EventReplay.h"
#include "events/ui/TipPanel.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/FrameworkHost.h"
#include "framework/ui/UIComponent.h"
#include "journey/MainPanel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace JourneyBench {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;
using namespace Halvek;

// The benchmarks' pilgrim on the given configuration: a party of five walking in a rainstorm, the
// partners made from the first five records that can join a party, as a party joins in play, the
// stand-in randoms seeded. The party has held every conversation of the partner dialogue records: the
// chatter comes round as in play, finds nothing left to say and the leg walks on. (A conversation holds
// the leg until it is tapped through, which is not a walking frame.)
inline std::shared_ptr<Logic::PlayerLogic> PilgrimWithParty(const std::filesystem::path& contentDir)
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

inline void ForgetPilgrim()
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
    // stands paused (a rest, a road item's event) or has walked `legCap` (short of its area marker) begins
    // afresh.
    void KeepWalking(float legCap = 4000.f)
    {
        Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
        if (player->curTravelDistance > legCap || player->distance < 10000 || !panel->IsTravel() || panel->IsPauseTravel()) {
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

} // namespace JourneyBench
