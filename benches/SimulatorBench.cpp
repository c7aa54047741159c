// The simulator's throughput: one headless match of the first level per iteration, played by
// the greedy bot in process, reported as match seconds per wall second.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/HeadlessMatch.h"
#include "benches/support/FreshMatch.h"
#include "engine/core/Log.h"

namespace {

using namespace duskmere;

void BM_SimulatorLevel0Greedy(benchmark::State& state) {
    engine::Log::SetThreshold(engine::LogLevel::Error);
    const auto dir = std::filesystem::temp_directory_path() / "duskmere-bench-simulator";
    double matchSeconds = 0;
    std::uint64_t seed = 0;
    for (auto _ : state) {
        app::Options o = benchsupport::FreshHeadlessMatch(dir, 0, "greedy");
        o.seed = seed++;
        std::ostringstream out, err;
        app::RunHeadlessMatch(o, out, err);
        const auto summary = nlohmann::json::parse(out.str(), nullptr, false);
        if (summary.is_object()) matchSeconds += summary.value("gameTimer", 0.0);
    }
    std::filesystem::remove_all(dir);
    engine::Log::SetThreshold(engine::LogLevel::Log);
    state.counters["matchSecondsPerSecond"] = benchmark::Counter(matchSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatorLevel0Greedy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
