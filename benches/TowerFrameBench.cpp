// A match frame with 40 towers of every kind on two rings, 300 enemies walking the rings and
// the towers' projectiles in flight: the real match scene on a board of 20 + 20 slots.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "duskmere/BuildConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "game/boot/RegisterGame.h"
#include "game/content/ContentLoader.h"
#include "game/enemies/EnemyManager.h"
#include "game/match/GameLevelScene.h"
#include "game/match/GameplayManager.h"
#include "game/match/LoadingData.h"
#include "game/match/MatchStoreManager.h"
#include "game/profile/DataManager.h"
#include "game/rings/Circle.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/PathElement.h"
#include "game/rings/Slot.h"
#include "game/towers/BaseTower.h"
#include "game/towers/TowerManager.h"

namespace {

using namespace duskmere;
namespace fs = std::filesystem;

constexpr int kSlotsPerRing = 20;
constexpr int kLives = 1000;  // the most a level may have

// The shipped content with the fourth board given 20 slots per ring, a level on it that
// opens them all and never spawns, and enemies tough enough to stay a while.
fs::path WriteBenchContent() {
    const fs::path dir = fs::temp_directory_path() / "duskmere-bench-towers";
    fs::remove_all(dir);
    fs::copy(build::kSourceContentDir, dir, fs::copy_options::recursive);
    nlohmann::json board = nlohmann::json::parse(std::ifstream(dir / "boards" / "Board_W1_L4.json"));
    for (auto& ring : board["rings"]) {
        ring["slots"] = nlohmann::json::array();
        for (int i = 0; i < kSlotsPerRing; ++i)
            ring["slots"].push_back({{"id", i},
                                     {"angle", 360.0 * (i + 0.5) / kSlotsPerRing},
                                     {"links", {(i + kSlotsPerRing - 1) % kSlotsPerRing, (i + 1) % kSlotsPerRing}}});
    }
    std::ofstream(dir / "boards" / "Board_W1_L4.json") << board.dump(2);

    nlohmann::json level = nlohmann::json::parse(std::ifstream(dir / "levels" / "level_03.json"));
    level["lives"] = kLives;
    level["money"] = 0;
    level["circleSlots"] = nlohmann::json::array();
    for (int ring : {1, 2}) {
        nlohmann::json slots = nlohmann::json::array();
        for (int i = 0; i < kSlotsPerRing; ++i) slots.push_back({{"slotId", i}, {"wave", 0}});
        level["circleSlots"].push_back({{"circleId", ring}, {"slots", slots}});
    }
    level["specialElements"] = nlohmann::json::array();
    // The wave never starts; its entries make the enemy pools the bench spawns from.
    nlohmann::json spawns = nlohmann::json::array();
    for (const char* kind : {"HalfStep", "ShortStep", "BigFoot", "PigDog", "TinyWings"})
        spawns.push_back({{"point", 0}, {"enemy", kind}, {"delay", 1}});
    level["waves"] = {{{"number", 1}, {"delay", 3600}, {"spawns", spawns}}};  // the longest delay allowed
    std::ofstream(dir / "levels" / "level_03.json") << level.dump(2);

    nlohmann::json enemies = nlohmann::json::parse(std::ifstream(dir / "enemies.json"));
    for (auto& e : enemies["enemies"]) e["life"] = e["life"].get<double>() * 20;
    std::ofstream(dir / "enemies.json") << enemies.dump(2);
    return dir;
}

struct TowerMatch {
    fs::path content = WriteBenchContent();
    std::unique_ptr<engine::Engine> engine;
    GameplayManager* gm = nullptr;
    std::vector<Circle*> rings;
    bool ok = false;

    TowerMatch() {
        engine::Log::SetThreshold(engine::LogLevel::Error);
        calyx::SaveLoad::ResetForTests();
        calyx::SaveLoad::SetDataDirectory((content / "data").string());
        DataManager::ResetForTests();
        DataManager::UnlockAllTowers();
        auto library = ContentLoader::Load(content).Library();
        if (!library) return;
        engine = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(1.0f / 60.0f));
        CreateDataTables(*engine, library);
        RegisterGame(*engine, library);
        LoadingData::Of(*engine).SetGameplayLevel(3);
        engine->Scenes().Load(kGameLevelScene);
        gm = engine->Scenes().FindFirst<GameplayManager>();
        for (int i = 0; i < 600 && gm && gm->IsLoading(); ++i) engine->Step();
        if (!gm || gm->IsLoading()) return;
        gm->StartMatch();
        engine->Step();
        TowerManager* towers = gm->TowerManager();
        CirclesManager* circles = gm->CirclesManager();
        int placed = 0;
        for (const auto& ref : circles->AllSlots()) {
            Slot* slot = ref.Get();
            const auto kind = static_cast<eTowerType>(placed % kTowerTypeCount);
            if (slot && towers->CanPlaceTower(kind, slot) && towers->PlaceTower(kind, slot)) ++placed;
        }
        for (int ring = 1; ring <= circles->CircleCount(); ++ring) rings.push_back(circles->GetCircle(ring));
        TopUp(300);
        engine->Run(30);  // first shots in flight
        ok = placed == 2 * kSlotsPerRing;
    }
    ~TowerMatch() {
        engine.reset();
        DataManager::ResetForTests();
        calyx::SaveLoad::ResetForTests();
        fs::remove_all(content);
        engine::Log::SetThreshold(engine::LogLevel::Log);
    }

    // Back to this many walking enemies, spread over both rings' paths.
    void TopUp(std::size_t kEnemies) {
        EnemyManager* enemies = gm->EnemyManager();
        const eEnemyType kinds[] = {eEnemyType::HalfStep, eEnemyType::ShortStep, eEnemyType::BigFoot,
                                    eEnemyType::PigDog, eEnemyType::TinyWings};
        for (std::size_t i = enemies->ActiveEnemies().size(); i < kEnemies; ++i) {
            Circle* ring = rings[i % rings.size()];
            const auto& elements = ring->PathElements();
            PathElement* element = elements[(i / rings.size()) % elements.size()].Get();
            enemies->SpawnEnemyOnPath(element->Path(), ring, kinds[i % 5]);
        }
    }

    std::size_t Projectiles() const {
        std::size_t n = 0;
        for (const BaseTower* t : gm->TowerManager()->ActiveTowers()) n += t->ActiveProjectiles().size();
        return n;
    }
};

// frameShareOf60Hz: the mean frame time as a share of a 16.7 ms frame (target at most 0.01);
// usPerEnemy: the same per walking enemy, for comparing the two sizes (the cost should stay
// linear in enemies).
void MatchFrame(benchmark::State& state, std::size_t enemies) {
    TowerMatch m;
    if (!m.ok) {
        state.SkipWithError("the bench match did not load its 40 towers");
        return;
    }
    m.TopUp(enemies);
    m.engine->Run(30);
    double projectiles = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.TopUp(enemies);
        // Enemies keep reaching Bodrin; without fresh lives the match ends and the frames
        // left would time an empty board.
        if (m.gm->Lives() < kLives / 2) m.gm->ChangeLife(kLives - m.gm->Lives());
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        m.engine->Step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        projectiles += static_cast<double>(m.Projectiles());
    }
    if (m.gm->MatchEnd() != GameplayManager::eMatchEnd::None) {
        state.SkipWithError("the bench match ended while it was timed");
        return;
    }
    const double frame = seconds / static_cast<double>(state.iterations());
    state.counters["towers"] = static_cast<double>(m.gm->TowerManager()->ActiveTowers().size());
    state.counters["enemies"] = static_cast<double>(m.gm->EnemyManager()->ActiveEnemies().size());
    state.counters["projectilesPerFrame"] = projectiles / static_cast<double>(state.iterations());
    state.counters["frameShareOf60Hz"] = frame / (1.0 / 60.0);
    state.counters["usPerEnemy"] = frame * 1e6 / static_cast<double>(enemies);
}

void BM_MatchFrame40Towers300Enemies(benchmark::State& state) { MatchFrame(state, 300); }
BENCHMARK(BM_MatchFrame40Towers300Enemies)->Unit(benchmark::kMicrosecond);

void BM_MatchFrame40Towers500Enemies(benchmark::State& state) { MatchFrame(state, 500); }
BENCHMARK(BM_MatchFrame40Towers500Enemies)->Unit(benchmark::kMicrosecond);

}  // namespace
