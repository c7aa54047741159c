#include "framework/calyx/fx/FXManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace calyx {
namespace {

using engine::ParticleSystem;

constexpr float kStep = 0.125f;  // exact in binary

// The match controller as the effects see it: pause and resume events.
class MatchDouble : public engine::Component {
public:
    engine::Event<int> OnPause;
    engine::Event<int> OnResume;
};

// What a match-scoped owner of effects does on the controller's events.
class PausesEffects : public engine::Component {
public:
    engine::Ref<MatchDouble> m_kMatch;

protected:
    void OnEnable() override {
        m_kMatch->OnPause.Subscribe(this, &PausesEffects::Pause);
        m_kMatch->OnResume.Subscribe(this, &PausesEffects::Resume);
    }
    void OnDisable() override {
        if (!m_kMatch) return;
        m_kMatch->OnPause.Unsubscribe(this, &PausesEffects::Pause);
        m_kMatch->OnResume.Unsubscribe(this, &PausesEffects::Resume);
    }

private:
    void Pause(int) { FXManager::PauseAll(); }
    void Resume(int) { FXManager::ResumeAll(); }
};

class FXManagerTest : public ::testing::Test {
protected:
    FXManagerTest() : engine(std::make_unique<engine::FixedClock>(kStep)) {
        manager = engine.CreateGameObject("FX")->AddComponent<FXManager>();
    }

    // A one-shot burst: emits for 0.5 s at 8 per second; each particle lives 1 s.
    ParticleSystem* Effect(engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine.CreateGameObject("Effect", parent);
        go->SetActive(false);
        ParticleSystem* ps = go->AddComponent<ParticleSystem>();
        ps->SetLoop(false);
        ps->SetPlayOnAwake(false);
        ps->SetDuration(0.5f);
        ps->SetRateOverTime(8);
        ps->SetStartLifetime(1.0f);
        ps->SetStartSpeed(0.0f);
        return ps;
    }

    // Frames until the object's own flag turns off (at most limit).
    int FramesUntilInactive(engine::GameObject* go, int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            engine.Step();
            if (!go->ActiveSelf()) return i;
        }
        return -1;
    }

    engine::Engine engine;
    FXManager* manager;
};

TEST_F(FXManagerTest, EffectPlaysOnceAndDeactivatesOnceItsParticlesDied) {
    ParticleSystem* ps = Effect();
    int calls = 0;
    ParticleSystem* calledWith = nullptr;
    ASSERT_TRUE(FXManager::PlayAndDisableAtDeath(ps, [&](ParticleSystem* p) {
        ++calls;
        calledWith = p;
    }));
    EXPECT_TRUE(ps->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(ps->IsEmitting());
    bool sawParticles = false;
    int frames = 0;
    while (ps->GetGameObject()->ActiveSelf() && frames < 100) {
        sawParticles = sawParticles || ps->ParticleCount() > 0;
        EXPECT_EQ(calls, 0);
        engine.Step();
        ++frames;
    }
    EXPECT_TRUE(sawParticles);
    // 0.5 s of emission plus 1 s of life, within a frame or two of waiting.
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 14);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledWith, ps);
    engine.Run(20);
    EXPECT_EQ(calls, 1);
}

TEST_F(FXManagerTest, MissingOrLoopingEffectsAreRefused) {
    engine::LogCapture log;
    EXPECT_FALSE(FXManager::PlayAndDisableAtDeath(nullptr));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The ParticleSystem can't be null"));
    ParticleSystem* ps = Effect();
    ps->SetLoop(true);
    EXPECT_FALSE(FXManager::PlayAndDisableAtDeath(ps));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The ParticleSystem can't be loop"));
    EXPECT_FALSE(ps->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(FXManager::StopAndDisableAtDeath(nullptr));
}

TEST_F(FXManagerTest, DetachedEffectStaysWhileItsParentWalksOnAndComesBackAfterwards) {
    engine::GameObject* enemy = engine.CreateGameObject("Enemy");
    enemy->GetTransform()->SetPosition({2, 0, 0});
    ParticleSystem* ps = Effect(enemy->GetTransform());
    ps->GetTransform()->SetLocalPosition({0, 1, 0});
    int calls = 0;
    FXManager::PlayDetachetdAndDisableAtDeath(ps, true, [&](ParticleSystem*) { ++calls; });
    EXPECT_EQ(ps->GetTransform()->Parent(), nullptr);
    for (int i = 0; i < 5; ++i) {
        enemy->GetTransform()->Translate({1, 0, 0});
        engine.Step();
        EXPECT_EQ(ps->GetTransform()->Position(), (engine::Vector3{2, 1, 0}));
    }
    EXPECT_GT(FramesUntilInactive(ps->GetGameObject()), 0);
    EXPECT_EQ(ps->GetTransform()->Parent(), enemy->GetTransform());
    EXPECT_EQ(ps->GetTransform()->LocalPosition(), (engine::Vector3{0, 1, 0}));
    EXPECT_EQ(calls, 1);
}

TEST_F(FXManagerTest, StopSpeedsTheParticlesUpThenDeactivatesAndRestoresTheSpeed) {
    struct Case {
        float mul;
        int minFrames, maxFrames;
    } cases[] = {{1, 8, 9}, {4, 2, 3}};  // particles of 1 s at 1/8 s a frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mul);
        ParticleSystem* ps = Effect();
        ps->SetDuration(10);
        ps->GetGameObject()->SetActive(true);
        ps->Play();
        engine.Run(4);
        ASSERT_GT(ps->ParticleCount(), 0);
        int calls = 0;
        FXManager::StopAndDisableAtDeath(ps, c.mul, [&](ParticleSystem*) { ++calls; });
        EXPECT_FALSE(ps->IsEmitting());
        EXPECT_EQ(ps->SimulationSpeed(), c.mul);
        const int frames = FramesUntilInactive(ps->GetGameObject());
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_EQ(ps->SimulationSpeed(), 1.0f);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(FXManagerTest, StopWithSpeedKeepsTheEffectActiveAndInactiveEffectsCallNoOne) {
    ParticleSystem* ps = Effect();
    ps->SetDuration(10);
    ps->GetGameObject()->SetActive(true);
    ps->Play();
    engine.Run(4);
    int calls = 0;
    FXManager::StopWithSimulationSpeedMul(ps, 3, [&](ParticleSystem*) { ++calls; });
    engine.Run(10);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ps->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(ps->SimulationSpeed(), 1.0f);

    ps->GetGameObject()->SetActive(false);
    FXManager::StopAndDisableAtDeath(ps, [&](ParticleSystem*) { ++calls; });
    engine.Run(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(FXManagerTest, StopAllCallsBackOnceEveryEffectDied) {
    engine::GameObject* tower = engine.CreateGameObject("Tower");
    ParticleSystem* a = Effect(tower->GetTransform());
    ParticleSystem* b = Effect(tower->GetTransform());
    b->SetStartLifetime(2.0f);
    for (ParticleSystem* p : {a, b}) {
        p->SetDuration(10);
        p->GetGameObject()->SetActive(true);
        p->Play();
    }
    engine.Run(4);
    int calls = 0;
    FXManager::StopInChildren(tower, 1, [&] { ++calls; });
    engine.Run(9);
    EXPECT_FALSE(a->IsAlive());
    EXPECT_TRUE(b->IsAlive());
    EXPECT_EQ(calls, 0);
    engine.Run(9);
    EXPECT_FALSE(b->IsAlive());
    EXPECT_EQ(calls, 1);
}

TEST_F(FXManagerTest, MatchPauseFreezesRunningEffectsAndResumeLetsThemFinish) {
    MatchDouble* match = engine.CreateGameObject("Match")->AddComponent<MatchDouble>();
    engine::GameObject* owner = engine.CreateGameObject("Owner");
    owner->SetActive(false);
    owner->AddComponent<PausesEffects>()->m_kMatch = match;
    owner->SetActive(true);

    ParticleSystem* playing = Effect();
    FXManager::PlayAndDisableAtDeath(playing);
    ParticleSystem* stopping = Effect();
    stopping->SetDuration(10);
    stopping->GetGameObject()->SetActive(true);
    stopping->Play();
    engine.Run(3);
    FXManager::StopAndDisableAtDeath(stopping);
    EXPECT_EQ(manager->RunningEffects(), 2u);

    match->OnPause.Raise(1);
    const int before = stopping->ParticleCount();
    const float age = stopping->Particles()[0].age;
    engine.Run(40);
    EXPECT_TRUE(playing->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(stopping->GetGameObject()->ActiveSelf());
    EXPECT_EQ(stopping->ParticleCount(), before);
    EXPECT_EQ(stopping->Particles()[0].age, age);

    match->OnResume.Raise(1);
    // Resuming a stopping effect does not start a new emission.
    EXPECT_FALSE(stopping->IsEmitting());
    EXPECT_GT(FramesUntilInactive(stopping->GetGameObject()), 0);
    EXPECT_GT(FramesUntilInactive(playing->GetGameObject()), 0);
    EXPECT_EQ(manager->RunningEffects(), 0u);
}

TEST_F(FXManagerTest, ChangesReachChildrenOnlyWhenAsked) {
    ParticleSystem* parent = Effect();
    parent->GetGameObject()->SetActive(true);
    ParticleSystem* child = Effect(parent->GetTransform());
    FXManager::ChangeStartLifetime(parent, 3.0f);
    EXPECT_EQ(parent->StartLifetime().max, 3.0f);
    EXPECT_EQ(child->StartLifetime().max, 1.0f);
    FXManager::ChangeStartSizeMultiplier(parent, 2.0f, true);
    FXManager::ChangeColor(parent, engine::Color{1, 0, 0, 1}, true);
    FXManager::ChangeSimulationSpeed(parent, 0.5f, true);
    for (ParticleSystem* p : {parent, child}) {
        EXPECT_EQ(p->StartSizeMultiplier(), 2.0f);
        EXPECT_EQ(p->StartColor(), (engine::Color{1, 0, 0, 1}));
        EXPECT_EQ(p->SimulationSpeed(), 0.5f);
    }
}

TEST_F(FXManagerTest, WithoutAManagerNothingPlays) {
    engine.DestroyImmediate(manager->GetGameObject());
    ASSERT_EQ(FXManager::Instance(), nullptr);
    ParticleSystem* ps = Effect();
    EXPECT_FALSE(FXManager::PlayAndDisableAtDeath(ps));
    EXPECT_FALSE(ps->GetGameObject()->ActiveSelf());
}

}  // namespace
}  // namespace calyx
