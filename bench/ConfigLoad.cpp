// Loading the whole default configuration pack through the catalog (parse, read and index every kind).

#include "data/mgr/ResMgr.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void LoadDefaultConfiguration(benchmark::State& state)
{
    const std::filesystem::path content = HALVEK_DEFAULT_CONTENT_DIR;
    for (auto _ : state) {
        Halvek::Mgr::ResMgr res;
        res.LoadConfigNow(content);
        benchmark::DoNotOptimize(res.GetConfigObj(Halvek::Mgr::ConfigType::PartnerConfig));
    }
}
BENCHMARK(LoadDefaultConfiguration)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
