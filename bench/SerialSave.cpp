// Save throughput: a graph of about 5,000 objects (like a late-game save: items in lists, referring
// to each other, with enums, strings and a dictionary), serialized plus gzip, and gunzip plus
// deserialize. When mono and mcs are installed, the same graph goes through Mono's BinaryFormatter
// plus GZipStream and the ratio is printed (the budget is at least 5 times faster). gzip runs at the
// level the save container uses.

#include "bench/BenchSupport.h"
#include "engine/io/Gzip.h"
#include "engine/serial/NrbfGraph.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/serial/SaveContainer.h"
#include "engine/testing/ChildProcess.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Engine::NrbfGraph;
using Engine::NrbfType;
using Engine::NrbfValue;
using Halvek::Bench::FindProgram;
using Halvek::Bench::MicrosecondsPerRound;

// The approximate size of the graph, not its number of nodes. It is also passed to the Mono
// program, so both sides build for the same count.
constexpr int kObjects = 5000;

// The graph of MakeBench() in engine/tests/mono/NrbfPeer.cs, built as game code would build a save.
std::unique_ptr<NrbfGraph> BuildGraph(int count)
{
    auto g = std::make_unique<NrbfGraph>();
    const NrbfType node = NrbfType::Class("Halvek.Test.Peer+BenchNode");
    const NrbfType kind = NrbfType::Enum("Halvek.Test.AttrType");
    // The order of the members fixes the indices used with At() below: 0 is id, 4 is next, 5 is
    // kind. A member put in between would shift all that follow.
    auto layout = g->GameLayout("Halvek.Test.Peer+BenchNode",
                                {{"id", NrbfType::Int32()},
                                 {"name", NrbfType::String()},
                                 {"value", NrbfType::Single()},
                                 {"tags", NrbfType::ListOf(NrbfType::Int32())},
                                 {"next", node},
                                 {"kind", kind}});
    // A node brings about three objects: itself, its tag list and the array behind that list. For
    // 5000 this gives 1666 nodes, and the lower bound keeps one node for counts below 3.
    const int nodes = std::max(1, count / 3);
    std::vector<NrbfValue> all;
    std::vector<std::pair<NrbfValue, NrbfValue>> byId;
    for (int i = 0; i < nodes; ++i) {
        Engine::NrbfClass* n = g->NewClass(layout);
        n->At(0) = NrbfValue::Int32(i);
        // Only 97 different names occur, so node 97 is again called "node0" and the names repeat
        // throughout the graph.
        n->At(1) = NrbfValue::String("node" + std::to_string(i % 97));
        n->At(2) = NrbfValue::Single(static_cast<float>(i) * 0.5f);
        n->At(3) = g->List(NrbfType::Int32(), {NrbfValue::Int32(i), NrbfValue::Int32(i + 1), NrbfValue::Int32(i + 2)});
        // Each node refers to the one before it, which makes a single chain through the whole
        // list. The first node has no predecessor and its member is left unset.
        if (i > 0) n->At(4) = all.back();
        n->At(5) = g->Enum(kind, i % 6);
        all.push_back(NrbfValue::Object(n));
        // Every fourth node also enters the dictionary, 417 of the 1666. The value refers to the
        // node already in the list, so the graph has shared references and not copies.
        if (i % 4 == 0) byId.emplace_back(NrbfValue::Int32(i), all.back());
    }
    auto rootLayout =
        g->GameLayout("Halvek.Test.Peer+BenchRoot",
                      {{"nodes", NrbfType::ListOf(node)}, {"byId", NrbfType::DictionaryOf(NrbfType::Int32(), node)}});
    Engine::NrbfClass* root = g->NewClass(rootLayout);
    // The list may be moved away only here, after the loop, because the loop reads all.back() for
    // both the chain and the dictionary.
    root->At(0) = g->List(node, std::move(all));
    root->At(1) = g->Dictionary(NrbfType::Int32(), node, std::move(byId));
    g->SetRoot(NrbfValue::Object(root));
    return g;
}

// Builds a new graph on every call, so timing this function includes the building.
std::vector<std::uint8_t> Save(int count)
{
    auto graph = BuildGraph(count);
    auto bytes = Engine::NrbfWriter::Write(*graph);
    return Engine::Gzip::Compress(bytes.value(), Engine::SaveContainer::kGzipLevel).value();
}

void BM_BuildSerializeGzip(benchmark::State& state)
{
    for (auto _ : state) {
        auto packed = Save(kObjects);
        benchmark::DoNotOptimize(packed.data());
    }
}
BENCHMARK(BM_BuildSerializeGzip)->Unit(benchmark::kMicrosecond);

void BM_SerializeGzip(benchmark::State& state)
{
    // Built once outside the loop, so the difference to BM_BuildSerializeGzip is the cost of
    // building the graph.
    auto graph = BuildGraph(kObjects);
    state.counters["objects"] = static_cast<double>(graph->ObjectCount());
    for (auto _ : state) {
        auto bytes = Engine::NrbfWriter::Write(*graph);
        auto packed = Engine::Gzip::Compress(bytes.value(), Engine::SaveContainer::kGzipLevel);
        benchmark::DoNotOptimize(packed.value().data());
    }
}
BENCHMARK(BM_SerializeGzip)->Unit(benchmark::kMicrosecond);

void BM_GunzipDeserialize(benchmark::State& state)
{
    const auto packed = Save(kObjects);
    state.counters["bytes"] = static_cast<double>(packed.size());
    for (auto _ : state) {
        // The decompressed bytes and the graph are both released within the iteration, so their
        // destruction is timed as well.
        auto raw = Engine::Gzip::Decompress(packed);
        auto graph = Engine::NrbfReader::Read(raw.value());
        benchmark::DoNotOptimize(graph.value().get());
    }
}
BENCHMARK(BM_GunzipDeserialize)->Unit(benchmark::kMicrosecond);

// Runs a program (no shell) and returns its standard output, or nothing when it fails; what it says on
// its standard error is passed on.
std::string Run(const std::vector<std::string>& argv)
{
    const Engine::Testing::ChildRun run = Engine::Testing::RunChild(argv, std::chrono::minutes(10));
    if (!run.error.empty()) std::fputs(run.error.c_str(), stderr);
    // A failure gives the same empty string as a program that printed nothing, so callers have to
    // judge by the content.
    return run.exitCode == 0 ? run.out : std::string();
}

void CompareWithMono()
{
    const auto mono = FindProgram("mono");
    const auto mcs = FindProgram("mcs");
    if (mono.empty() || mcs.empty()) {
        std::printf("mono or mcs not installed: no comparison with BinaryFormatter\n");
        return;
    }
    const std::filesystem::path source =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "engine/tests/mono/NrbfPeer.cs";
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
    // characters.
    char folderTemplate[] = "/tmp/halvek-bench-XXXXXX";
    if (!::mkdtemp(folderTemplate)) return;
    const std::filesystem::path folder = folderTemplate;
    const std::filesystem::path assembly = folder / "Halvek.exe";
    // The result is not looked at here. Without an assembly the Mono run below fails too, its
    // reply is empty, and the parse reports that there is no comparison.
    Run({mcs.string(), "-nologo", "-warn:0", "-optimize+", "-out:" + assembly.string(), source.string()});
    const int rounds = 30;
    const std::string reply = Run({mono.string(), assembly.string(), "bench", std::to_string(kObjects), std::to_string(rounds)});
    std::error_code ec;
    // Removed before the reply is parsed, so the early return leaves no folder behind. With the
    // error code a failed removal does not throw.
    std::filesystem::remove_all(folder, ec);
    double monoWrite = 0;
    double monoRead = 0;
    if (std::sscanf(reply.c_str(), "%lf %lf", &monoWrite, &monoRead) != 2) {
        std::printf("the Mono peer did not answer: no comparison\n");
        return;
    }
    // Save() builds the graph in every round, to match the "build + serialize + gzip" row it is
    // printed in.
    const double write = MicrosecondsPerRound(rounds, [] { benchmark::DoNotOptimize(Save(kObjects).data()); });
    const auto packed = Save(kObjects);
    const double read = MicrosecondsPerRound(rounds, [&] {
        auto raw = Engine::Gzip::Decompress(packed);
        benchmark::DoNotOptimize(Engine::NrbfReader::Read(raw.value()).value().get());
    });
    std::printf("\n%d objects, per save:\n", kObjects);
    // Mono's time over ours: 50,000 us against 5000 us prints as 10.0x, and a value below 1 would
    // mean Mono was faster.
    std::printf("  build + serialize + gzip:  Halvek %8.0f us   Mono %8.0f us   %5.1fx faster (budget: 5x)\n", write, monoWrite,
                monoWrite / write);
    std::printf("  gunzip + deserialize:      Halvek %8.0f us   Mono %8.0f us   %5.1fx faster\n", read, monoRead,
                monoRead / read);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after the registered benchmarks and outside the library, so its figures appear only in
    // the printed text and not in a report file.
    CompareWithMono();
    return 0;
}
