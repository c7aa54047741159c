// Loading the save: read, decipher and parse the whole file. The time must grow in step with
// the file's size, and the largest file the store accepts (just under 16 MiB, 100,000 entries)
// must load well under a second.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "framework/calyx/persistence/SaveLoad.h"

namespace {

namespace fs = std::filesystem;
using calyx::SaveLoad;

// A save of `keys` texts of `textBytes` each in its own folder; returns the folder.
fs::path WriteSave(int keys, int textBytes) {
    const fs::path dir = fs::temp_directory_path() / ("duskmere-bench-save-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(keys) + "-" + std::to_string(textBytes));
    fs::remove_all(dir);
    SaveLoad::ResetForTests();
    SaveLoad::SetDataDirectory(dir.string());
    SaveLoad::Clear();
    const std::string text(static_cast<std::size_t>(textBytes), 'x');
    for (int i = 0; i < keys; ++i) SaveLoad::SetString("key" + std::to_string(i), text);
    SaveLoad::Save();
    return dir;
}

void LoadBench(benchmark::State& state, int keys, int textBytes) {
    engine::Log::SetThreshold(engine::LogLevel::Error);
    const fs::path dir = WriteSave(keys, textBytes);
    const auto bytes = fs::file_size(dir / "Saves" / "SaveData.sav");
    for (auto _ : state) {
        SaveLoad::ResetForTests();
        SaveLoad::SetDataDirectory(dir.string());
        benchmark::DoNotOptimize(SaveLoad::Load());
    }
    if (!SaveLoad::HasKey("key" + std::to_string(keys - 1))) state.SkipWithError("the save did not load");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["fileMiB"] = static_cast<double>(bytes) / (1 << 20);
    SaveLoad::ResetForTests();
    fs::remove_all(dir);
    engine::Log::SetThreshold(engine::LogLevel::Debug);
}

// Keys with short values: the case that was quadratic.
void BM_SaveLoadKeys(benchmark::State& state) { LoadBench(state, static_cast<int>(state.range(0)), 8); }
BENCHMARK(BM_SaveLoadKeys)->Arg(10'000)->Arg(30'000)->Arg(99'999)->Unit(benchmark::kMillisecond);

// The largest file the store reads: 100,000 entries (with "LastSave") of 110 bytes, about 15.7 MiB enciphered.
void BM_SaveLoadLargestAccepted(benchmark::State& state) { LoadBench(state, 99'999, 110); }
BENCHMARK(BM_SaveLoadLargestAccepted)->Unit(benchmark::kMillisecond);

}  // namespace
