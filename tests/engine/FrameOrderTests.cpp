#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/Recorder.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

struct Named : ITicker, IInputSource, IPresenter {
    Named(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    void Tick(const Time&) override { journal.push_back(name + ".Tick"); if (onTick) onTick(); }
    void Pump(Engine&) override { journal.push_back(name + ".Pump"); }
    void Present(Engine&) override { journal.push_back(name + ".Present"); }
    Journal& journal;
    std::string name;
    std::function<void()> onTick;
};

struct Sentinel {
    bool* destroyed;
    ~Sentinel() { *destroyed = true; }
};

struct FrameOrder : ::testing::Test {
    Journal journal;
    Engine engine;
};

}  // namespace

TEST_F(FrameOrder, EveryStageRunsInItsPlace) {
    Named input(journal, "input"), late(journal, "late"), early(journal, "early"), screen(journal, "screen");
    Named before(journal, "before");
    engine.SetInputSource(&input);
    engine.SetPresenter(&screen);
    engine.AddTicker(&late, 10);
    engine.AddTicker(&before, 20, TickStage::BeforeFrame);
    engine.AddTicker(&early, -5);
    Recorder* r = engine.CreateGameObject("A")->AddComponent<Recorder>(journal, "a");
    auto body = [&]() -> Routine {
        co_await NextFrame();
        journal.push_back("routine");
        co_await EndOfFrame();
        journal.push_back("endOfFrame");
    };
    r->StartRoutine(body());
    r->onLateFrame = [&] { engine.Destroy(r->GetGameObject()); };
    journal.clear();
    engine.Step();
    EXPECT_EQ(journal, (Journal{"input.Pump", "a.FirstFrame", "before.Tick", "a.Frame", "routine", "early.Tick", "late.Tick",
                                "a.LateFrame", "screen.Present", "endOfFrame", "a.Disable", "a.Destroy"}));
    engine.SetInputSource(nullptr);
    engine.SetPresenter(nullptr);
}

TEST_F(FrameOrder, TickerRemovedDuringATickIsSkippedAndAddedOneWaits) {
    Named a(journal, "a"), b(journal, "b"), c(journal, "c");
    engine.AddTicker(&a);
    engine.AddTicker(&b);
    a.onTick = [&] {
        engine.RemoveTicker(&b);
        engine.AddTicker(&c);
        a.onTick = nullptr;
    };
    engine.Step();
    EXPECT_EQ(journal, (Journal{"a.Tick"}));
    engine.Step();
    EXPECT_EQ(journal, (Journal{"a.Tick", "a.Tick", "c.Tick"}));
}

TEST_F(FrameOrder, DestroyRequestedInOnDestroyHappensInTheSameFrame) {
    GameObject* a = engine.CreateGameObject("A");
    GameObject* b = engine.CreateGameObject("B");
    Recorder* ra = a->AddComponent<Recorder>(journal, "a");
    b->AddComponent<Recorder>(journal, "b");
    ra->onDestroy = [&] { engine.Destroy(b); };
    Ref<GameObject> refB(b);
    engine.Destroy(a);
    engine.Destroy(a);  // twice is once
    engine.Step();
    EXPECT_FALSE(refB);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Destroy"), 1);
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(FrameOrder, StepInsideAStepIsRefused) {
    LogCapture log;
    Recorder* r = engine.CreateGameObject("A")->AddComponent<Recorder>(journal, "a");
    r->onFrame = [&] { engine.Step(); };
    engine.Step();
    EXPECT_EQ(engine.FrameCount(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Engine - Step()."));
}

TEST_F(FrameOrder, RoutineEdgeCasesStaySafe) {
    Recorder* r = engine.CreateGameObject("A")->AddComponent<Recorder>(journal, "a");
    Recorder* other = engine.CreateGameObject("B")->AddComponent<Recorder>(journal, "b");

    // A predicate that stops its own routine.
    bool ranOn = false;
    RoutineHandle self;
    auto stopsItself = [&]() -> Routine {
        co_await Until([&] {
            r->StopRoutine(self);
            return true;
        });
        ranOn = true;
    };
    self = r->StartRoutine(stopsItself());

    // Waiting on a routine whose owner gets destroyed.
    auto forever = []() -> Routine {
        for (;;) co_await NextFrame();
    };
    RoutineHandle victim = other->StartRoutine(forever());
    bool released = false;
    auto waiter = [&]() -> Routine {
        co_await victim;
        released = true;
    };
    r->StartRoutine(waiter());
    engine.Step();
    engine.DestroyImmediate(other->GetGameObject());
    engine.Step();
    EXPECT_FALSE(ranOn);
    EXPECT_FALSE(self.IsRunning());
    EXPECT_TRUE(released);
}

TEST(Shutdown, SuspendedRoutinesAreDestroyedWithTheEngine) {
    bool local = false;
    RoutineHandle h;
    {
        Journal journal;
        Engine engine;
        auto* host = engine.CreateGameObject("A")->AddComponent<Recorder>(journal, "a");
        auto body = [&]() -> Routine {
            Sentinel s{&local};
            co_await Seconds(100);
        };
        h = host->StartRoutine(body());
        engine.Step();
    }
    EXPECT_TRUE(local);
    EXPECT_FALSE(h.IsRunning());
}

namespace {
// Each overrides only one of the two per-frame hooks.
struct FrameOnly : Component {
    FrameOnly(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    void OnFrame() override { journal.push_back(name + ".Frame"); }
    Journal& journal;
    std::string name;
};
struct LateOnly : Component {
    LateOnly(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    void OnLateFrame() override { journal.push_back(name + ".LateFrame"); }
    Journal& journal;
    std::string name;
};
struct Neither : Component {};
}  // namespace

TEST_F(FrameOrder, ComponentsGetOnlyTheHooksTheyHaveInEnableOrder) {
    GameObject* go = engine.CreateGameObject("A");
    auto* late = go->AddComponent<LateOnly>(journal, "late");
    go->AddComponent<Neither>();
    auto* both = go->AddComponent<Recorder>(journal, "both");
    go->AddComponent<FrameOnly>(journal, "frame");
    auto perFrame = [&] {
        Journal out;
        for (const std::string& s : journal)
            if (s.ends_with(".Frame") || s.ends_with(".LateFrame")) out.push_back(s);
        return out;
    };
    const Journal steady{"both.Frame", "frame.Frame", "late.LateFrame", "both.LateFrame"};
    for (int frame = 0; frame < 3; ++frame) {
        journal.clear();
        engine.Step();
        EXPECT_EQ(perFrame(), steady) << "frame " << frame;
    }
    // Enabled again, they come last in both lists; one that never had a hook still has none.
    late->SetEnabled(false);
    both->SetEnabled(false);
    both->SetEnabled(true);
    late->SetEnabled(true);
    journal.clear();
    engine.Step();
    EXPECT_EQ(perFrame(), (Journal{"frame.Frame", "both.Frame", "both.LateFrame", "late.LateFrame"}));
    // The whole object enabled again: component order.
    go->SetActive(false);
    go->SetActive(true);
    journal.clear();
    engine.Step();
    EXPECT_EQ(perFrame(), steady);
}
