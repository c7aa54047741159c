// Heap allocations in a steady match: level 3 played headless by the greedy bot, counted
// through a replaced global operator new over minutes 1 to 3 of match time, the game and the
// headless runner together; and the HUD with an open build menu on level 0. The steady state
// must not allocate: any count above zero is reported as an error. DUSKMERE_TRACE_ALLOCS=1
// prints a stack for each counted allocation.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>
#include <string>

#include "app/HeadlessMatch.h"
#include "benches/support/CountingAllocator.h"
#include "benches/support/FreshMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/bots/IBot.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchStoreManager.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/Slot.h"
#include "game/ui/match/MatchScreens.h"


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
        m_start = bench::Allocations();
        m_begun = true;
        if (std::getenv("DUSKMERE_TRACE_ALLOCS")) bench::SetAllocationTracing(true);
    }
    void End() {
        if (!m_begun || m_ended) return;
        bench::SetAllocationTracing(false);
        m_count = bench::Allocations() - m_start;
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
        app::Options o = benchsupport::FreshHeadlessMatch(dir, 3, "greedy");
        o.maxMinutes = 4;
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

// The match's HUD alone in steady play: level 0 started through its start screen and held in
// the tactical pause (the battle stands, the HUD runs), the build menu open on a free slot
// with its range disc, the coins changing every frame (the counter and the menu's prices)
// and the lives every half second (Bodrin's counter and his heart pop-ups), counted over a
// minute of frames. Its texts are set only when their values change and its pop-ups step
// without routines, so nothing may allocate.
class HudBot : public IBot {
public:
    std::string_view Name() const override { return "idle"; }
    void Step(BotContext& kContext) override {
        const int f = kContext.iFrame;
        if (f == 60) Prepare(kContext);
        if (f > 60) Churn(kContext, f);
        if (f == kHudWarmupFrames) {
            m_start = bench::Allocations();
            m_begun = true;
            if (std::getenv("DUSKMERE_TRACE_ALLOCS")) bench::SetAllocationTracing(true);
        }
        if (f == kHudWarmupFrames + kHudCountedFrames && m_begun && !m_ended) {
            bench::SetAllocationTracing(false);
            m_count = bench::Allocations() - m_start;
            m_ended = true;
            UIGameplayState* hud = kContext.kEngine.Scenes().FindFirst<UIGameplayState>();
            m_menuStillOpen = hud && hud->IsTowerMenuOpen();
        }
    }
    bool Complete() const { return m_ended; }
    bool MenuStayedOpen() const { return m_menuStillOpen; }
    std::uint64_t Count() const { return m_count; }

    static constexpr int kHudWarmupFrames = 10 * 60;
    static constexpr int kHudCountedFrames = 60 * 60;

private:
    static void Prepare(BotContext& c) {
        c.kMatch.Pause(eGameplayPauses::Tactic);
        if (MatchStoreManager* store = c.kMatch.MatchStoreManager()) store->EarnMoney(40 - store->Coins());
        UIGameplayState* hud = c.kEngine.Scenes().FindFirst<UIGameplayState>();
        CirclesManager* circles = c.kMatch.CirclesManager();
        if (!hud || !circles) return;
        for (const auto& r : circles->AllSlots())
            if (Slot* s = r.Get(); s && !s->Tower() && s->GetGameObject()->ActiveInHierarchy()) {
                hud->SelectSlot(s);
                return;
            }
    }
    static void Churn(BotContext& c, int f) {
        // Around the price of a tower, so the menu's choice turns affordable and back.
        if (MatchStoreManager* store = c.kMatch.MatchStoreManager()) store->EarnMoney((f / 40) % 2 ? 3 : -3);
        if (f % 30 == 0) c.kMatch.ChangeLife((f / 30) % 2 ? -1 : 1);
    }
    std::uint64_t m_start = 0, m_count = 0;
    bool m_begun = false, m_ended = false, m_menuStillOpen = false;
};

void BM_SteadyHudAllocations(benchmark::State& state) {
    engine::Log::SetThreshold(engine::LogLevel::Error);
    const auto dir = std::filesystem::temp_directory_path() / "duskmere-bench-hud-allocations";
    std::uint64_t total = 0;
    bool complete = true, open = true;
    for (auto _ : state) {
        app::Options o = benchsupport::FreshHeadlessMatch(dir, 0);
        o.maxMinutes = 3;
        auto owned = std::make_unique<HudBot>();
        HudBot* bot = owned.get();
        std::ostringstream out, err;
        app::RunHeadlessMatch(o, out, err, std::move(owned));
        complete = complete && bot->Complete();
        open = open && bot->MenuStayedOpen();
        total += bot->Count();
    }
    std::filesystem::remove_all(dir);
    engine::Log::SetThreshold(engine::LogLevel::Log);
    state.counters["frames"] = HudBot::kHudCountedFrames;
    state.counters["allocations"] = static_cast<double>(total) / static_cast<double>(state.iterations());
    if (!complete)
        state.SkipWithError("the match ended before the counted frames were over");
    else if (!open)
        state.SkipWithError("the build menu closed during the counted frames");
    else if (total > 0) {
        static std::string message;
        message = std::to_string(total) + " allocations in " + std::to_string(HudBot::kHudCountedFrames) +
                  " steady HUD frames (target: none; DUSKMERE_TRACE_ALLOCS=1 shows where)";
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_SteadyHudAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
