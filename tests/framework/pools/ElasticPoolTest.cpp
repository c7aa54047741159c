#include "framework/calyx/pools/ElasticPool.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace calyx {
namespace {

using engine::GameObject;
using engine::Transform;

struct Pooled : engine::Component {};
struct Host : engine::Component {};

class ElasticPoolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng.Templates().Register("Test/Pooled", [](GameObject& root) { root.AddComponent<Pooled>(); });
        tmpl = eng.Instantiate("Test/Pooled")->GetComponent<Pooled>();
        parent = eng.CreateGameObject("PoolParent")->GetTransform();
        host = parent->GetGameObject()->AddComponent<Host>();
    }

    static std::vector<int> Indices(const ElasticPool<Pooled>& pool, const std::vector<Pooled*>& got) {
        std::vector<int> out;
        for (Pooled* p : got) {
            int idx = -1;
            for (std::size_t i = 0; i < pool.Pool().size(); ++i)
                if (pool.Pool()[i].Get() == p) idx = static_cast<int>(i);
            out.push_back(idx);
        }
        return out;
    }

    engine::LogCapture log;
    engine::Engine eng;
    Pooled* tmpl = nullptr;
    Transform* parent = nullptr;
    Host* host = nullptr;
};

TEST_F(ElasticPoolFixture, RoundRobinStartsAfterLastIdAndSkipsIt) {
    ElasticPool<Pooled> pool(tmpl, 3, 0, parent);
    EXPECT_TRUE(pool.IsInitialized());
    EXPECT_EQ(pool.LastID(), 0);
    std::vector<Pooled*> got;
    for (int i = 0; i < 5; ++i) got.push_back(pool.GetFreeElement());
    EXPECT_EQ(Indices(pool, got), (std::vector<int>{1, 2, 0, 1, 2}));
    EXPECT_EQ(pool.Pool().size(), 3u);

    // After a reset the search starts after index 0 again.
    pool.Pool()[1]->GetGameObject()->SetActive(true);
    pool.ResetPool();
    EXPECT_FALSE(pool.Pool()[1]->GetGameObject()->ActiveSelf());
    EXPECT_EQ(pool.LastID(), 0);
    EXPECT_EQ(pool.GetFreeElement(), pool.Pool()[1].Get());
}

TEST_F(ElasticPoolFixture, GrowsByResizeSizeWhenDryAndReturnsTheFirstNewElement) {
    std::vector<Pooled*> created;
    ElasticPool<Pooled> pool(tmpl, 2, 2, parent, false, [&](Pooled* p) {
        EXPECT_FALSE(p->GetGameObject()->ActiveSelf());
        created.push_back(p);
    });
    ASSERT_EQ(created.size(), 2u);
    for (auto& r : pool.Pool()) r->GetGameObject()->SetActive(true);
    EXPECT_FALSE(pool.HasFreeElement());

    Pooled* p = pool.GetFreeElement();
    ASSERT_EQ(pool.Pool().size(), 4u);
    EXPECT_EQ(p, pool.Pool()[2].Get());
    EXPECT_EQ(pool.LastID(), 2);
    EXPECT_EQ(created.size(), 4u);
    EXPECT_EQ(p->GetTransform()->Parent(), parent);
    EXPECT_EQ(pool.GetUsedElements().size(), 2u);
}

TEST_F(ElasticPoolFixture, WithoutGrowthASingleElementIsNeverHandedOut) {
    ElasticPool<Pooled> fixed(tmpl, 1, 0, parent);
    EXPECT_TRUE(fixed.HasFreeElement());
    EXPECT_EQ(fixed.GetFreeElement(), nullptr);

    // With growth of one it grows until something past LastID exists.
    ElasticPool<Pooled> growing(tmpl, 1, 1, parent);
    Pooled* p = growing.GetFreeElement();
    EXPECT_EQ(growing.Pool().size(), 2u);
    EXPECT_EQ(p, growing.Pool()[1].Get());

    ElasticPool<Pooled> fromEmpty(tmpl, 0, 1, parent);
    Pooled* q = fromEmpty.GetFreeElement();
    ASSERT_EQ(fromEmpty.Pool().size(), 2u);
    EXPECT_EQ(q, fromEmpty.Pool()[1].Get());
}

TEST_F(ElasticPoolFixture, OwnFlagDecidesFreeUnderAnInactiveParent) {
    ElasticPool<Pooled> pool(tmpl, 3, 0, parent);
    pool.Pool()[1]->GetGameObject()->SetActive(true);
    parent->GetGameObject()->SetActive(false);
    // Element 1 is inactive in the hierarchy but its own flag is set: not free.
    EXPECT_EQ(pool.GetFreeElement(), pool.Pool()[2].Get());
    EXPECT_TRUE(pool.GetUsedElements().empty());
}

TEST_F(ElasticPoolFixture, OverTimeCreatesOneChunkPerFrameThenReportsInitialised) {
    std::optional<ElasticPool<Pooled>> pool;
    pool.emplace(tmpl, 10, 10, true, 4, host, parent);
    std::vector<std::size_t> sizes{pool->Pool().size()};
    std::vector<bool> ready{pool->IsInitialized()};
    for (int frame = 0; frame < 4; ++frame) {
        eng.Step();
        sizes.push_back(pool->Pool().size());
        ready.push_back(pool->IsInitialized());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{4, 8, 10, 10, 10}));
    EXPECT_EQ(ready, (std::vector<bool>{false, false, false, true, true}));
    for (auto& r : pool->Pool()) EXPECT_FALSE(r->GetGameObject()->ActiveSelf());
}

TEST_F(ElasticPoolFixture, OverTimeStopsWhenThePoolGoesAway) {
    {
        ElasticPool<Pooled> pool(tmpl, 8, 0, true, 2, host, parent);
        EXPECT_EQ(pool.Pool().size(), 2u);
    }
    // The routine must not touch the dead pool.
    eng.Run(5);
    EXPECT_EQ(eng.Routines().RunningCount(), 0u);
}

TEST_F(ElasticPoolFixture, OverTimeFallsBackWhenTheHostCannotRunRoutines) {
    host->GetGameObject()->SetActive(false);
    ElasticPool<Pooled> pool(tmpl, 5, 0, true, 2, host, parent);
    EXPECT_EQ(pool.Pool().size(), 5u);
    EXPECT_TRUE(pool.IsInitialized());

    // A chunk size of zero does not spin forever.
    host->GetGameObject()->SetActive(true);
    ElasticPool<Pooled> zeroChunk(tmpl, 3, 0, true, 0, host, parent);
    EXPECT_EQ(zeroChunk.Pool().size(), 3u);
    eng.Step();
    EXPECT_TRUE(zeroChunk.IsInitialized());
}

TEST_F(ElasticPoolFixture, ClearDestroysEverything) {
    ElasticPool<Pooled> pool(tmpl, 3, 3, parent);
    std::vector<engine::Ref<Pooled>> old = pool.Pool();
    pool.Clear();
    for (auto& r : old) EXPECT_FALSE(r);
    EXPECT_TRUE(pool.Pool().empty());
}

// A template whose hooks leave a trace and draw from the engine's Random, like the enemies'
// particle systems drawing their seeds.
struct Traced : engine::Component {
    static inline std::vector<std::string>* trace = nullptr;
    std::string tag;
    void Note(const char* what) {
        if (trace) trace->push_back(tag + ":" + what + ":" + std::to_string(GetEngine().Random().Range(0, 1000)));
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
};

// What a pool leaves behind as it grows: the hooks in order with their draws, the next draw,
// where each element sits (parent, child index, world position) and what it holds.
std::vector<std::string> GrowAndTrace(bool bDormant, bool bIgnorePosition) {
    std::vector<std::string> trace;
    Traced::trace = &trace;
    engine::Engine eng;
    eng.Random().Seed(7);
    eng.Templates().Register("Test/Traced", [](GameObject& root) {
        root.AddComponent<Traced>()->tag = "root";
        root.GetEngine().CreateGameObject("Child", root.GetTransform())->AddComponent<Traced>()->tag = "child";
    });
    GameObject* oHolder = eng.CreateGameObject("Holder");
    oHolder->SetActive(false);
    oHolder->GetTransform()->SetLocalPosition({5, 5, 0});
    GameObject* oMoldObject = eng.Instantiate("Test/Traced", oHolder->GetTransform());
    oMoldObject->GetTransform()->SetLocalPosition({1, 2, 0});
    Traced* oMold = oMoldObject->GetComponent<Traced>();
    Transform* tParent = eng.CreateGameObject("Parent")->GetTransform();
    tParent->SetLocalPosition({-3, 4, 0});
    trace.clear();

    ElasticPool<Traced> pool(oMold, 2, 2, tParent, bIgnorePosition);
    if (bDormant) {
        pool.ReserveDormant(5, oHolder->GetTransform());
        EXPECT_EQ(pool.DormantCount(), 5u);
    }
    trace.push_back("built");
    for (int i = 0; i < 4; ++i) {
        // Something else is made between growths, in the parent too.
        eng.CreateGameObject("Other", tParent);
        for (auto& r : pool.Pool()) r->GetGameObject()->SetActive(true);
        Traced* p = pool.GetFreeElement();
        trace.push_back("got " + std::to_string(p == pool.Pool().back().Get()));
    }
    if (bDormant) {
        EXPECT_EQ(pool.DormantCount(), 0u) << "five dormant copies, six wanted: the last one is fresh";
    }
    trace.push_back("next:" + std::to_string(eng.Random().Range(0, 1000)));
    for (int i = 0; i < tParent->ChildCount(); ++i) {
        Transform* t = tParent->GetChild(i);
        const engine::Vector3 w = t->Position();
        trace.push_back(t->GetGameObject()->Name() + "@" + std::to_string(w.x) + "," + std::to_string(w.y) + " children " +
                        std::to_string(t->ChildCount()));
    }
    Traced::trace = nullptr;
    return trace;
}

TEST(ElasticPoolDormant, GrowingWakesCopiesWithTheHooksDrawsAndPlacesOfFreshOnes) {
    for (bool bIgnorePosition : {false, true}) {
        SCOPED_TRACE(bIgnorePosition ? "world placement" : "local placement");
        const std::vector<std::string> fresh = GrowAndTrace(false, bIgnorePosition);
        const std::vector<std::string> woken = GrowAndTrace(true, bIgnorePosition);
        // Equal traces also mean the reserve itself ran no hook and drew nothing.
        EXPECT_EQ(woken, fresh);
        EXPECT_GT(fresh.size(), 30u);
    }
}

TEST(ElasticPoolDormant, NeedsAnInactiveHolderAndClearTakesTheDormantCopies) {
    engine::LogCapture log;
    engine::Engine eng;
    eng.Templates().Register("Test/Pooled", [](GameObject& root) { root.AddComponent<Pooled>(); });
    Pooled* oMold = eng.Instantiate("Test/Pooled")->GetComponent<Pooled>();
    Transform* tActive = eng.CreateGameObject("Active")->GetTransform();
    ElasticPool<Pooled> pool(oMold, 1, 1, tActive);
    pool.ReserveDormant(2, tActive);
    EXPECT_EQ(pool.DormantCount(), 0u);
    EXPECT_TRUE(log.Contains("InstantiateDormant"));

    GameObject* oHolder = eng.CreateGameObject("Holder");
    oHolder->SetActive(false);
    pool.ReserveDormant(2, oHolder->GetTransform());
    ASSERT_EQ(oHolder->GetTransform()->ChildCount(), 2);
    engine::Ref<GameObject> kDormant(oHolder->GetTransform()->GetChild(0)->GetGameObject());
    pool.Clear();
    EXPECT_FALSE(kDormant);
    EXPECT_EQ(pool.DormantCount(), 0u);
}

}  // namespace
}  // namespace calyx
