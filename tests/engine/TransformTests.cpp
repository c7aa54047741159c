#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(Vector3 a, Vector3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
}

void ExpectSameRotation(Quaternion a, Quaternion b) { EXPECT_LT(Quaternion::Angle(a, b), 0.01f); }

struct Transforms : ::testing::Test {
    Engine engine;
    Transform* Make(const char* name, Transform* parent = nullptr) {
        return engine.CreateGameObject(name, parent)->GetTransform();
    }
};

}  // namespace

TEST(EulerAngles, RoundTripTable) {
    const Vector3 table[] = {{0, 0, 0},    {10, 20, 30},  {45, 0, 0},   {0, 90, 0},    {0, 0, 270},
                             {80, 170, 5}, {300, 45, 120}, {89, 10, 10}, {271, 200, 359}, {30, 330, 180}};
    for (Vector3 e : table) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.EulerAngles();
        ExpectSameRotation(Quaternion::Euler(back), q);
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    }
    // Inside the principal ranges the angles themselves come back.
    ExpectNear(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-3f);
    ExpectNear(Quaternion::Euler(-30, 0, 0).EulerAngles(), {330, 0, 0}, 1e-3f);
}

TEST(EulerAngles, OrderIsZThenXThenY) {
    // x 90 tips forward down to -y; the y turn then leaves it; up goes to +z, then y turns it to +x.
    Quaternion q = Quaternion::Euler(90, 90, 0);
    ExpectNear(q * Vector3::Forward(), {0, -1, 0});
    ExpectNear(q * Vector3::Up(), {1, 0, 0});
    Quaternion z = Quaternion::Euler(0, 90, 90);
    ExpectNear(z * Vector3::Right(), {0, 1, 0});  // z turns x onto y first; the y turn leaves it
}

TEST(EulerAngles, GimbalLockStillRoundTrips) {
    for (Vector3 e : {Vector3{90, 30, 40}, Vector3{270, 10, 80}}) {
        Quaternion q = Quaternion::Euler(e);
        ExpectSameRotation(Quaternion::Euler(q.EulerAngles()), q);
    }
}

TEST_F(Transforms, ReparentKeepingWorldOrLocalPlacement) {
    Transform* parent = Make("Parent");
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 2});

    Transform* keep = Make("Keep");
    keep->SetPosition({10, 2, 0});
    keep->SetEulerAngles({0, 0, 45});
    keep->SetParent(parent, true);
    ExpectNear(keep->Position(), {10, 2, 0});
    ExpectNear(keep->LocalPosition(), {1, 0, 0});
    ExpectNear(keep->LocalEulerAngles(), {0, 0, 315});
    ExpectNear(keep->LocalScale(), {0.5f, 0.5f, 0.5f});
    ExpectNear(keep->LossyScale(), {1, 1, 1});

    Transform* local = Make("Local");
    local->SetPosition({1, 0, 0});
    local->SetParent(parent, false);
    ExpectNear(local->LocalPosition(), {1, 0, 0});
    ExpectNear(local->Position(), {10, 2, 0});  // rotated by 90 and scaled by 2

    local->SetParent(nullptr, true);
    ExpectNear(local->Position(), {10, 2, 0});
    ExpectNear(local->EulerAngles(), {0, 0, 90});
    EXPECT_EQ(parent->ChildCount(), 1);
    EXPECT_EQ(parent->GetChild(0), keep);
}

TEST_F(Transforms, RotateAboutLocalOrWorldAxes) {
    Transform* parent = Make("Parent");
    parent->SetEulerAngles({0, 90, 0});
    Transform* t = Make("T", parent);
    t->SetLocalEulerAngles({0, 0, 0});

    Transform* world = Make("W", parent);
    t->Rotate(Vector3{90, 0, 0}, Space::Self);  // about its own x, which is world -z
    world->Rotate(Vector3::Right(), 90, Space::World);  // about world x

    ExpectNear(t->Forward(), {0, -1, 0});
    ExpectNear(t->Up(), {1, 0, 0});
    ExpectNear(world->Forward(), {1, 0, 0});   // world x rotation leaves a forward along +x alone
    ExpectNear(world->Up(), {0, 0, 1});
    ExpectNear(world->LocalEulerAngles(), {0, 0, 90});
}

TEST_F(Transforms, PointsAndDirectionsRoundTripThroughAChain) {
    Transform* a = Make("A");
    a->SetPosition({3, -1, 2});
    a->SetEulerAngles({10, 20, 30});
    a->SetLocalScale({2, 1, 0.5f});
    Transform* b = Make("B", a);
    b->SetLocalPosition({1, 2, 3});
    b->SetLocalEulerAngles({0, 0, 90});
    b->SetLocalScale({1, 3, 1});

    const Vector3 p{0.5f, -2, 4};
    ExpectNear(b->InverseTransformPoint(b->TransformPoint(p)), p);
    ExpectNear(b->TransformPoint(Vector3::Zero()), b->Position());
    ExpectNear(b->TransformDirection(Vector3::Right()), b->Right());
    ExpectNear(b->InverseTransformDirection(b->TransformDirection(p)), p);
    ExpectNear(b->InverseTransformVector(b->TransformVector(p)), p);
    // TRS composition: parent scale acts on the child's offset.
    ExpectNear(a->TransformPoint({1, 0, 0}), a->Position() + a->Rotation() * Vector3{2, 0, 0});
    ExpectNear(b->LossyScale(), {2, 3, 0.5f});
}

TEST_F(Transforms, ParentingIntoOwnSubtreeIsRefused) {
    LogCapture log;
    Transform* a = Make("A");
    Transform* b = Make("B", a);
    Transform* c = Make("C", b);
    a->SetParent(c);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Transform - SetParent()."));
    EXPECT_EQ(a->Find("B/C"), c);
    EXPECT_EQ(c->Root(), a);
    EXPECT_TRUE(c->IsChildOf(*a));
}

TEST_F(Transforms, SiblingOrderIsEditable) {
    Transform* p = Make("P");
    Transform* x = Make("X", p);
    Transform* y = Make("Y", p);
    Transform* z = Make("Z", p);
    z->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), z);
    EXPECT_EQ(x->GetSiblingIndex(), 1);
    x->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), x);
    EXPECT_EQ(y->GetSiblingIndex(), 1);
}

namespace {

// World values recomputed from the local values up the chain on every call, the way they
// were before they were cached.
Vector3 ChainPoint(const Transform& t, Vector3 local) {
    Vector3 v = t.LocalPosition() + t.LocalRotation() * Vector3::Scale(t.LocalScale(), local);
    return t.Parent() ? ChainPoint(*t.Parent(), v) : v;
}
Vector3 ChainPosition(const Transform& t) {
    return t.Parent() ? ChainPoint(*t.Parent(), t.LocalPosition()) : t.LocalPosition();
}
Quaternion ChainRotation(const Transform& t) {
    return t.Parent() ? (ChainRotation(*t.Parent()) * t.LocalRotation()).Normalized() : t.LocalRotation();
}
// A world point taken into local space with every inverse and division done afresh.
Vector3 ChainInversePoint(const Transform& t, Vector3 world) {
    const Vector3 v = t.Parent() ? ChainInversePoint(*t.Parent(), world) : world;
    const Vector3 r = t.LocalRotation().Inverse() * (v - t.LocalPosition());
    const Vector3 s = t.LocalScale();
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(r.x, s.x), div(r.y, s.y), div(r.z, s.z)};
}
Vector3 ChainScale(const Transform& t) {
    return t.Parent() ? Vector3::Scale(ChainScale(*t.Parent()), t.LocalScale()) : t.LocalScale();
}

template <class T>
bool Bits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Random trees, random moves and re-parenting, reads in between so some caches are warm and
// some stale: every world value equals the chain walk bit for bit, and so does a point taken
// back into local space (kept inverses, unit scales passing the division by).
TEST_F(Transforms, CachedWorldValuesMatchTheChainWalk) {
    std::mt19937 rng(1234);
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto index = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    auto vec = [&] { return Vector3{real(-5, 5), real(-5, 5), real(-5, 5)}; };
    auto rot = [&] { return Quaternion::Euler(real(0, 360), real(0, 360), real(0, 360)); };

    std::vector<Transform*> all;
    for (int i = 0; i < 40; ++i) {
        Transform* parent = all.empty() || index(4) == 0 ? nullptr : all[index(all.size())];
        Transform* t = Make("T", parent);
        t->SetLocalPosition(vec());
        t->SetLocalRotation(rot());
        t->SetLocalScale({real(0.5f, 2), real(0.5f, 2), real(0.5f, 2)});
        all.push_back(t);
    }
    // An unchanged turn count must mean an unchanged world rotation.
    struct Noted {
        std::uint64_t turn;
        Quaternion rotation;
    };
    std::vector<Noted> noted(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) noted[i] = {all[i]->TurnSerial(), all[i]->Rotation()};
    int mismatches = 0;
    for (int step = 0; step < 3000 && mismatches == 0; ++step) {
        Transform* t = all[index(all.size())];
        switch (index(9)) {
            case 0: t->SetLocalPosition(vec()); break;
            case 1: t->SetLocalRotation(rot()); break;
            case 2:
                t->SetLocalScale(index(2) ? Vector3::One() : Vector3{real(0.5f, 2), real(0.5f, 2), real(0.5f, 2)});
                break;
            case 3: t->SetPosition(vec()); break;
            case 4: t->SetRotation(rot()); break;
            case 5: t->Rotate({0, 0, real(-90, 90)}, index(2) ? Space::Self : Space::World); break;
            case 6: t->SetParent(index(3) == 0 ? nullptr : all[index(all.size())], index(2) == 0); break;
            case 7: t->Translate(vec(), index(2) ? Space::Self : Space::World); break;
            default: t->SetLocalPosition(t->LocalPosition()); break;  // unchanged
        }
        // Read a few now and then so caches are filled at different moments.
        for (int r = 0; r < 3; ++r) (void)all[index(all.size())]->Position();
        if (step % 7 != 0) continue;
        for (Transform* x : all) {
            if (!Bits(x->Position(), ChainPosition(*x)) || !Bits(x->Rotation(), ChainRotation(*x)) ||
                !Bits(x->LossyScale(), ChainScale(*x)) ||
                !Bits(x->InverseTransformPoint({1.5f, -2, 0.25f}), ChainInversePoint(*x, {1.5f, -2, 0.25f}))) {
                ADD_FAILURE() << "step " << step << ": stale world values";
                ++mismatches;
                break;
            }
        }
        for (std::size_t i = 0; i < all.size() && mismatches == 0; ++i) {
            const Quaternion now = all[i]->Rotation();  // the chain above is current from here
            if (all[i]->TurnSerial() == noted[i].turn && !Bits(now, noted[i].rotation)) {
                ADD_FAILURE() << "step " << step << ": world rotation changed under an unchanged turn count";
                ++mismatches;
            }
            noted[i] = {all[i]->TurnSerial(), now};
        }
    }
}

TEST_F(Transforms, MovingAParentMovesCachedChildren) {
    Transform* a = Make("A");
    Transform* b = Make("B", a);
    Transform* c = Make("C", b);
    c->SetLocalPosition({1, 0, 0});
    ExpectNear(c->Position(), {1, 0, 0});
    a->SetLocalPosition({0, 5, 0});
    ExpectNear(c->Position(), {1, 5, 0});
    b->SetLocalEulerAngles({0, 0, 90});
    ExpectNear(c->Position(), {0, 6, 0});
    c->SetParent(a, false);
    ExpectNear(c->Position(), {1, 5, 0});
    a->SetLocalScale({2, 2, 2});
    ExpectNear(c->Position(), {2, 5, 0});
    ExpectNear(c->LossyScale(), {2, 2, 2});
}
