#include "framework/calyx/pools/Pool.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/calyx/pools/ElasticPool.h"
#include "framework/calyx/pools/GameobjectPool.h"
#include "framework/ortolan/Pool.h"

namespace calyx {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Transform;
using engine::Vector3;

struct Pooled : engine::Component {};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A template object built from a registered builder, hung under a holder at (10, 0, 0)
// with local position (1, 2, 0) and a quarter turn, plus a separate pool parent.
class PoolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng.Templates().Register("Test/Pooled", [](GameObject& root) { root.AddComponent<Pooled>(); });
        holder = eng.CreateGameObject("Holder")->GetTransform();
        holder->SetPosition({10, 0, 0});
        GameObject* t = eng.Instantiate("Test/Pooled", holder);
        t->GetTransform()->SetLocalPosition({1, 2, 0});
        t->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 90));
        tmpl = t->GetComponent<Pooled>();
        parent = eng.CreateGameObject("PoolParent")->GetTransform();
        parent->SetPosition({100, 0, 0});
    }

    static GameObject* Obj(Pooled* p) { return p->GetGameObject(); }
    template <class P>
    static Pooled* At(const P& pool, std::size_t i) { return pool.Elements()[i].Get(); }

    LogCapture log;
    engine::Engine eng;
    Transform* holder = nullptr;
    Transform* parent = nullptr;
    Pooled* tmpl = nullptr;
};

TEST_F(PoolFixture, CopiesAreInactiveChildrenOfTheParentWithTheTemplatesLocalPlacement) {
    Pool<Pooled> pool(tmpl, 3, parent);
    ASSERT_EQ(pool.Size(), 3);
    ASSERT_EQ(pool.Elements().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        Pooled* p = At(pool, i);
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p, tmpl);
        EXPECT_FALSE(Obj(p)->ActiveSelf());
        EXPECT_EQ(p->GetTransform()->Parent(), parent);
        ExpectNear(p->GetTransform()->LocalPosition(), {1, 2, 0});
        ExpectNear(p->GetTransform()->Position(), {101, 2, 0});
    }
    EXPECT_TRUE(Obj(tmpl)->ActiveSelf());

    // Without a parent the template's own parent is used.
    Pool<Pooled> own(tmpl, 1);
    EXPECT_EQ(At(own, 0)->GetTransform()->Parent(), holder);
}

TEST_F(PoolFixture, IgnorePositionKeepsTheTemplatesWorldPlacement) {
    Pool<Pooled> pool(tmpl, 1, parent, true);
    Transform* t = At(pool, 0)->GetTransform();
    EXPECT_EQ(t->Parent(), parent);
    ExpectNear(t->Position(), {11, 2, 0});
    EXPECT_LT(engine::Quaternion::Angle(t->Rotation(), tmpl->GetTransform()->Rotation()), 0.01f);
}

TEST_F(PoolFixture, HandsOutFreeElementsInArrayOrder) {
    Pool<Pooled> pool(tmpl, 3, parent);
    std::vector<Pooled*> got;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pool.HasFreeElement());
        Pooled* p = pool.GetFreeElement();
        ASSERT_NE(p, nullptr);
        // Handing out does not activate.
        EXPECT_FALSE(Obj(p)->ActiveSelf());
        Obj(p)->SetActive(true);
        got.push_back(p);
    }
    EXPECT_EQ(got, (std::vector<Pooled*>{At(pool, 0), At(pool, 1), At(pool, 2)}));
    EXPECT_FALSE(pool.HasFreeElement());
    EXPECT_EQ(pool.GetFreeElement(), nullptr);
    EXPECT_EQ(pool.GetUsedElements().size(), 3u);

    Obj(At(pool, 1))->SetActive(false);
    EXPECT_EQ(pool.GetFreeElement(), At(pool, 1));
    EXPECT_EQ(pool.GetUsedElements(), (std::vector<Pooled*>{At(pool, 0), At(pool, 2)}));

    pool.ResetPool();
    EXPECT_TRUE(pool.GetUsedElements().empty());
    EXPECT_EQ(pool.GetFreeElement(), At(pool, 0));
}

TEST_F(PoolFixture, HierarchyQueriesAndOwnFlagQueriesDifferUnderAnInactiveParent) {
    Pool<Pooled> pool(tmpl, 2, parent);
    Obj(At(pool, 0))->SetActive(true);
    parent->GetGameObject()->SetActive(false);

    // Element 0 has its own flag set but its parent is off.
    EXPECT_EQ(pool.GetFreeElement(), At(pool, 0));
    EXPECT_EQ(pool.GetFreeElementActiveSelf(), At(pool, 1));
    EXPECT_TRUE(pool.GetUsedElements().empty());
    EXPECT_EQ(pool.GetUsedElementsActiveSelf(), (std::vector<Pooled*>{At(pool, 0)}));

    // ResetPool only touches elements active in the hierarchy: the own flag survives.
    pool.ResetPool();
    EXPECT_TRUE(Obj(At(pool, 0))->ActiveSelf());
    pool.ResetPoolActiveSelf();
    EXPECT_FALSE(Obj(At(pool, 0))->ActiveSelf());
}

TEST_F(PoolFixture, SizeZeroOrLessLogsAndMakesNothing) {
    const std::size_t before = eng.ObjectCount();
    for (int size : {0, -2}) {
        log.Clear();
        Pool<Pooled> pool(tmpl, size, parent);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Pool - Init(). Trying to create a pool of 0 elems."));
        EXPECT_TRUE(pool.Elements().empty());
        EXPECT_EQ(pool.GetFreeElement(), nullptr);
        EXPECT_FALSE(pool.HasFreeElement());
    }
    EXPECT_EQ(eng.ObjectCount(), before);
}

TEST_F(PoolFixture, ExpensiveResizeShrinksByDestroyingTheTailAndGrowsWithNewCopies) {
    Pool<Pooled> pool(tmpl, 5, parent);
    std::vector<engine::Ref<Pooled>> old = pool.Elements();
    for (auto& r : old) r->GetGameObject()->SetActive(true);

    pool.ExpensiveResize(tmpl, 3, parent);
    EXPECT_EQ(pool.Size(), 3);
    ASSERT_EQ(pool.Elements().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(At(pool, i), old[i].Get());
        EXPECT_FALSE(Obj(At(pool, i))->ActiveSelf());
    }
    EXPECT_FALSE(old[3]);
    EXPECT_FALSE(old[4]);

    pool.ExpensiveResize(tmpl, 4, parent);
    EXPECT_EQ(pool.Size(), 4);
    ASSERT_EQ(pool.Elements().size(), 4u);
    EXPECT_EQ(At(pool, 0), old[0].Get());
    ASSERT_NE(At(pool, 3), nullptr);
    EXPECT_FALSE(Obj(At(pool, 3))->ActiveSelf());
    EXPECT_EQ(At(pool, 3)->GetTransform()->Parent(), parent);

    // Same size: nothing is touched, not even the activation.
    Obj(At(pool, 0))->SetActive(true);
    pool.ExpensiveResize(tmpl, 4, parent);
    EXPECT_TRUE(Obj(At(pool, 0))->ActiveSelf());
}

TEST_F(PoolFixture, ClearDestroysEveryElementAtOnce) {
    Pool<Pooled> pool(tmpl, 3, parent);
    std::vector<engine::Ref<Pooled>> old = pool.Elements();
    pool.Clear();
    for (auto& r : old) EXPECT_FALSE(r);
    EXPECT_EQ(pool.GetFreeElement(), nullptr);
    EXPECT_TRUE(tmpl->IsAlive());
}

TEST_F(PoolFixture, DestroyedElementIsNeitherFreeNorUsed) {
    Pool<Pooled> pool(tmpl, 2, parent);
    eng.DestroyImmediate(Obj(At(pool, 0)));
    EXPECT_EQ(pool.Elements()[0].Get(), nullptr);
    EXPECT_EQ(pool.GetFreeElement(), At(pool, 1));
    pool.ResetPool();
    pool.Clear();
}

TEST_F(PoolFixture, ObjectNotBuiltFromATemplateCannotBePooled) {
    Pooled* plain = eng.CreateGameObject("Plain")->AddComponent<Pooled>();
    Pool<Pooled> pool(plain, 2, parent);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Pool - Init(). Can't make a copy of the template."));
    EXPECT_EQ(pool.GetFreeElement(), nullptr);
    EXPECT_TRUE(pool.GetUsedElements().empty());
    ElasticPool<Pooled> elastic(plain, 1, 1, parent);
    EXPECT_EQ(elastic.GetFreeElement(), nullptr);
}

TEST_F(PoolFixture, GameobjectPoolTakesWorldPlacementAsLocal) {
    GameobjectPool pool(Obj(tmpl), 2, parent);
    EXPECT_EQ(pool.Size(), 2);
    GameObject* a = pool.GetFreeElement();
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform()->Parent(), parent);
    ExpectNear(a->GetTransform()->LocalPosition(), {11, 2, 0});
    a->SetActive(true);
    GameObject* b = pool.GetFreeElement();
    EXPECT_NE(b, a);
    b->SetActive(true);
    EXPECT_EQ(pool.GetFreeElement(), nullptr);
    EXPECT_EQ(pool.GetUsedElements(), (std::vector<GameObject*>{a, b}));

    GameobjectPool empty(Obj(tmpl), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Pool - Init(). Trying to create a pool of 0 elems."));
    EXPECT_EQ(empty.GetFreeElement(), nullptr);
}

// Exposes the protected element list.
class OpenOrtolanPool : public ortolan::Pool {
public:
    using ortolan::Pool::Elements;
    using ortolan::Pool::Pool;
};

TEST_F(PoolFixture, OrtolanPoolCyclesWhateverTheActiveState) {
    OpenOrtolanPool pool(Obj(tmpl), 3, parent, false);
    ASSERT_EQ(pool.Size(), 3);
    // The template itself is element 0; every element is active and under the parent.
    EXPECT_EQ(pool.Elements()[0].Get(), Obj(tmpl));
    for (auto& r : pool.Elements()) {
        EXPECT_TRUE(r->ActiveSelf());
        EXPECT_EQ(r->GetTransform()->Parent(), parent);
        ExpectNear(r->GetTransform()->Position(), {11, 2, 0});
    }
    std::vector<GameObject*> got;
    for (int i = 0; i < 4; ++i) got.push_back(pool.GetNextElement());
    EXPECT_EQ(got, (std::vector<GameObject*>{pool.Elements()[0].Get(), pool.Elements()[1].Get(),
                                             pool.Elements()[2].Get(), pool.Elements()[0].Get()}));
    EXPECT_EQ(pool.NextElementID(), 1);

    // Added objects join the round robin.
    GameObject* extra = eng.CreateGameObject("Extra");
    pool.AddToPool({extra}, false);
    EXPECT_EQ(pool.Size(), 4);
    pool.SetNextElementID(3);
    EXPECT_EQ(pool.GetNextElement(), extra);
    EXPECT_EQ(pool.NextElementID(), 0);

    GameObject* first = eng.CreateGameObject("First");
    pool.AddToPool({first}, true);
    EXPECT_EQ(pool.Elements()[0].Get(), first);
    EXPECT_EQ(pool.GetNextElement(), first);
}

TEST_F(PoolFixture, OrtolanPoolSetActiveFlagAndSizeZero) {
    OpenOrtolanPool pool(Obj(tmpl), 2, false, false);
    for (auto& r : pool.Elements()) {
        EXPECT_FALSE(r->ActiveSelf());
        EXPECT_EQ(r->GetTransform()->Parent(), holder);
    }
    OpenOrtolanPool empty(Obj(tmpl), 0, false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Pool - Init(). Trying to create a pool of 0 elems."));
    EXPECT_EQ(empty.GetNextElement(), nullptr);
    empty.AddToPool({eng.CreateGameObject("Ignored")}, false);
    EXPECT_EQ(empty.Size(), 0);
}

}  // namespace
struct Other : engine::Component {};

// A copy's component is the one standing where the template's stands among those of its type.
TEST(PoolCopy, CorrespondingComponentCountsOnlyItsType) {
    engine::Engine eng;
    eng.Templates().Register("Test/Mixed", [](GameObject& root) {
        root.AddComponent<Pooled>();
        root.AddComponent<Other>();
        root.AddComponent<Pooled>();
        root.AddComponent<Pooled>();
    });
    GameObject* original = eng.Instantiate("Test/Mixed");
    GameObject* copy = eng.Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    const std::vector<Pooled*> from = original->GetComponents<Pooled>();
    const std::vector<Pooled*> to = copy->GetComponents<Pooled>();
    ASSERT_EQ(from.size(), 3u);
    ASSERT_EQ(to.size(), 3u);
    for (std::size_t i = 0; i < from.size(); ++i) EXPECT_EQ(pooling::CorrespondingComponent(*from[i], *copy), to[i]) << i;
    EXPECT_EQ(pooling::CorrespondingComponent(*original->GetComponent<Other>(), *copy), copy->GetComponent<Other>());
    // A copy with fewer of them gives its first; one with none gives nothing.
    GameObject* fewer = eng.CreateGameObject("Fewer");
    fewer->AddComponent<Other>();
    Pooled* only = fewer->AddComponent<Pooled>();
    EXPECT_EQ(pooling::CorrespondingComponent(*from[2], *fewer), only);
    EXPECT_EQ(pooling::CorrespondingComponent(*from[0], *eng.CreateGameObject("None")), nullptr);
}

}  // namespace calyx
