#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/AnnulusCollider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/DiscCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PolygonCollider.h"

using namespace engine;

namespace {

constexpr int kRingLayer = 9;  // mask 512, as the battleground uses it
constexpr int kBackLayer = 4;

class PhysicsTest : public ::testing::Test {
protected:
    template <class C, class... A>
    C* Make(std::string name, Vector3 position, int layer, A&&... args) {
        GameObject* go = engine.CreateGameObject(std::move(name));
        go->GetTransform()->SetPosition(position);
        go->SetLayer(layer);
        return go->AddComponent<C>(std::forward<A>(args)...);
    }

    std::vector<Collider*> HitColliders(Vector3 origin, Vector3 dir, float max = Physics::kInfinity,
                                        std::uint32_t mask = Physics::kAllLayers) {
        std::vector<Collider*> out;
        for (const RaycastHit& h : Physics::RaycastAll(engine, origin, dir, max, mask)) out.push_back(h.collider);
        return out;
    }

    Engine engine;
};

TEST_F(PhysicsTest, RayThroughNestedShapesReturnsEveryHitNearestFirstWithinMaskAndLength) {
    // Enabled far-to-near so the order has to come from the sort.
    auto* back = Make<DiscCollider>("Back", {0, 0, 5}, kBackLayer, 3.0f);
    auto* outer = Make<AnnulusCollider>("Outer", {0, 0, 2}, kRingLayer, 0.5f, 2.5f);
    auto* inner = Make<AnnulusCollider>("Inner", {0, 0, 1}, kRingLayer, 1.0f, 2.0f);

    auto hits = Physics::RaycastAll(engine, {1.5f, 0, -10}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, inner);
    EXPECT_EQ(hits[1].collider, outer);
    EXPECT_EQ(hits[2].collider, back);
    EXPECT_FLOAT_EQ(hits[0].distance, 11);
    EXPECT_FLOAT_EQ(hits[1].distance, 12);
    EXPECT_FLOAT_EQ(hits[2].distance, 15);
    EXPECT_EQ(hits[1].point, Vector3(1.5f, 0, 2));

    // A direction of any length measures in world units.
    EXPECT_FLOAT_EQ(Physics::RaycastAll(engine, {1.5f, 0, -10}, {0, 0, 7})[0].distance, 11);

    EXPECT_EQ(HitColliders({1.5f, 0, -10}, {0, 0, 1}, Physics::kInfinity, Physics::LayerBit(kRingLayer)),
              (std::vector<Collider*>{inner, outer}));
    EXPECT_EQ(HitColliders({1.5f, 0, -10}, {0, 0, 1}, Physics::kInfinity, Physics::LayerBit(kBackLayer)),
              (std::vector<Collider*>{back}));
    EXPECT_TRUE(HitColliders({1.5f, 0, -10}, {0, 0, 1}, Physics::kInfinity, 0).empty());
    EXPECT_EQ(HitColliders({1.5f, 0, -10}, {0, 0, 1}, 12.0f), (std::vector<Collider*>{inner, outer}));

    auto nearest = Physics::Raycast(engine, {1.5f, 0, -10}, {0, 0, 1}, 100, Physics::LayerBit(kBackLayer));
    ASSERT_TRUE(nearest.has_value());
    EXPECT_EQ(nearest->collider, back);
    EXPECT_FALSE(Physics::Raycast(engine, {1.5f, 0, -10}, {0, 0, 1}, 10.9f).has_value());

    // Looking back from in front of the rings (the way a dying enemy asks which ring it is on).
    EXPECT_EQ(HitColliders({1.5f, 0, 4.9f}, {0, 0, -1}), (std::vector<Collider*>{outer, inner}));
    // Planes behind the origin and rays along the planes are misses.
    EXPECT_TRUE(HitColliders({1.5f, 0, 6}, {0, 0, 1}).empty());
    EXPECT_TRUE(HitColliders({-10, 0, 1}, {1, 0, 0}).empty());
    EXPECT_TRUE(HitColliders({1.5f, 0, -10}, {0, 0, 0}).empty());
}

TEST_F(PhysicsTest, EqualDistancesKeepEnableOrder) {
    auto* a = Make<DiscCollider>("A", {0, 0, 0}, 0, 1.0f);
    auto* b = Make<BoxCollider>("B", {0, 0, 0}, 0, Vector2{1, 1});
    auto* c = Make<DiscCollider>("C", {0, 0, 0}, 0, 2.0f);
    EXPECT_EQ(HitColliders({0, 0, -1}, {0, 0, 1}), (std::vector<Collider*>{a, b, c}));
    EXPECT_EQ(Physics::Raycast(engine, {0, 0, -1}, {0, 0, 1})->collider, a);
    // Re-enabling sends a collider to the back of the line.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(HitColliders({0, 0, -1}, {0, 0, 1}), (std::vector<Collider*>{b, c, a}));
}

TEST_F(PhysicsTest, AnnulusHoleAndRimFollowTheObjectsScale) {
    auto* ring = Make<AnnulusCollider>("Ring", {10, 0, 0}, kRingLayer, 1.0f, 2.0f);
    struct Case {
        float scale;
        float x;  // distance from the centre along a diagonal
        bool hit;
    };
    const Case cases[] = {
        {1, 0.0f, false}, {1, 0.5f, false}, {1, 0.99f, false}, {1, 1.0f, true},  {1, 1.5f, true},
        {1, 2.0f, true},  {1, 2.01f, false}, {2, 1.5f, false}, {2, 2.5f, true}, {2, 3.9f, true},
        {2, 4.1f, false},
    };
    for (const Case& c : cases) {
        ring->GetTransform()->SetLocalScale({c.scale, c.scale, 1});
        Vector2 p = Vector2{10, 0} + Vector2{0.6f, -0.8f} * c.x;
        EXPECT_EQ(!HitColliders({p.x, p.y, -5}, {0, 0, 1}).empty(), c.hit) << "scale " << c.scale << " at " << c.x;
        EXPECT_EQ(ring->OverlapPoint(p), c.hit) << "scale " << c.scale << " at " << c.x;
    }
}

TEST_F(PhysicsTest, TurnedStretchedOffsetBoxInsideOutside) {
    // 2 x 1 box, offset 1 along its local x, on an object turned 90 degrees and stretched 2x
    // along local x: in the world it spans x in [4.5, 5.5], y in [0, 4] around (5, 2).
    auto* box = Make<BoxCollider>("Box", {5, 0, 0}, 0, Vector2{2, 1});
    box->SetOffset({1, 0});
    box->GetTransform()->SetEulerAngles({0, 0, 90});
    box->GetTransform()->SetLocalScale({2, 1, 1});
    struct Case {
        Vector2 p;
        bool inside;
    } const cases[] = {
        {{5, 2}, true},      {{5.45f, 3.9f}, true}, {{4.55f, 0.1f}, true}, {{5, -2}, false},
        {{5.6f, 2}, false},  {{4.4f, 2}, false},   {{5, 4.1f}, false},    {{5, -0.1f}, false},
        {{7, 2}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box->OverlapPoint(c.p), c.inside) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(!Physics::RaycastAll(engine, {c.p.x, c.p.y, -1}, {0, 0, 1}).empty(), c.inside)
            << c.p.x << ", " << c.p.y;
    }
}

TEST_F(PhysicsTest, ConcavePolygonInsideOutside) {
    // A U opening upward: the notch between the arms is outside.
    const std::vector<Vector2> u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    auto* poly = Make<PolygonCollider>("U", {0, 0, 0}, 0, u);
    struct Case {
        Vector2 p;
        bool inside;
    } const cases[] = {
        {{0.5f, 2.5f}, true},  {{2.5f, 2.5f}, true}, {{1.5f, 0.5f}, true}, {{1.5f, 2.0f}, false},
        {{1.5f, 1.1f}, false}, {{-0.1f, 1}, false},  {{3.1f, 1}, false},  {{1.5f, 3.5f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(poly->OverlapPoint(c.p), c.inside) << c.p.x << ", " << c.p.y;

    // Turned a half turn about z around (10, 10): the U opens downward there.
    poly->GetTransform()->SetPosition({10, 10, 0});
    poly->GetTransform()->SetEulerAngles({0, 0, 180});
    for (const Case& c : cases)
        EXPECT_EQ(poly->OverlapPoint(Vector2{10, 10} - c.p), c.inside) << "turned " << c.p.x << ", " << c.p.y;
}

TEST_F(PhysicsTest, ShapesLieFlatWhatevertheTiltAndKeepMirroring) {
    // A ring stands on its side: Euler (angle, 90, -90) turns it about the camera axis, and
    // its local x then points along (-sin a, -cos a) in the world plane.
    auto* bar = Make<BoxCollider>("Bar", {0, 0, 0}, kRingLayer, Vector2{4, 0.5f});
    bar->GetTransform()->SetLocalEulerAngles({0, 90, -90});
    EXPECT_TRUE(bar->OverlapPoint({0, -1.5f}));
    EXPECT_FALSE(bar->OverlapPoint({1.5f, 0}));
    bar->GetTransform()->SetLocalEulerAngles({90, 90, -90});
    EXPECT_TRUE(bar->OverlapPoint({-1.5f, 0}));
    EXPECT_FALSE(bar->OverlapPoint({0, -1.5f}));
    EXPECT_FALSE(Physics::RaycastAll(engine, {-1.5f, 0, -10}, {0, 0, 1}).empty());

    // A half turn about y shows the object's back: its right side appears on the left, its
    // top stays up.
    const std::vector<Vector2> corner{{1, 1}, {2, 1}, {2, 2}};
    auto* tri = Make<PolygonCollider>("Tri", {20, 0, 0}, 0, corner);
    EXPECT_TRUE(tri->OverlapPoint({21.8f, 1.5f}));
    tri->GetTransform()->SetLocalEulerAngles({0, 180, 0});
    EXPECT_TRUE(tri->OverlapPoint({18.2f, 1.5f}));
    EXPECT_FALSE(tri->OverlapPoint({21.8f, 1.5f}));
    EXPECT_FALSE(tri->OverlapPoint({18.2f, -1.5f}));
}

TEST_F(PhysicsTest, OnlyEnabledCollidersOnActiveObjectsTakePart) {
    GameObject* parent = engine.CreateGameObject("Parent");
    auto* disc = Make<DiscCollider>("Disc", {0, 0, 0}, 0, 1.0f);
    disc->GetTransform()->SetParent(parent->GetTransform());
    auto seen = [&] { return HitColliders({0, 0, -1}, {0, 0, 1}).size(); };
    ASSERT_EQ(seen(), 1u);

    disc->SetEnabled(false);
    EXPECT_EQ(seen(), 0u);
    EXPECT_TRUE(Physics::OverlapPoint(engine, {0, 0}).empty());
    disc->SetEnabled(true);
    EXPECT_EQ(seen(), 1u);

    parent->SetActive(false);
    EXPECT_EQ(seen(), 0u);
    EXPECT_TRUE(Physics::OverlapCircle(engine, {0, 0}, 5).empty());
    parent->SetActive(true);
    EXPECT_EQ(seen(), 1u);

    // Built on an inactive object: nothing until it is activated.
    GameObject* hidden = engine.CreateGameObject("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<DiscCollider>(1.0f);
    EXPECT_EQ(seen(), 1u);
    hidden->SetActive(true);
    EXPECT_EQ(seen(), 2u);

    engine.DestroyImmediate(disc->GetGameObject());
    EXPECT_EQ(seen(), 1u);
    engine.Destroy(hidden);
    engine.Step();
    EXPECT_EQ(seen(), 0u);
}

TEST_F(PhysicsTest, OverlapCircleTouchesEdgesNotBoundingBoxes) {
    auto* ring = Make<AnnulusCollider>("Ring", {0, 0, 0}, kRingLayer, 2.0f, 3.0f);
    auto* box = Make<BoxCollider>("Box", {10, 0, 0}, 0, Vector2{2, 2});
    box->GetTransform()->SetEulerAngles({0, 0, 45});
    box->GetTransform()->SetPosition({10, 0, 0});
    auto* poly = Make<PolygonCollider>("Poly", {0, 10, 3}, 0, std::vector<Vector2>{{0, 0}, {2, 0}, {0, 2}});
    struct Case {
        Vector2 c;
        float r;
        Collider* expected;  // null: touches nothing
    } const cases[] = {
        {{0, 0}, 1.9f, nullptr},           // inside the hole
        {{0, 0}, 2.1f, ring},              // reaches the inner rim
        {{0, 0.5f}, 0.2f, nullptr},        // wholly in the hole, off centre
        {{3.5f, 0}, 0.6f, ring},           // reaches the outer rim
        {{3.5f, 0}, 0.4f, nullptr},
        {{10, 0}, 0.1f, box},              // inside
        {{11.6f, 0}, 0.25f, box},          // the turned box's corner is at x = 10 + sqrt 2
        {{11, 1}, 0.25f, nullptr},         // inside the unturned box's bounds, outside the diamond
        {{1.5f, 11.5f}, 0.1f, nullptr},    // past the hypotenuse
        {{1.5f, 11.5f}, 0.75f, poly},   // hypotenuse is 0.707 away
        {{0.5f, 10.5f}, 0.0f, poly},
    };
    for (const Case& c : cases) {
        auto found = Physics::OverlapCircle(engine, c.c, c.r);
        if (c.expected)
            EXPECT_EQ(found, std::vector<Collider*>{c.expected}) << c.c.x << ", " << c.c.y << " r " << c.r;
        else
            EXPECT_TRUE(found.empty()) << c.c.x << ", " << c.c.y << " r " << c.r;
    }
    EXPECT_TRUE(Physics::OverlapCircle(engine, {0, 0}, 2.1f, Physics::LayerBit(0)).empty());
    EXPECT_EQ(Physics::OverlapPoint(engine, {2.5f, 0}, Physics::LayerBit(kRingLayer)), std::vector<Collider*>{ring});
}

TEST_F(PhysicsTest, EachEngineHasItsOwnWorldThatOutlivesSceneLoads) {
    Engine other;
    Make<DiscCollider>("Here", {0, 0, 0}, 0, 1.0f);
    EXPECT_TRUE(Physics::RaycastAll(other, {0, 0, -1}, {0, 0, 1}).empty());
    EXPECT_EQ(PhysicsWorld::Find(other), nullptr);

    engine.Scenes().Register("Level", [](Scene&) {});
    GameObject* kept = engine.CreateGameObject("Kept");
    kept->AddComponent<DiscCollider>(1.0f);
    engine.Scenes().DontDestroyOnLoad(kept);
    ASSERT_EQ(Physics::RaycastAll(engine, {0, 0, -1}, {0, 0, 1}).size(), 2u);

    // The scene's collider goes with its scene, the kept one stays queryable.
    ASSERT_TRUE(engine.Scenes().Load("Level"));
    auto hits = Physics::RaycastAll(engine, {0, 0, -1}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->GetGameObject(), kept);

    // Colliders enabled by a scene builder join the same world.
    engine.Scenes().Register("Rings", [this](Scene&) {
        Make<AnnulusCollider>("Ring", {0, 0, 0}, kRingLayer, 0.5f, 2.0f);
    });
    ASSERT_TRUE(engine.Scenes().Load("Rings", LoadMode::Additive));
    EXPECT_EQ(Physics::RaycastAll(engine, {1, 0, -1}, {0, 0, 1}).size(), 2u);
}

}  // namespace
