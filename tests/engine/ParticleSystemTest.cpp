#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;

namespace {

constexpr float kStep = 0.125f;  // exact in binary: frame counts are unambiguous

class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() : engine(std::make_unique<FixedClock>(kStep)) {}

    // A system with exact numbers: 8 per second is one particle per frame.
    ParticleSystem& Make(float rate = 8, float lifetime = 100, int max = 1000) {
        GameObject* go = engine.CreateGameObject("fx");
        ParticleSystem* ps = go->AddComponent<ParticleSystem>();
        ps->SetRateOverTime(rate);
        ps->SetStartLifetime(lifetime);
        ps->SetMaxParticles(max);
        ps->SetDuration(100);
        return *ps;
    }

    Engine engine;
};

TEST_F(ParticleTest, CountFollowsRateMaximumAndLifetime) {
    struct Case {
        float rate, lifetime;
        int max, frames, expected;
    } cases[] = {
        {8, 100, 1000, 20, 20},   // one per frame
        {20, 100, 1000, 8, 20},   // 2.5 per frame: the fractions carry over
        {80, 100, 15, 10, 15},    // capped by the pool
        {8, 0.5f, 1000, 30, 4},   // each lives four frames
        {16, 0.5f, 6, 30, 6},     // the cap holds while lives end and new ones come
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " life " << c.lifetime << " max " << c.max);
        ParticleSystem& ps = Make(c.rate, c.lifetime, c.max);
        engine.Run(c.frames);
        EXPECT_EQ(ps.ParticleCount(), c.expected);
        EXPECT_TRUE(ps.IsPlaying());
        engine.DestroyImmediate(ps.GetGameObject());
    }
}

TEST_F(ParticleTest, StopLetsParticlesDieThenTheSystemIsNoLongerAlive) {
    ParticleSystem& ps = Make(8, 1.0f);
    engine.Run(10);
    ASSERT_EQ(ps.ParticleCount(), 8);
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive());
    engine.Step();
    EXPECT_EQ(ps.ParticleCount(), 7);  // no new ones, the oldest died
    engine.Run(6);
    EXPECT_EQ(ps.ParticleCount(), 1);
    EXPECT_TRUE(ps.IsAlive());
    engine.Step();
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());

    ps.Play();
    engine.Run(3);
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleTest, NonLoopingSystemEmitsForItsDurationOnly) {
    ParticleSystem& ps = Make(8, 0.5f);
    ps.SetLoop(false);
    ps.SetDuration(1.0f);
    ps.AddBurst(0, 5);
    engine.Step();
    EXPECT_EQ(ps.ParticleCount(), 6);  // the burst and the first of the rate
    engine.Run(7);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsAlive());
    engine.Run(4);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleTest, LoopingSystemRestartsItsCycleAndFiresBurstsEachTime) {
    ParticleSystem& ps = Make(0, 0.25f);
    ps.SetDuration(0.5f);
    ps.AddBurst(0, 3);
    int bursts = 0;
    for (int f = 0; f < 16; ++f) {
        int before = ps.ParticleCount();
        engine.Step();
        if (ps.ParticleCount() > before) ++bursts;
    }
    EXPECT_EQ(bursts, 4);  // 2 s of 0.5 s cycles
    EXPECT_TRUE(ps.IsPlaying());
}

TEST_F(ParticleTest, PauseHoldsEverythingUntilPlay) {
    ParticleSystem& ps = Make(8, 1.0f);
    ps.SetStartSpeed(2);
    engine.Run(4);
    ps.Pause();
    EXPECT_TRUE(ps.IsPaused());
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive());
    std::vector<Particle> held(ps.Particles().begin(), ps.Particles().end());
    engine.Run(20);
    ASSERT_EQ(ps.ParticleCount(), static_cast<int>(held.size()));
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(ps.Particles()[i].age, held[i].age);
        EXPECT_EQ(ps.Particles()[i].position, held[i].position);
    }
    ps.Play();
    EXPECT_TRUE(ps.IsPlaying());
    engine.Step();
    EXPECT_EQ(ps.ParticleCount(), 5);

    // Stopping a paused system lets it die out rather than hang alive forever.
    ps.Pause();
    ps.Stop();
    engine.Run(10);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleTest, TimeSourceAndSimulationSpeed) {
    engine.Time().SetTimeScale(0);
    ParticleSystem& scaled = Make(8, 100);
    ParticleSystem& unscaled = Make(8, 100);
    unscaled.SetUseUnscaledTime(true);
    ParticleSystem& fast = Make(8, 0.75f);
    fast.SetUseUnscaledTime(true);
    fast.SetSimulationSpeed(3);  // 3 per frame, each living two frames
    engine.Run(8);
    EXPECT_EQ(scaled.ParticleCount(), 0);
    EXPECT_EQ(unscaled.ParticleCount(), 8);
    EXPECT_EQ(fast.ParticleCount(), 6);
}

TEST_F(ParticleTest, ParticlesStartInTheBoxAndFlyAtTheirSpeed) {
    ParticleSystem& ps = Make(8, 100);
    ps.SetBoxSize({2, 4, 0});
    ps.SetStartSpeed(ParticleRange(1, 3));
    ps.SetStartSize(0.5f);
    ps.SetStartSizeMultiplier(2);
    ps.SetStartColor(Color(1, 0, 0, 1));
    engine.Run(1);
    ASSERT_EQ(ps.ParticleCount(), 1);
    Particle born = ps.Particles()[0];
    EXPECT_LE(std::abs(born.position.x), 1.0f);
    EXPECT_LE(std::abs(born.position.y), 2.0f);
    EXPECT_EQ(born.size, 1.0f);
    EXPECT_EQ(born.color, Color(1, 0, 0, 1));
    EXPECT_GE(born.velocity.y, 1.0f);
    EXPECT_LE(born.velocity.y, 3.0f);
    engine.Step();
    EXPECT_NEAR(ps.Particles()[0].position.y, born.position.y + born.velocity.y * kStep, 1e-5f);
}

TEST(ParticleDeterminism, SameEngineSeedSameParticles) {
    auto run = [](std::uint64_t seed) {
        Engine engine;
        engine.Random().Seed(seed);
        GameObject* go = engine.CreateGameObject("fx");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->SetRandomDirection(true);
        ps->SetStartSpeed(ParticleRange(1, 4));
        engine.Run(60);
        std::vector<Vector3> out;
        for (const Particle& p : ps->Particles()) out.push_back(p.position);
        return out;
    };
    auto a = run(7), b = run(7), c = run(8);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
