// Loading the whole default configuration pack from content/Config/ (parse, read and index every kind).

#include "data/mgr/ResMgr.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void LoadDefaultConfiguration(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::path(HALVEK_DEFAULT_CONTENT_DIR) / "Config";
    for (auto _ : state) {
        Halvek::Mgr::ResMgr res;
        res.LoadConfig(folder);
        benchmark::DoNotOptimize(res.GetConfigObj(Halvek::Mgr::ConfigType::PartnerConfig));
    }
}
BENCHMARK(LoadDefaultConfiguration)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
