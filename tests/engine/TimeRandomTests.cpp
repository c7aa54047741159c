#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(RandomSource, SameSeedSameSequenceAndKnownFirstValues) {
    Random a(42), b(42), c(43);
    std::vector<std::uint32_t> sa, sb, sc;
    for (int i = 0; i < 16; ++i) {
        sa.push_back(a.NextUInt());
        sb.push_back(b.NextUInt());
        sc.push_back(c.NextUInt());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Pinned so a change of generator (which would break replays) is noticed.
    Random pinned(1);
    std::vector<std::uint32_t> first{pinned.NextUInt(), pinned.NextUInt(), pinned.NextUInt()};
    EXPECT_EQ(first, (std::vector<std::uint32_t>{1695105466u, 1423115009u, 634581793u}));
    Random ranges(1);
    EXPECT_EQ(ranges.Range(0, 100), 39);
    EXPECT_EQ(ranges.Range(-50, 50), -17);
    EXPECT_FLOAT_EQ(ranges.Range(0.0f, 1.0f), 0.147750095f);
    a.Seed(42);
    EXPECT_EQ(a.NextUInt(), sa[0]);
    Random::State st = a.GetState();
    std::uint32_t next = a.NextUInt();
    a.SetState(st);
    EXPECT_EQ(a.NextUInt(), next);
}

TEST(RandomSource, IntRangeExcludesUpperBound) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(9, 3), 9);
    for (int i = 0; i < 100; ++i) {
        int v = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(v, std::numeric_limits<int>::max());
    }
}

TEST(RandomSource, FloatRangeStaysInsideBothEndsInclusive) {
    Random r(11);
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = r.Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
        float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        lo = std::min(lo, u);
        hi = std::max(hi, u);
        float rev = r.Range(3.0f, 1.0f);  // reversed bounds are fine
        ASSERT_GE(rev, 1.0f);
        ASSERT_LE(rev, 3.0f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

TEST(FrameTime, FixedClockIsDeterministicAndScaled) {
    Engine engine;
    engine.Step();
    EXPECT_FLOAT_EQ(engine.Time().DeltaTime(), 1.0f / 60.0f);
    engine.Time().SetTimeScale(4.0f);
    engine.Step();
    EXPECT_FLOAT_EQ(engine.Time().DeltaTime(), 4.0f / 60.0f);
    EXPECT_FLOAT_EQ(engine.Time().UnscaledDeltaTime(), 1.0f / 60.0f);
    engine.Time().SetTimeScale(0.0f);
    engine.Run(58);
    EXPECT_EQ(engine.FrameCount(), 60);
    EXPECT_NEAR(engine.Time().RealTimeSinceStartup(), 1.0, 1e-5);
    EXPECT_NEAR(engine.Time().TimeSinceStart(), 5.0f / 60.0f, 1e-5);
    EXPECT_EQ(engine.Time().DeltaTime(), 0.0f);

    LogCapture log;
    engine.Time().SetTimeScale(-1);
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Time - SetTimeScale()."));
}

TEST(FrameTime, TwoRunsWithTheSameSeedMatchFrameByFrame) {
    auto run = [] {
        Engine engine;
        engine.Random().Seed(99);
        std::vector<float> trace;
        for (int i = 0; i < 100; ++i) {
            engine.Step();
            trace.push_back(engine.Time().TimeSinceStart() + engine.Random().Range(0.0f, 1.0f));
        }
        return trace;
    };
    EXPECT_EQ(run(), run());
}

TEST(FrameTime, RealClockClampsLongFrames) {
    RealClock clock(0.05f);
    float d = clock.NextDelta();
    EXPECT_GE(d, 0.0f);
    EXPECT_LE(d, 0.05f);
}

TEST(Screen, DefaultsToReferenceSizeAndIgnoresNonsense) {
    Engine engine;
    EXPECT_EQ(engine.Screen().Width(), 1920);
    EXPECT_EQ(engine.Screen().Height(), 1080);
    engine.Screen().SetSize(800, 0);
    EXPECT_EQ(engine.Screen().Width(), 800);
    EXPECT_EQ(engine.Screen().Height(), 1080);
}
