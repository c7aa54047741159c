#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

struct CountingService {
    explicit CountingService(engine::Engine& e) : engine(&e) {}
    ~CountingService() { ++destroyed; }
    engine::Engine* engine;
    static inline int destroyed = 0;
};

// A component that talks to its engine's service while it dies.
struct ServiceUser : engine::Component {
    void OnDestroy() override { GetEngine().Services().Get<CountingService>(); }
};

}  // namespace

TEST(Services, OnePerEngineMadeOnDemandAndOutlivingTheObjects) {
    CountingService::destroyed = 0;
    {
        engine::Engine a, b;
        EXPECT_EQ(a.Services().Find<CountingService>(), nullptr);
        CountingService& sa = a.Services().Get<CountingService>();
        EXPECT_EQ(&sa, &a.Services().Get<CountingService>());
        EXPECT_EQ(sa.engine, &a);
        EXPECT_NE(&sa, &b.Services().Get<CountingService>());
        a.CreateGameObject("user")->AddComponent<ServiceUser>();
    }
    EXPECT_EQ(CountingService::destroyed, 2);
}
