// One frame of a saturated effect: 300 live particles, as many born as die.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"

namespace {

void BM_Particles300(benchmark::State& state) {
    engine::Engine engine;
    auto* ps = engine.CreateGameObject("fx")->AddComponent<engine::ParticleSystem>();
    ps->SetMaxParticles(300);
    ps->SetRateOverTime(400);
    ps->SetStartLifetime(engine::ParticleRange(0.5f, 1.0f));
    ps->SetStartSpeed(engine::ParticleRange(1, 3));
    ps->SetRandomDirection(true);
    engine.Run(120);  // saturate
    for (auto _ : state) {
        engine.Step();
        benchmark::DoNotOptimize(ps->ParticleCount());
    }
    state.counters["particles"] = ps->ParticleCount();
}
BENCHMARK(BM_Particles300);

}  // namespace
