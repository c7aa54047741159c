#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/AnnulusCollider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/DiscCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PolygonCollider.h"

using namespace engine;

namespace {

// A battleground-sized crowd: two rings, and enemies, towers and slots spread around them
// on a few planes, every fourth on a layer the query masks out.
void Populate(Engine& engine, int count) {
    Random& random = engine.Random();
    random.Seed(7);
    for (int i = 0; i < count; ++i) {
        GameObject* go = engine.CreateGameObject("Collider");
        go->GetTransform()->SetPosition({random.Range(-6.0f, 6.0f), random.Range(-6.0f, 6.0f),
                                         static_cast<float>(i % 5)});
        go->GetTransform()->SetEulerAngles({0, 0, random.Range(0.0f, 360.0f)});
        go->SetLayer(i % 4 == 3 ? 2 : 9);
        switch (i % 4) {
            case 0: go->AddComponent<AnnulusCollider>(1.0f, 2.0f); break;
            case 1: go->AddComponent<DiscCollider>(0.75f); break;
            case 2: go->AddComponent<BoxCollider>(Vector2{1.5f, 0.75f}); break;
            default:
                go->AddComponent<PolygonCollider>(
                    std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.4f}, {0, 1}});
                break;
        }
    }
}

void BM_RaycastAll(benchmark::State& state) {
    Engine engine;
    Populate(engine, static_cast<int>(state.range(0)));
    std::vector<RaycastHit> hits;
    float x = -5;
    for (auto _ : state) {
        x = x > 5 ? -5 : x + 0.37f;
        Physics::RaycastAll(engine, Ray({x, 0.5f, -10}, {0, 0, 1}), 100, 1u << 9, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_RaycastAll)->Arg(200);

// The form most callers use: a fresh vector per query.
void BM_RaycastAllFreshVector(benchmark::State& state) {
    Engine engine;
    Populate(engine, static_cast<int>(state.range(0)));
    float x = -5;
    for (auto _ : state) {
        x = x > 5 ? -5 : x + 0.37f;
        auto hits = Physics::RaycastAll(engine, {x, 0.5f, -10}, {0, 0, 1}, 100, 1u << 9);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_RaycastAllFreshVector)->Arg(200);

}  // namespace
