#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/rings/Circle.h"
#include "game/rings/PathElement.h"

namespace duskmere {
namespace {

// A bare ring (no manager) with path elements whose first waypoints sit at the given points.
class PathElements : public ::testing::Test {
protected:
    PathElement* AddElement(std::vector<engine::Vector2> main, std::vector<engine::Vector2> alt = {}) {
        engine::GameObject* o = m_engine.CreateGameObject("PathElement", m_oRing->GetTransform());
        auto* e = o->AddComponent<PathElement>();
        auto make = [&](const std::vector<engine::Vector2>& pts) {
            PathElement::TransformList l;
            for (auto p : pts) {
                engine::GameObject* w = m_engine.CreateGameObject("Waypoint", o->GetTransform());
                w->GetTransform()->SetLocalPosition(p);
                l.push_back(w->GetTransform());
            }
            return l;
        };
        e->SetPath(make(main));
        e->SetAlternative(make(alt));
        m_aoElements.push_back(e);
        return e;
    }
    Circle* MakeCircle() {
        engine::LogCapture quiet;  // no ring manager in this scene
        auto* c = m_oRing->AddComponent<Circle>();
        c->SetPathElements(m_aoElements);
        return c;
    }

    engine::Engine m_engine;
    engine::GameObject* m_oRing = m_engine.CreateGameObject("Ring");
    std::vector<engine::Ref<PathElement>> m_aoElements;
};

TEST_F(PathElements, TheNearestFirstWaypointWinsAndTiesGoToTheEarlierElement) {
    PathElement* east = AddElement({{3, 0}, {1, 0}});
    PathElement* west = AddElement({{-3, 0}, {-1, 0}});
    PathElement* north = AddElement({{0, 3}, {0, 1}});
    Circle* ring = MakeCircle();
    engine::GameObject* walker = m_engine.CreateGameObject("Walker");
    walker->GetTransform()->SetPosition({0, 0, 0});  // all three at distance 3
    EXPECT_EQ(ring->CloserPathElement(walker), east);
    walker->GetTransform()->SetPosition({-1, 1, 0});  // west and north tie at sqrt(8)
    EXPECT_EQ(ring->CloserPathElement(walker), west);
    walker->GetTransform()->SetPosition({0.1f, 2.5f, 0});
    EXPECT_EQ(ring->CloserPathElement(walker), north);
    // The last waypoint does not count, only the first.
    walker->GetTransform()->SetPosition({1, 0, 0});
    EXPECT_EQ(ring->CloserPathElement(walker), east);

    EXPECT_EQ(ring->GetPathElement(1), west);
    EXPECT_EQ(ring->GetPathElement(3), east);  // past the end: the first
    EXPECT_EQ(ring->GetPathElement(-1), east);
}

TEST_F(PathElements, ARingWithoutElementsAnswersNone) {
    Circle* ring = MakeCircle();
    EXPECT_EQ(ring->CloserPathElement(engine::Vector3{}), nullptr);
    EXPECT_EQ(ring->GetPathElement(0), nullptr);
}

TEST_F(PathElements, AnAlternativeTakesAboutHalfTheWalkersAndFollowsTheSeed) {
    PathElement* split = AddElement({{3, 0}, {1, 0}}, {{3, 0}, {2, 1}, {1, 0}});
    PathElement* single = AddElement({{0, 3}, {0, 1}});
    auto run = [&](std::uint64_t seed) {
        m_engine.Random().Seed(seed);
        std::vector<bool> picks;
        for (int i = 0; i < 1000; ++i) picks.push_back(&split->GetPath() == &split->Alternative());
        return picks;
    };
    auto a = run(42);
    auto count = std::count(a.begin(), a.end(), true);
    EXPECT_GT(count, 430);
    EXPECT_LT(count, 570);
    EXPECT_EQ(run(42), a);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(&single->GetPath(), &single->Path());

    const engine::Transform* mid = split->Alternative()[1].Get();
    EXPECT_EQ(split->GetPathFromPoint(mid), &split->Alternative());
    EXPECT_EQ(split->GetIndexOfPathFromPoint(mid), 1);
    EXPECT_EQ(split->GetPathFromPoint(split->Path()[1].Get()), &split->Path());
    EXPECT_EQ(split->GetIndexOfPathFromPoint(single->Path()[1].Get()), 0);
    EXPECT_EQ(split->GetPathFromPoint(nullptr), nullptr);
}

}  // namespace
}  // namespace duskmere
