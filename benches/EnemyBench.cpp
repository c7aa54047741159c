// A match frame with 500 enemies walking two rings, and the nearest-enemy query over 500.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "duskmere/BuildConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/content/ContentLoader.h"
#include "game/enemies/BaseEnemy.h"
#include "game/enemies/EnemyDataManager.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyTemplates.h"
#include "game/match/GameplayManager.h"
#include "game/match/LevelDataManager.h"
#include "game/match/LoadingData.h"
#include "game/match/MatchStoreManager.h"
#include "game/rings/Circle.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/PathElement.h"

namespace {

using namespace duskmere;

// The shipped fourth level (two rings) on a board built here with long ring paths, so
// nobody reaches the centre while the benchmark runs. No spawner: the 500 are placed at once.
struct Match {
    engine::Engine engine;
    GameplayManager* gm = nullptr;
    EnemyManager* enemies = nullptr;
    std::vector<Circle*> rings;

    Match() {
        engine::Log::SetThreshold(engine::LogLevel::Error);
        auto content = ContentLoader::Load(build::kSourceContentDir).Library();
        engine::GameObject* tables = engine.CreateGameObject("Tables");
        tables->AddComponent<EnemyDataManager>(content);
        tables->AddComponent<LevelDataManager>(content);
        engine.Scenes().DontDestroyOnLoad(tables);
        RegisterEnemyTemplates(engine);
        engine.Scenes().Register("Board_W1_L4", [this](engine::Scene&) {
            for (int index : {1, 2}) {
                engine::GameObject* o = engine.CreateGameObject("Ring");
                std::vector<engine::Ref<PathElement>> elements;
                for (int k = 0; k < 4; ++k) {
                    engine::GameObject* oe = engine.CreateGameObject("Element", o->GetTransform());
                    auto* e = oe->AddComponent<PathElement>();
                    PathElement::TransformList path;
                    for (int w = 0; w < 12; ++w) {
                        engine::GameObject* ow = engine.CreateGameObject("Waypoint", oe->GetTransform());
                        ow->GetTransform()->SetPosition({static_cast<float>(index * 4 + k), w * 50.0f, 0});
                        path.emplace_back(ow->GetTransform());
                    }
                    e->SetPath(std::move(path));
                    elements.emplace_back(e);
                }
                auto* c = o->AddComponent<Circle>();
                c->m_iCircleIndex = index;
                c->SetPathElements(std::move(elements));
                rings.push_back(c);
            }
        });
        engine.Scenes().Register("Match", [this](engine::Scene&) {
            gm = engine.CreateGameObject("GameplayManager")->AddComponent<GameplayManager>();
            auto* store = engine.CreateGameObject("Store")->AddComponent<MatchStoreManager>();
            auto* circles = engine.CreateGameObject("Circles")->AddComponent<CirclesManager>();
            enemies = engine.CreateGameObject("Enemies")->AddComponent<EnemyManager>();
            enemies->m_afLevelMaxOffset = std::vector<float>(24, 0.3f);
            gm->SetMatchStoreManager(store);
            gm->SetCirclesManager(circles);
            gm->SetEnemyManager(enemies);
        });
        LoadingData::Of(engine).SetGameplayLevel(3);
        engine.Scenes().Load("Match");
        for (int i = 0; i < 60 && (gm->IsLoading() || !enemies->IsLoaded()); ++i) engine.Step();
        gm->StartMatch();
        const eEnemyType kinds[] = {eEnemyType::HalfStep, eEnemyType::ShortStep, eEnemyType::BigFoot,
                                    eEnemyType::PigDog};
        for (int i = 0; i < 500; ++i) {
            Circle* ring = rings[static_cast<std::size_t>(i % 2)];
            PathElement* element = ring->PathElements()[static_cast<std::size_t>(i % 4)].Get();
            enemies->SpawnEnemyOnPath(element->Path(), ring, kinds[i % 4]);
        }
        engine.Run(30);  // settle the pools and the first steps
    }
    ~Match() { engine::Log::SetThreshold(engine::LogLevel::Log); }
};

void BM_MatchFrame500Enemies(benchmark::State& state) {
    Match m;
    for (auto _ : state) m.engine.Step();
    state.counters["enemies"] = static_cast<double>(m.enemies->ActiveEnemies().size());
}
BENCHMARK(BM_MatchFrame500Enemies)->Unit(benchmark::kMicrosecond);

void BM_NearestEnemyOf500(benchmark::State& state) {
    Match m;
    float y = 0;
    for (auto _ : state) {
        y = y > 500 ? 0 : y + 7;
        benchmark::DoNotOptimize(m.enemies->GetNearestEnemy({6, y, 0}, 20.0f));
    }
    state.counters["enemies"] = static_cast<double>(m.enemies->ActiveEnemies().size());
}
BENCHMARK(BM_NearestEnemyOf500);

}  // namespace
