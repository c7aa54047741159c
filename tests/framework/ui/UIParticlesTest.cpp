/*
 * Checks the UI particle emitter by stepping an engine 1/64 s at a time and comparing live
 * particles with the emission rate. Make builds an emitter under the canvas and activates it last,
 * because the pool is sized on activation from the fields set by then. The tests cover the steady
 * rate, the end of a one-shot, unscaled time and a pool that has to grow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/calyx/ui/UISimpleParticleSystem.h"

namespace calyx {
namespace {

constexpr float kStep = 1.0f / 64.0f;

class UIParticles : public ::testing::Test {
protected:
    UIParticles() : e(std::make_unique<engine::FixedClock>(kStep)) { canvas = engine::Canvas::Create(e); }
    UISimpleParticleSystem* Make(bool bLooping = true, float fDuration = 5, bool bUnscaled = false) {
        engine::GameObject* go = e.CreateGameObject("Sparkles", canvas->GetTransform());
        go->AddComponent<engine::RectTransform>();
        go->SetActive(false);
        auto* p = go->AddComponent<UISimpleParticleSystem>();
        p->m_sprParticle = std::make_shared<engine::Sprite>("ui/star_full");
        p->m_bLooping = bLooping;
        p->m_fDuration = fDuration;
        p->m_bUseUnscaledTime = bUnscaled;
        go->SetActive(true);
        return p;
    }
    engine::Engine e;
    engine::Canvas* canvas = nullptr;
};

TEST_F(UIParticles, TheDefaultsEmitTenASecondFromAPoolOf56) {
    UISimpleParticleSystem* p = Make();
    EXPECT_EQ(p->PoolSize(), 56);
    EXPECT_TRUE(p->IsPlaying());
    e.Step();
    EXPECT_EQ(p->LiveCount(), 0);  // none in the first frame
    // Two seconds at ten a second give about 20 particles, well within the pool, so its size must
    // not change.
    e.Run(64 * 2);
    EXPECT_NEAR(p->LiveCount(), 20, 1);
    EXPECT_EQ(p->PoolSize(), 56);

    // They leave the source and fly off.
    float farthest = 0;
    // The particles are child images of the emitter, so their local positions are distances from
    // the source.
    for (const auto& r : p->GetGameObject()->GetComponentsInChildren<engine::Image>())
        farthest = std::max(farthest, r->GetTransform()->LocalPosition().Magnitude());
    EXPECT_GT(farthest, 100);

    p->Stop();
    EXPECT_EQ(p->LiveCount(), 0);
    for (const auto& r : p->GetGameObject()->GetComponentsInChildren<engine::Image>()) EXPECT_FALSE(r->GetGameObject()->ActiveSelf());
}

TEST_F(UIParticles, AOneShotStopsAtItsDurationAndClearsWhatIsInFlight) {
    UISimpleParticleSystem* p = Make(false, 1);
    // 60 steps are about 0.94 s, just short of the one-second duration. Eight more make about 1.06
    // s and pass it.
    e.Run(60);
    EXPECT_GT(p->LiveCount(), 5);
    e.Run(8);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->LiveCount(), 0);
}

TEST_F(UIParticles, RealTimeEmittersKeepGoingWhileTimeStands) {
    // A time scale of 0 gives the scaled emitter no time to emit in, while the other counts one
    // real second over 64 steps.
    e.Time().SetTimeScale(0);
    UISimpleParticleSystem* scaled = Make();
    UISimpleParticleSystem* real = Make(true, 5, true);
    e.Run(64);
    EXPECT_EQ(scaled->LiveCount(), 0);
    EXPECT_NEAR(real->LiveCount(), 10, 1);
}

TEST_F(UIParticles, ABusyEmitterGrowsItsPool) {
    // Built by hand because Make activates the object before returning, too late to choose the
    // lifetime and rate that size the pool.
    engine::GameObject* go = e.CreateGameObject("Burst", canvas->GetTransform());
    go->AddComponent<engine::RectTransform>();
    go->SetActive(false);
    auto* p = go->AddComponent<UISimpleParticleSystem>();
    p->m_fLifetime = 1;
    p->m_fEmissionsPerSecond = 5;  // a pool of 6
    go->SetActive(true);
    ASSERT_EQ(p->PoolSize(), 6);
    // The pool is not resized by this assignment. Over the next two seconds about ten particles
    // are emitted and none reaches its three-second life, so the six places run out and the pool
    // must grow.
    p->m_fLifetime = 3;  // particles now live longer than the pool was sized for
    e.Run(64 * 2);
    EXPECT_GE(p->PoolSize(), p->LiveCount());
    EXPECT_GT(p->LiveCount(), 6);
}

}  // namespace
}  // namespace calyx
