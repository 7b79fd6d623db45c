// ProfileMgr.Save of a late-game life: the three saves (player, wheel, meta state) mapped to their
// object graphs and encoded on the main thread, then compressed and written atomically by the save
// service's worker. EventStepWithSaves puts side by side what one event step with its saves costs the
// main thread and how long until the files are on the disk.

#include "bench/StepGraph.h"
#include "data/logic/LogicContext.h"
#include "data/mgr/ProfileMgr.h"
#include "data/save/SaveCodec.h"
#include "engine/core/Log.h"
#include "engine/serial/NrbfWriter.h"
#include "events/graph/EventGraphLoader.h"
#include "events/graph/EventReplay.h"
#include "events/graph/EventTree.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace Halvek::Logic;

std::shared_ptr<PlayerLogic> LateGamePlayer()
{
    auto p = std::make_shared<PlayerLogic>();
    p->_name = "取经人";
    for (int a = 0; a < 5; ++a) p->_attrs.Set(static_cast<AttrType>(a), 40 + a);
    for (int f = 0; f < 11; ++f) p->_fightAttrs.Set(static_cast<FightAttrType>(f), 100 + f);
    for (int i = 0; i < 6; ++i) {
        auto partner = std::make_shared<PartnerLogic>();
        partner->_name = "徒弟" + std::to_string(i);
        partner->_lv = 20 + i;
        for (int f = 0; f < 11; ++f) partner->_fightAttrs.Set(static_cast<FightAttrType>(f), 50 + f);
        for (int s = 0; s < 3; ++s) {
            auto skill = std::make_shared<SkillLogic>();
            skill->_id = i * 10 + s;
            skill->Name = "技能" + std::to_string(s);
            skill->_effectId = {1, 2, 3};
            partner->_extraSkills.push_back(skill);
        }
        partner->UnlockedStory = {1, 2, 3, 4};
        p->partners.push_back(partner);
    }
    p->_curEvePartner = {p->partners[0]};
    for (int i = 0; i < 60; ++i) {
        auto item = std::make_shared<FoodLogic>();
        item->id = i;
        item->name = "物品" + std::to_string(i);
        item->description = "一件在取经路上拾得的物品，说明文字略长一些。";
        item->itemType = Halvek::Config::ItemType::Food;
        item->count = 1 + i % 4;
        p->items.push_back(item);
    }
    for (int i = 0; i < 300; ++i) {
        p->occuredEvent.push_back("3f2a9c1e-event-" + std::to_string(i));
        p->TraveledEvents.push_back("3f2a9c1e-travel-" + std::to_string(i));
    }
    for (int i = 0; i < 200; ++i) {
        auto step = std::make_shared<Halvek::Event::EventNodeRecordPara>();
        step->paraGuid = "node-" + std::to_string(i);
        step->OptionIndex = i % 3;
        step->DiceResult = {i % 6, i % 7};
        if (i % 5 == 0) step->InfoConditionPareRecord = std::make_shared<Halvek::UI::InfoConditionPara>();
        p->curEventNodeOptions.push_back(step);
    }
    for (int i = 0; i < 8; ++i) {
        auto t = std::make_shared<TalentLogic>();
        t->id = i;
        t->name = "天赋" + std::to_string(i);
        t->description = "天赋的说明";
        p->talents.push_back(t);
    }
    return p;
}

struct Folder {
    Folder() : path(std::filesystem::temp_directory_path() / ("halvek-bench-profile-" + std::to_string(getpid())))
    {
        Engine::Log::SetStderrEnabled(false);
        save.Init(path);
        Halvek::Mgr::ProfileMgr::Get().SetSaveComponent(&save);
        auto g = std::make_shared<GeneralInfo>();
        for (int i = 0; i < 80; ++i) {
            auto a = std::make_shared<AchieveLogic>();
            a->id = i;
            a->hasReached = i % 2 == 0;
            g->achieves.push_back(a);
        }
        for (int t = 0; t < 19; ++t) g->achieveProcessDic.Set(static_cast<Halvek::Config::AchieveActionType>(t), t * 3);
        for (int i = 0; i < 40; ++i) g->unlockedTalentList.push_back(i);
        g->manualItemDic.Set(Halvek::UI::ManualItemType::Title, {1, 2, 3, 4, 5});
        g->manualItemDic.Set(Halvek::UI::ManualItemType::Partner, std::vector<int>(60, 7));
        GeneralInfo::SetInstance(g);
        auto r = std::make_shared<RouletteInfo>();
        for (int i = 0; i < 30; ++i) {
            auto e = std::make_shared<RouletteEquip>();
            e->id = i;
            e->name = "法宝" + std::to_string(i);
            e->_equipLv = Halvek::Other::LimitValue(i % 5, 5);
            r->equipList.push_back(e);
        }
        RouletteInfo::SetInstance(r);
        LogicContext::SetPlayer(LateGamePlayer());
    }
    ~Folder()
    {
        LogicContext::SetPlayer(nullptr);
        Halvek::Mgr::ProfileMgr::Get().SetSaveComponent(nullptr);
        std::filesystem::remove_all(path);
    }
    std::filesystem::path path;
    Corvale::Framework::Runtime::SaveComponent save;
};

// Every iteration changes the life (a new name), so the player's file is written each time; the wheel and
// the meta state are unchanged and are not written again.
void ProfileSave(benchmark::State& state)
{
    Folder folder;
    auto& profile = Halvek::Mgr::ProfileMgr::Get();
    std::int64_t n = 0;
    for (auto _ : state) {
        LogicContext::Player()->_name = "取经人" + std::to_string(++n % 2);
        profile.Save();
        // The worker keeps up between iterations; only the hand-over is timed.
        state.PauseTiming();
        profile.Flush();
        state.ResumeTiming();
    }
    std::uintmax_t bytes = 0;
    for (const char* name : {"Player", "GeneralInfo", "RouletteInfo"}) bytes += std::filesystem::file_size(folder.path / "Save" / name);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ProfileSave)->Unit(benchmark::kMicrosecond);

// One event step of the late-game life (a choice taken: a condition, an action, the next card, each
// recorded) and the step's save. The iteration time is the whole until the three files are on the disk;
// main_thread_ms is the part that blocks the frame (the step, the mapping, the encoding and the hand-over),
// on_disk_ms the time from the step's start until the worker has written and synced the files.
void EventStepWithSaves(benchmark::State& state)
{
    Folder folder;
    auto& profile = Halvek::Mgr::ProfileMgr::Get();
    Halvek::Event::EventReplay::SetRevertEventOver(true);
    std::vector<Engine::DataError> errors;
    auto tree = Halvek::Event::EventGraphLoader::Parse(Halvek::Bench::kStepGraph, "bench-step.json", errors);
    if (!tree) {
        state.SkipWithError("the step graph did not load");
        return;
    }
    tree->StartGraph(nullptr, {});
    PlayerLogic& player = *LogicContext::Player();
    const std::size_t steps = player.curEventNodeOptions.size();
    using Clock = std::chrono::steady_clock;
    double mainThread = 0.0;
    double onDisk = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        tree->Continue(0);
        profile.Save();
        const auto handedOver = Clock::now();
        profile.Flush();
        const auto landed = Clock::now();
        mainThread += std::chrono::duration<double, std::milli>(handedOver - start).count();
        onDisk += std::chrono::duration<double, std::milli>(landed - start).count();
        if (player.curEventNodeOptions.size() > steps + 90) {
            state.PauseTiming();
            player.curEventNodeOptions.resize(steps); // a late-game life's log stays about the same length
            state.ResumeTiming();
        }
    }
    state.counters["main_thread_ms"] = benchmark::Counter(mainThread, benchmark::Counter::kAvgIterations);
    state.counters["on_disk_ms"] = benchmark::Counter(onDisk, benchmark::Counter::kAvgIterations);
}
BENCHMARK(EventStepWithSaves)->Unit(benchmark::kMillisecond);

// The share of the mapping and the binary writer alone, without compression and the atomic writes.
void ProfileGraphs(benchmark::State& state)
{
    Folder folder;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = Halvek::Save::Encode(*LogicContext::PlayerPtr()).bytes.size();
        bytes += Halvek::Save::Encode(RouletteInfo::Instance()).bytes.size();
        bytes += Halvek::Save::Encode(GeneralInfo::Instance()).bytes.size();
    }
    state.counters["graph_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ProfileGraphs)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
