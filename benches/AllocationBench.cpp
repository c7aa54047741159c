// Heap allocations in a steady match: level 3 played headless by the greedy bot, counted
// through a replaced global operator new over minutes 1 to 3 of match time, the game and the
// headless runner together. The steady state must not allocate: any count above zero is
// reported as an error. DUSKMERE_TRACE_ALLOCS=1 prints a stack for each counted allocation.

#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>
#include <string>

#include "app/HeadlessMatch.h"
#include "engine/core/Log.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "game/profile/DataManager.h"

namespace {

std::atomic<std::uint64_t> g_allocations{0};
std::atomic<bool> g_tracing{false};
thread_local bool t_inTrace = false;

void Counted() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (!g_tracing.load(std::memory_order_relaxed) || t_inTrace) return;
    t_inTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char kLine[] = "---- allocation\n";
    (void)!write(2, kLine, sizeof kLine - 1);
    backtrace_symbols_fd(frames, n, 2);
    t_inTrace = false;
}

void* Allocate(std::size_t n) {
    Counted();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t a) {
    Counted();
    const std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    Counted();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    Counted();
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace duskmere;

constexpr int kWarmupFrames = 60 * 60;    // minute 1
constexpr int kCountedFrames = 120 * 60;  // minutes 1 to 3

// Plays as the greedy bot and reads the counter at the window's edges (the bot steps before
// each frame, so the window holds whole runner iterations).
class CountingBot : public IBot {
public:
    explicit CountingBot(std::unique_ptr<IBot> inner) : m_inner(std::move(inner)) {}
    std::string_view Name() const override { return m_inner->Name(); }
    void Step(BotContext& kContext) override {
        if (kContext.iFrame == kWarmupFrames) Begin();
        if (kContext.iFrame == kWarmupFrames + kCountedFrames) End();
        m_inner->Step(kContext);
    }
    void Begin() {
        m_start = g_allocations.load();
        m_begun = true;
        if (std::getenv("DUSKMERE_TRACE_ALLOCS")) g_tracing = true;
    }
    void End() {
        if (!m_begun || m_ended) return;
        g_tracing = false;
        m_count = g_allocations.load() - m_start;
        m_ended = true;
    }
    bool Complete() const { return m_ended; }
    std::uint64_t Count() const { return m_count; }

private:
    std::unique_ptr<IBot> m_inner;
    std::uint64_t m_start = 0, m_count = 0;
    bool m_begun = false, m_ended = false;
};

void BM_SteadyMatchAllocations(benchmark::State& state) {
    engine::Log::SetThreshold(engine::LogLevel::Error);
    const auto dir = std::filesystem::temp_directory_path() / "duskmere-bench-allocations";
    std::uint64_t total = 0;
    bool complete = true;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        DataManager::ResetForTests();
        calyx::SaveLoad::ResetForTests();
        app::Options o;
        o.command = app::Command::Headless;
        o.level = 3;
        o.bot = "greedy";
        o.maxMinutes = 4;
        o.dataDir = dir.string();
        auto owned = std::make_unique<CountingBot>(MakeBot("greedy"));
        CountingBot* bot = owned.get();
        std::ostringstream out, err;
        app::RunHeadlessMatch(o, out, err, std::move(owned));
        complete = complete && bot->Complete();
        total += bot->Count();
    }
    std::filesystem::remove_all(dir);
    engine::Log::SetThreshold(engine::LogLevel::Log);
    const double perFrame = static_cast<double>(total) / static_cast<double>(state.iterations()) / kCountedFrames;
    state.counters["frames"] = kCountedFrames;
    state.counters["allocationsPerFrame"] = perFrame;
    state.counters["allocations"] = static_cast<double>(total) / static_cast<double>(state.iterations());
    if (!complete)
        state.SkipWithError("the match ended before the counted minutes were over");
    else if (total > 0) {
        static std::string message;
        message = std::to_string(total) + " allocations in " + std::to_string(kCountedFrames) +
                  " steady match frames (target: none; DUSKMERE_TRACE_ALLOCS=1 shows where)";
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_SteadyMatchAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
