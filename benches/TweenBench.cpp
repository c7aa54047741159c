// One frame with a thousand live tweens (the tween step dominates an otherwise empty frame).

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace {

void BM_Tweens1000(benchmark::State& state) {
    engine::Engine engine;
    engine::Tweens& tweens = engine::Tweens::Of(engine);
    std::vector<float> values(1000);
    std::vector<std::function<void()>> restarts(1000);
    engine::GameObject* go = engine.CreateGameObject("target");
    for (int i = 0; i < 1000; ++i) {
        // Short tweens that restart themselves: creation and recycling are part of the cost.
        float* out = &values[i];
        std::function<void()>* again = &restarts[i];
        restarts[i] = [&tweens, out, again, go, i] {
            tweens.FloatTween(0, 1, 0.25f + (i % 7) * 0.05f, engine::Ease::OutQuad, [out](float v) { *out = v; }, go)
                .OnComplete([again] { (*again)(); });
        };
        restarts[i]();
    }
    for (auto _ : state) {
        engine.Step();
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["pool"] = static_cast<double>(tweens.PoolSize());
    tweens.KillAll();
}
BENCHMARK(BM_Tweens1000);

}  // namespace
