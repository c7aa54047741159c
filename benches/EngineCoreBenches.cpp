#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace {

class Host : public engine::Component {};

engine::Routine Waiter(int& resumes) {
    for (;;) {
        co_await engine::NextFrame();
        ++resumes;
    }
}

// One frame of 10,000 routines each waiting a frame: the steady-state cost of the scheduler.
void BM_RoutineScheduler(benchmark::State& state) {
    engine::Engine engine;
    Host* host = engine.CreateGameObject("Host")->AddComponent<Host>();
    int resumes = 0;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) host->StartRoutine(Waiter(resumes));
    engine.Step();
    for (auto _ : state) {
        engine.Step();
        benchmark::DoNotOptimize(resumes);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutineScheduler)->Arg(10000);

struct Subscriber {
    int sum = 0;
    void OnValue(int v) { sum += v; }
};

// One raise reaching 100 member-function subscribers.
void BM_EventRaise(benchmark::State& state) {
    engine::Event<int> event;
    std::vector<Subscriber> subs(static_cast<std::size_t>(state.range(0)));
    for (auto& s : subs) event.Subscribe(&s, &Subscriber::OnValue);
    for (auto _ : state) {
        event.Raise(1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventRaise)->Arg(100);

// Deactivating and reactivating a pooled-style object with a few components and children.
void BM_ActivationToggle(benchmark::State& state) {
    engine::Engine engine;
    engine::GameObject* root = engine.CreateGameObject("Root");
    for (int i = 0; i < 3; ++i) root->AddComponent<Host>();
    for (int i = 0; i < 4; ++i) engine.CreateGameObject("Child", root->GetTransform())->AddComponent<Host>();
    for (auto _ : state) {
        root->SetActive(false);
        root->SetActive(true);
    }
}
BENCHMARK(BM_ActivationToggle);

}  // namespace
