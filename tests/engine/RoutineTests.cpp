#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backends/headless/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/Recorder.h"

using namespace engine;
using enginetest::Journal;

namespace {

// Sets a flag when the routine's frame is destroyed: proves locals were destructed.
struct Sentinel {
    bool* destroyed;
    ~Sentinel() { *destroyed = true; }
};

class Host : public Component {
public:
    explicit Host(Journal& j) : journal(j) {}
    Journal& journal;
    void OnFrame() override { journal.push_back("Frame"); }
    void OnLateFrame() override { journal.push_back("LateFrame"); }
};

class Marker : public IPresenter {
public:
    explicit Marker(Journal& j) : journal(j) {}
    void Present(Engine&) override { journal.push_back("Present"); }
    Journal& journal;
};

struct Routines : ::testing::Test {
    Journal journal;  // outlives the engine, whose shutdown still records
    Marker marker{journal};
    Engine engine;
    Host* host = nullptr;
    void SetUp() override {
        engine.SetPresenter(&marker);
        host = engine.CreateGameObject("Host")->AddComponent<Host>(journal);
    }
    // Frame numbers (engine.FrameCount()) at which each resume happened.
    std::vector<int> frames;
    void Mark() { frames.push_back(engine.FrameCount()); }
};

}  // namespace

TEST_F(Routines, StartRunsToFirstWaitAndNextFrameResumesInTheRoutineStep) {
    auto body = [this]() -> Routine {
        journal.push_back("start");
        co_await NextFrame();
        journal.push_back("resumed");
    };
    RoutineHandle h = host->StartRoutine(body());
    EXPECT_EQ(journal, (Journal{"start"}));
    EXPECT_TRUE(h.IsRunning());
    engine.Step();
    EXPECT_EQ(journal, (Journal{"start", "Frame", "resumed", "LateFrame", "Present"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, EndOfFrameResumesAfterPresentOncePerFrame) {
    int count = 0;
    auto body = [&]() -> Routine {
        for (;;) {
            co_await EndOfFrame();
            ++count;
            journal.push_back("end");
        }
    };
    host->StartRoutine(body());
    engine.Step();
    EXPECT_EQ(journal, (Journal{"Frame", "LateFrame", "Present", "end"}));
    engine.Run(2);
    EXPECT_EQ(count, 3);
}

TEST_F(Routines, EveryWaitCostsAtLeastOneFrameEvenWhenAlreadySatisfied) {
    auto body = [&]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await Until([] { return true; });
            Mark();
        }
        co_await While([] { return false; });
        Mark();
        co_await Wait(RoutineHandle{});
        Mark();
    };
    host->StartRoutine(body());
    engine.Run(6);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5}));
}

struct TimeCase {
    bool realTime;
    float seconds;
    float timeScale;
    int expectedFrames;
};

class TimedWaits : public Routines, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimedWaits, ResumeAfterTheRightNumberOfFixedSteps) {
    const TimeCase c = GetParam();
    engine.Time().SetTimeScale(c.timeScale);
    auto body = [&]() -> Routine {
        if (c.realTime)
            co_await RealSeconds(c.seconds);
        else
            co_await Seconds(c.seconds);
        Mark();
    };
    host->StartRoutine(body());
    engine.Run(200);
    if (c.expectedFrames < 0)
        EXPECT_TRUE(frames.empty());
    else
        EXPECT_EQ(frames, (std::vector<int>{c.expectedFrames}));
}

INSTANTIATE_TEST_SUITE_P(Waits, TimedWaits,
                         ::testing::Values(TimeCase{false, 1.0f, 1.0f, 60}, TimeCase{false, 0.5f, 1.0f, 30},
                                           TimeCase{false, 0.1f, 1.0f, 6}, TimeCase{false, 1.0f, 4.0f, 15},
                                           TimeCase{false, 0.0f, 1.0f, 1}, TimeCase{false, 1.0f, 0.0f, -1},
                                           TimeCase{true, 1.0f, 4.0f, 60}, TimeCase{true, 1.0f, 0.0f, 60},
                                           TimeCase{true, 5.0f * (1.0f / 60.0f), 1.0f, 5}));

TEST_F(Routines, UntilAndWhileResumeInTheFrameTheConditionChanges) {
    bool gate = false;
    int polls = 0;
    auto until = [&]() -> Routine {
        co_await Until([&] {
            ++polls;
            return gate;
        });
        Mark();
    };
    auto whileOpen = [&]() -> Routine {
        co_await While([&] { return !gate; });
        Mark();
    };
    host->StartRoutine(until());
    host->StartRoutine(whileOpen());
    engine.Run(3);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(polls, 3);  // once per frame, never at the await itself
    gate = true;
    engine.Step();
    EXPECT_EQ(frames, (std::vector<int>{4, 4}));
}

// Predicates that own something (a Ref, a shared pointer) are named before the wait; the
// sanitizer build catches a double release if they are not kept exactly once.
TEST_F(Routines, PredicatesOwningStateAreKeptOnceForTheWholeWait) {
    auto target = engine.CreateGameObject("Target");
    auto counter = std::make_shared<int>(0);
    auto routine = [&, counter]() -> Routine {
        auto alive = [ref = Ref<GameObject>(target), counter] { return ref.Get() != nullptr && ++*counter > 0; };
        co_await While(alive);
        Mark();
    };
    host->StartRoutine(routine());
    engine.Run(2);
    engine.Destroy(target);
    engine.Run(2);
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_EQ(counter.use_count(), 2);  // ours and the finished routine's lambda object
}

TEST_F(Routines, AwaitingAnotherRoutineResumesWhenItEnds) {
    auto child = [&]() -> Routine {
        co_await NextFrame();
        co_await NextFrame();
        journal.push_back("child done");
    };
    auto parent = [&]() -> Routine {
        RoutineHandle h = host->StartRoutine(child());
        co_await h;
        journal.push_back("parent resumed");
        Mark();
    };
    host->StartRoutine(parent());
    engine.Run(4);
    // The child ends in frame 2's routine step; its waiter follows in the same step.
    EXPECT_EQ(frames, (std::vector<int>{2}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "parent resumed"), 1);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "child done"), journal.end());
}

TEST_F(Routines, NestedSubRoutineRunsInlineAndReturnsToItsParent) {
    auto sub = [&](int n) -> Routine {
        journal.push_back("sub start " + std::to_string(n));
        co_await NextFrame();
        journal.push_back("sub end " + std::to_string(n));
    };
    auto outer = [&]() -> Routine {
        co_await sub(1);
        journal.push_back("between");
        co_await sub(2);
        journal.push_back("outer end");
        Mark();
    };
    RoutineHandle h = host->StartRoutine(outer());
    EXPECT_EQ(journal, (Journal{"sub start 1"}));
    journal.clear();
    engine.Step();
    EXPECT_EQ(journal, (Journal{"Frame", "sub end 1", "between", "sub start 2", "LateFrame", "Present"}));
    engine.Step();
    EXPECT_EQ(frames, (std::vector<int>{2}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, StoppingNeverRunsRemainingCodeAndDestroysLocals) {
    bool outerLocal = false, innerLocal = false, ranOn = false;
    auto inner = [&]() -> Routine {
        Sentinel s{&innerLocal};
        co_await Seconds(10);
        ranOn = true;
    };
    auto outer = [&]() -> Routine {
        Sentinel s{&outerLocal};
        co_await inner();
        ranOn = true;
    };
    RoutineHandle h = host->StartRoutine(outer());
    engine.Run(2);
    host->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(outerLocal);
    EXPECT_TRUE(innerLocal);
    engine.Run(700);
    EXPECT_FALSE(ranOn);
}

struct StopCase {
    const char* name;
    void (*stop)(Engine&, Component&);
};

class StopsWithComponent : public Routines, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopsWithComponent, RoutineEndsWithoutRunningOn) {
    GameObject* parent = engine.CreateGameObject("Parent");
    GameObject* go = engine.CreateGameObject("Owner", parent->GetTransform());
    Host* owner = go->AddComponent<Host>(journal);
    bool local = false, ranOn = false;
    auto body = [&]() -> Routine {
        Sentinel s{&local};
        co_await NextFrame();
        co_await Seconds(100);
        ranOn = true;
    };
    RoutineHandle h = owner->StartRoutine(body());
    engine.Step();
    GetParam().stop(engine, *owner);
    engine.Run(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(local);
    EXPECT_FALSE(ranOn);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StopsWithComponent,
    ::testing::Values(
        StopCase{"Disable", [](Engine&, Component& c) { c.SetEnabled(false); }},
        StopCase{"Deactivate", [](Engine&, Component& c) { c.GetGameObject()->SetActive(false); }},
        StopCase{"DeactivateParent",
                 [](Engine&, Component& c) { c.GetTransform()->Parent()->GetGameObject()->SetActive(false); }},
        StopCase{"Destroy", [](Engine& e, Component& c) { e.Destroy(&c); }},
        StopCase{"DestroyObjectNow", [](Engine& e, Component& c) { e.DestroyImmediate(c.GetGameObject()); }},
        StopCase{"StopAll", [](Engine&, Component& c) { c.StopAllRoutines(); }}),
    [](const auto& kCase) { return std::string(kCase.param.name); });

TEST_F(Routines, RoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
    int steps = 0;
    bool local = false;
    auto body = [&]() -> Routine {
        Sentinel s{&local};
        co_await NextFrame();
        ++steps;
        host->GetGameObject()->SetActive(false);
        co_await NextFrame();
        ++steps;
    };
    RoutineHandle h = host->StartRoutine(body());
    engine.Run(3);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(local);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, StartOnInactiveComponentIsRefused) {
    LogCapture log;
    host->SetEnabled(false);
    bool ran = false;
    auto body = [&]() -> Routine {
        ran = true;
        co_return;
    };
    RoutineHandle h = host->StartRoutine(body());
    EXPECT_FALSE(ran);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Component - StartRoutine()."));
}

TEST_F(Routines, StopRoutineOfAnotherComponentIsIgnored) {
    Host* other = engine.CreateGameObject("Other")->AddComponent<Host>(journal);
    auto body = []() -> Routine {
        for (;;) co_await NextFrame();
    };
    RoutineHandle h = host->StartRoutine(body());
    other->StopRoutine(h);
    EXPECT_TRUE(h.IsRunning());
    host->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, EachRoutineIsResumedAtMostOncePerFrame) {
    // A routine started by another during the routine step waits for the next frame.
    std::vector<int> inner;
    auto late = [&]() -> Routine {
        for (;;) {
            co_await NextFrame();
            inner.push_back(engine.FrameCount());
        }
    };
    auto starter = [&]() -> Routine {
        co_await NextFrame();
        host->StartRoutine(late());
        for (;;) {
            Mark();
            co_await NextFrame();
        }
    };
    host->StartRoutine(starter());
    engine.Run(4);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(inner, (std::vector<int>{2, 3, 4}));
}

TEST_F(Routines, RecycledTasksKeepOldHandlesEndedAndResumeInStartOrder) {
    // More routines than one chunk of tasks, twice over: the second wave runs on the first
    // wave's tasks and status blocks, except where a handle still holds one.
    constexpr int kCount = 600;
    auto brief = []() -> Routine { co_await NextFrame(); };
    std::vector<RoutineHandle> kept;
    for (int i = 0; i < kCount; ++i) {
        RoutineHandle h = host->StartRoutine(brief());
        if (i % 2 == 0) kept.push_back(h);
    }
    engine.Run(2);
    for (const RoutineHandle& h : kept) ASSERT_FALSE(h.IsRunning());

    std::vector<int> order;
    auto waiting = [&](int i) -> Routine {
        co_await NextFrame();
        order.push_back(i);
        co_await Seconds(100.0f);
    };
    std::vector<RoutineHandle> fresh;
    for (int i = 0; i < kCount; ++i) fresh.push_back(host->StartRoutine(waiting(i)));
    engine.Run(1);
    std::vector<int> expected(kCount);
    for (int i = 0; i < kCount; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(order, expected);
    for (const RoutineHandle& h : kept) EXPECT_FALSE(h.IsRunning());
    for (const RoutineHandle& h : fresh) {
        EXPECT_TRUE(h.IsRunning());
        EXPECT_EQ(std::count(kept.begin(), kept.end(), h), 0);
    }
    host->StopAllRoutines();
    for (const RoutineHandle& h : fresh) EXPECT_FALSE(h.IsRunning());
}

TEST(HeadlessRunner, RunsFramesOnTheFixedClockAndPresents) {
    Engine engine(std::make_unique<RealClock>());
    headless::HeadlessRunner runner(engine);
    runner.RunFrames(120);
    EXPECT_EQ(engine.FrameCount(), 120);
    EXPECT_EQ(runner.Presenter().PresentedFrames(), 120);
    EXPECT_NEAR(engine.Time().RealTimeSinceStartup(), 2.0, 1e-5);
    int n = runner.RunUntil([&] { return engine.FrameCount() == 130; }, 1000);
    EXPECT_EQ(n, 10);
}
