// The self-running decorations: curve cycles over scaled time with wrap, pause and rests
// between cycles; the toggler on real time; the periodic spin.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/calyx/animation/ContinousCurveBased.h"
#include "framework/calyx/animation/ContinuosRotation.h"
#include "framework/calyx/animation/ContinuousToggler.h"

namespace calyx {
namespace {

constexpr float kStep = 1.0f / 64.0f;  // exact in binary, so cycle boundaries are unambiguous

// 0 up to 0.2 at half a second and back to 0 at one second, straight lines.
engine::AnimationCurve Tent() {
    engine::AnimationCurve c{{0, 0}, {0.5f, 0.2f}, {1.0f, 0}};
    c.SetLinearTangents();
    return c;
}

class Continuous : public ::testing::Test {
protected:
    explicit Continuous(float fStep = kStep) : engine(std::make_unique<engine::FixedClock>(fStep)) {}

    // Adds T to a fresh inactive object, lets the caller author it, then activates it.
    template <class T, class F>
    T* Make(F&& fnAuthor) {
        engine::GameObject* o = engine.CreateGameObject("Decoration");
        o->SetActive(false);
        T* t = o->AddComponent<T>();
        fnAuthor(*t);
        o->SetActive(true);
        return t;
    }
    void Seconds(float f) { engine.Run(static_cast<int>(f / kStep + 0.5f)); }

    engine::Engine engine;
};

TEST_F(Continuous, ScalePulsesOncePerSecondAndRestoresWhenDisabled) {
    auto* s = Make<ContinuosScale>([](ContinuosScale& c) { c.m_crvAnimation = Tent(); });
    EXPECT_FLOAT_EQ(s->Duration(), 1.0f);
    engine::Transform* t = s->GetTransform();
    std::vector<float> afSeen;
    for (int i = 0; i < 128; ++i) {
        afSeen.push_back(t->LocalScale().x);
        engine.Step();
    }
    // Each sample shows the tick applied for the elapsed time reached so far.
    EXPECT_NEAR(afSeen[0], 1.0f, 1e-5f);
    EXPECT_NEAR(afSeen[32], 1.2f, 1e-5f);
    EXPECT_NEAR(afSeen[16], 1.1f, 1e-5f);
    EXPECT_NEAR(afSeen[96], 1.2f, 1e-5f);  // the second cycle has the same shape
    EXPECT_EQ(t->LocalScale().y, t->LocalScale().x);
    for (float f : afSeen) {
        EXPECT_GE(f, 1.0f - 1e-5f);
        EXPECT_LE(f, 1.2f + 1e-5f);
    }
    engine.Run(10);
    s->SetEnabled(false);
    EXPECT_EQ(t->LocalScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(Continuous, PauseHoldsThePoseAndResumeContinuesFromTheSameTime) {
    auto* s = Make<ContinuosScale>([](ContinuosScale& c) { c.m_crvAnimation = Tent(); });
    engine::Transform* t = s->GetTransform();
    Seconds(0.25f);
    s->Pause();
    const float fHeld = t->LocalScale().x;
    EXPECT_NEAR(fHeld, 1.1f, 1e-5f);
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(t->LocalScale().x, fHeld);
    s->Resume();
    Seconds(0.25f);
    EXPECT_NEAR(t->LocalScale().x, 1.2f, 1e-5f);
}

TEST_F(Continuous, EachTransformChannelTakesTheCurveAndComesBack) {
    struct Case {
        const char* sName;
        std::function<ContinousCurveBased*()> fnMake;
        std::function<float(const engine::Transform&)> fnChannel;
        float fRest;
    };
    const engine::Vector3 vStart{3, 4, 5};
    auto place = [vStart](ContinousCurveBased& c) {
        c.GetTransform()->SetLocalPosition(vStart);
        c.m_crvAnimation = Tent();
    };
    const std::vector<Case> akCases = {
        {"floating", [&] { return Make<ContinuosFloating>(place); },
         [](const engine::Transform& t) { return t.LocalPosition().y; }, 4},
        {"horizontal", [&] { return Make<ContinuosHorizontalTranslation>(place); },
         [](const engine::Transform& t) { return t.LocalPosition().x; }, 3},
    };
    for (const Case& c : akCases) {
        SCOPED_TRACE(c.sName);
        ContinousCurveBased* k = c.fnMake();
        engine::Transform* t = k->GetTransform();
        Seconds(0.5f);
        EXPECT_NEAR(c.fnChannel(*t), c.fRest + 0.2f, 1e-5f);
        EXPECT_FLOAT_EQ(t->LocalPosition().z, vStart.z);
        k->SetEnabled(false);
        EXPECT_EQ(t->LocalPosition(), vStart);
    }
}

TEST_F(Continuous, SpriteAlphaFollowsTheCurveAndKeepsTheColour) {
    engine::SpriteRenderer* r = nullptr;
    Make<ContinuosSpriteAlpha>([&](ContinuosSpriteAlpha& c) {
        r = c.GetGameObject()->AddComponent<engine::SpriteRenderer>();
        r->SetColor({0.25f, 0.5f, 0.75f, 1});
        c.m_kSpriteRenderer = r;
        c.m_crvAnimation = Tent();
    });
    Seconds(0.5f);
    EXPECT_NEAR(r->GetColor().a, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(r->GetColor().g, 0.5f);
}

TEST_F(Continuous, ARestBetweenCyclesLastsItsIntervalAndHoldsTheLastPose) {
    auto* s = Make<ContinuosScale>([](ContinuosScale& c) {
        c.m_crvAnimation = Tent();
        c.m_bHasDelay = true;
        c.m_vDelayInterval = {2, 2};
    });
    engine::Transform* t = s->GetTransform();
    // The cycle wraps on the frame its elapsed time passes one second.
    int iWrap = 0;
    while (s->CanCycleContine() && iWrap < 200) {
        engine.Step();
        ++iWrap;
    }
    ASSERT_FALSE(s->CanCycleContine());
    const float fHeld = t->LocalScale().x;
    int iRest = 0;
    while (!s->CanCycleContine() && iRest < 1000) {
        engine.Step();
        ++iRest;
        if (!s->CanCycleContine()) {
            EXPECT_FLOAT_EQ(t->LocalScale().x, fHeld);
        }
    }
    EXPECT_NEAR(iRest * kStep, 2.0f, 2 * kStep);
    Seconds(0.5f);
    EXPECT_GT(t->LocalScale().x, 1.15f);  // the next cycle is under way
}

// A cycle shorter than a frame still wraps by subtracting the length once per frame.
class LongFrames : public Continuous {
protected:
    LongFrames() : Continuous(1.5f) {}
};

struct TickLog : ContinousCurveBased {
    std::vector<float> afTicks;
    int iCycles = 0;
    void OnTick(float t) override { afTicks.push_back(t); }
    void OnCycleEnd() override { ++iCycles; }
};

TEST_F(LongFrames, ElapsedWrapsOnceEachFrame) {
    auto* k = Make<TickLog>([](TickLog& c) { c.m_crvAnimation = engine::AnimationCurve::Linear(0, 0, 1, 1); });
    engine.Run(4);
    // 0, then 1.5 -> 0.5, 2.0 -> 1.0, 2.5 -> 1.5, 3.0 -> 2.0: the remainder can stay above 1.
    const std::vector<float> afExpected{0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
    ASSERT_EQ(k->afTicks.size(), afExpected.size());
    for (std::size_t i = 0; i < afExpected.size(); ++i) EXPECT_NEAR(k->afTicks[i], afExpected[i], 1e-5f) << i;
    EXPECT_EQ(k->iCycles, 4);
}

class Toggler : public Continuous {
protected:
    ContinuousToggler* MakeToggler(int iItems, int iInitial, float fInterval) {
        std::vector<engine::Ref<engine::GameObject>> ak;
        for (int i = 0; i < iItems; ++i) ak.emplace_back(engine.CreateGameObject("Item"));
        m_akItems = ak;
        return Make<ContinuousToggler>([&](ContinuousToggler& c) {
            c.m_akItems = ak;
            c.m_iInitialItemIndex = iInitial;
            c.m_fInterval = fInterval;
        });
    }
    std::vector<int> Shown() const {
        std::vector<int> ai;
        for (std::size_t i = 0; i < m_akItems.size(); ++i)
            if (m_akItems[i].Get()->ActiveSelf()) ai.push_back(static_cast<int>(i));
        return ai;
    }
    std::vector<engine::Ref<engine::GameObject>> m_akItems;
};

TEST_F(Toggler, CyclesThroughItemsOnRealTimeEvenWithTheGameStopped) {
    ContinuousToggler* k = MakeToggler(3, 1, 0.5f);
    engine.Time().SetTimeScale(0);
    std::vector<int> aiOrder{k->CurrentItemIndex()};
    EXPECT_EQ(Shown(), std::vector<int>{1});
    for (int i = 0; i < 3; ++i) {
        Seconds(0.5f + kStep);
        aiOrder.push_back(k->CurrentItemIndex());
        EXPECT_EQ(Shown(), std::vector<int>{k->CurrentItemIndex()});
    }
    EXPECT_EQ(aiOrder, (std::vector<int>{1, 2, 0, 1}));
    // Paused, it stays on its item.
    k->Pause();
    Seconds(2);
    EXPECT_EQ(k->CurrentItemIndex(), 1);
}

TEST_F(Toggler, OneItemOrNoIntervalOnlyShowsTheInitialItem) {
    for (auto [iItems, fInterval] : {std::pair{1, 0.5f}, std::pair{3, 0.0f}}) {
        ContinuousToggler* k = MakeToggler(iItems, 0, fInterval);
        Seconds(2);
        EXPECT_EQ(k->CurrentItemIndex(), 0);
        EXPECT_EQ(Shown(), std::vector<int>{0});
    }
}

TEST_F(Continuous, PeriodicRotationTurnsItsPeriodThenRests) {
    auto* r = Make<PeriodicContinuosRotation>([](PeriodicContinuosRotation& c) {
        c.m_vRotationDirection = {0, 0, 1};
        c.m_fSpeed = 180;
        c.m_fPeriodDegrees = 90;
        c.m_fPauseDuration = 1;
    });
    auto angle = [&] { return engine::Repeat360(r->GetTransform()->LocalEulerAngles().z); };
    Seconds(0.5f);
    EXPECT_NEAR(angle(), 90, 3);
    EXPECT_FALSE(r->IsMoving());
    Seconds(0.9f);
    EXPECT_NEAR(angle(), 90, 3);  // resting
    Seconds(0.3f);
    EXPECT_TRUE(r->IsMoving());
    Seconds(0.4f);
    EXPECT_FALSE(r->IsMoving());
    // About a period: the frames that start and stop a turn do not turn.
    EXPECT_NEAR(angle(), 180, 6);
}

}  // namespace
}  // namespace calyx
