// The save container on a graph of about 50 KB: one BinarySave (serialize, then gzip and the atomic write
// on the worker, waited for) and one BinaryLoad (read, inflate, strict graph read, conversion back).

#include "framework/save/SaveComponent.h"

#include "engine/core/Log.h"
#include "engine/serial/NrbfWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A run-state-like record list: 700 entries of a name, an id and a few numbers.
struct Roster {
    // The only state of a roster. ToNrbf derives every entry from its index, so two rosters of
    // equal length serialize to the same content.
    int entries = 700;

    Engine::NrbfValue ToNrbf(Engine::NrbfGraph& graph) const
    {
        // The layout is made once and shared by all the entries.
        auto entry = graph.GameLayout("Halvek.BenchEntry",
                                      {{"name", Engine::NrbfType::String()},
                                       {"id", Engine::NrbfType::Int32()},
                                       {"hp", Engine::NrbfType::Single()},
                                       {"level", Engine::NrbfType::Int32()},
                                       {"alive", Engine::NrbfType::Boolean()}});
        std::vector<Engine::NrbfValue> items;
        for (int i = 0; i < entries; ++i) {
            Engine::NrbfClass* e = graph.NewClass(entry);
            // Every field follows from the index: entry 3 gets a name containing 3, id 1003, hp
            // 4.5, level 3 and alive false, since 3 % 3 is 0. The index in the name makes all
            // names different, so no string repeats.
            e->Set("name", Engine::NrbfValue::String("伙伴" + std::to_string(i) + "号·取经路上的同行者"));
            e->Set("id", Engine::NrbfValue::Int32(1000 + i));
            e->Set("hp", Engine::NrbfValue::Single(static_cast<float>(i) * 1.5f));
            e->Set("level", Engine::NrbfValue::Int32(i % 30));
            e->Set("alive", Engine::NrbfValue::Boolean(i % 3 != 0));
            items.push_back(Engine::NrbfValue::Object(e));
        }
        // The element type is given by name, so it has to match the name of the entry layout
        // above.
        auto root = graph.GameLayout("Halvek.BenchRoster",
                                     {{"list", Engine::NrbfType::ListOf(Engine::NrbfType::Class("Halvek.BenchEntry"))}});
        Engine::NrbfClass* r = graph.NewClass(root);
        r->Set("list", graph.List(Engine::NrbfType::Class("Halvek.BenchEntry"), std::move(items)));
        return Engine::NrbfValue::Object(r);
    }
    // Restores the length only and leaves the entries' fields unread. A root that is no class, or
    // a class of another name, gives null.
    static std::shared_ptr<Roster> FromNrbf(const Engine::NrbfValue& root)
    {
        const Engine::NrbfClass* r = root.AsClass();
        if (!r || r->Name() != "Halvek.BenchRoster") return nullptr;
        auto roster = std::make_shared<Roster>();
        const auto items = Engine::NrbfShapes::ListItems(*r->Member("list"));
        // A member that is no list counts as 0 entries, which the check in BinaryLoad then
        // reports.
        roster->entries = items ? static_cast<int>(items->size()) : 0;
        return roster;
    }
};

struct Folder {
    // The process id in the name keeps two benches running at once out of each other's files.
    // Logging is switched off for the whole process so that its output does not enter the timings.
    Folder() : path(std::filesystem::temp_directory_path() / ("halvek-bench-save-" + std::to_string(getpid())))
    {
        Engine::Log::SetStderrEnabled(false);
        save.Init(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
    Corvale::Framework::Runtime::SaveComponent save;
};

void BinarySave(benchmark::State& state)
{
    Folder folder;
    // Two records taken in turn: an unchanged record would not be written again.
    const Roster rosters[2] = {Roster{700}, Roster{701}};
    // This graph serves only to report the size before gzip. It is built from the 700-entry
    // roster, outside the timed loop.
    Engine::NrbfGraph graph;
    graph.SetRoot(rosters[0].ToNrbf(graph));
    state.counters["graph_bytes"] = static_cast<double>(Engine::NrbfWriter::Write(graph).value().size());
    std::size_t n = 0;
    for (auto _ : state) {
        // The counter is raised first, so the 701-entry roster goes first and the two alternate
        // from then on.
        auto result = folder.save.BinarySave("Player", rosters[++n % 2]);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BinarySave)->Unit(benchmark::kMicrosecond);

void BinaryLoad(benchmark::State& state)
{
    Folder folder;
    (void)folder.save.BinarySave("Player", Roster{});
    for (auto _ : state) {
        auto loaded = folder.save.BinaryLoad<Roster>("Player");
        // 700 is the default length of the roster saved above, so this catches a load that
        // succeeds with the wrong content.
        if (!loaded || loaded->entries != 700) state.SkipWithError("the save did not load");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BinaryLoad)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
