#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/Recorder.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Only;
using enginetest::Recorder;

namespace {

struct Lifecycle : ::testing::Test {
    Journal journal;  // outlives the engine, whose shutdown still records
    Engine engine;
    Recorder* Add(GameObject* go, const std::string& name) { return go->AddComponent<Recorder>(journal, name); }
};

}  // namespace

TEST_F(Lifecycle, HooksRunInContractOrderAcrossFrames) {
    GameObject* go = engine.CreateGameObject("A");
    Add(go, "a");
    EXPECT_EQ(journal, (Journal{"a.Create", "a.Enable"}));
    journal.clear();
    engine.Step();
    EXPECT_EQ(journal, (Journal{"a.FirstFrame", "a.Frame", "a.LateFrame"}));
    journal.clear();
    engine.Step();
    EXPECT_EQ(journal, (Journal{"a.Frame", "a.LateFrame"}));
    journal.clear();
    engine.DestroyImmediate(go);
    EXPECT_EQ(journal, (Journal{"a.Disable", "a.Destroy"}));
}

TEST_F(Lifecycle, InactiveParentDelaysCreationUntilTheHierarchyIsActive) {
    GameObject* parent = engine.CreateGameObject("P");
    parent->SetActive(false);
    GameObject* child = engine.CreateGameObject("C", parent->GetTransform());
    Add(parent, "p");
    Add(child, "c");
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(journal.empty());
    engine.Step();
    EXPECT_TRUE(journal.empty());

    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"p.Create", "p.Enable", "c.Create", "c.Enable"}));
    journal.clear();

    parent->SetActive(false);  // the child's own flag stays set
    EXPECT_EQ(journal, (Journal{"p.Disable", "c.Disable"}));
    EXPECT_TRUE(child->ActiveSelf());
    journal.clear();
    parent->SetActive(true);  // created once only
    EXPECT_EQ(journal, (Journal{"p.Enable", "c.Enable"}));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNeverEnabledOrStepped) {
    GameObject* go = engine.CreateGameObject("A");
    go->SetActive(false);
    Recorder* r = Add(go, "a");
    r->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(journal, (Journal{"a.Create"}));
    EXPECT_FALSE(r->IsActiveAndEnabled());
    engine.Run(2);
    EXPECT_EQ(journal, (Journal{"a.Create"}));
    r->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(journal, (Journal{"a.Create", "a.Enable", "a.FirstFrame", "a.Frame", "a.LateFrame"}));
}

TEST_F(Lifecycle, FrameOrderFollowsEnableOrder) {
    GameObject* go = engine.CreateGameObject("A");
    Recorder* a = Add(go, "a");
    Add(go, "b");
    Add(engine.CreateGameObject("C"), "c");
    engine.Step();
    a->SetEnabled(false);
    a->SetEnabled(true);  // re-enabled: now last
    journal.clear();
    engine.Step();
    EXPECT_EQ(Only(journal, ".Frame"), (Journal{"b.Frame", "c.Frame", "a.Frame"}));
    EXPECT_EQ(Only(journal, ".LateFrame"), (Journal{"b.LateFrame", "c.LateFrame", "a.LateFrame"}));
}

TEST_F(Lifecycle, ComponentAddedDuringFrameStartsNextFrame) {
    GameObject* go = engine.CreateGameObject("A");
    Recorder* a = Add(go, "a");
    bool added = false;
    a->onFrame = [&] {
        if (!added) {
            added = true;
            Add(go, "late");
        }
    };
    journal.clear();
    engine.Step();
    EXPECT_EQ(journal, (Journal{"a.FirstFrame", "a.Frame", "late.Create", "late.Enable", "a.LateFrame"}));
    journal.clear();
    engine.Step();
    EXPECT_EQ(journal, (Journal{"late.FirstFrame", "a.Frame", "late.Frame", "a.LateFrame", "late.LateFrame"}));
}

TEST_F(Lifecycle, SceneLoadCreatesEverythingBeforeAnyFirstFrameAndAfterTheBuilderWired) {
    struct Wired : Component {
        int value = 0;
        int seenAtCreate = -1;
        void OnCreate() override { seenAtCreate = value; }
    };
    Wired* wired = nullptr;
    engine.Scenes().Register("Level", [&](Scene&) {
        GameObject* a = engine.CreateGameObject("A");
        Add(a, "a");
        GameObject* b = engine.CreateGameObject("B", a->GetTransform());
        Add(b, "b");
        wired = b->AddComponent<Wired>();
        wired->value = 7;  // set after AddComponent, still seen by OnCreate
        Add(engine.CreateGameObject("C"), "c");
    });
    engine.Scenes().Load("Level");
    EXPECT_EQ(wired->seenAtCreate, 7);
    engine.Step();
    Journal expected{"a.Create", "a.Enable", "b.Create", "b.Enable", "c.Create", "c.Enable",
                     "a.FirstFrame", "b.FirstFrame", "c.FirstFrame"};
    Journal head(journal.begin(), journal.begin() + static_cast<long>(expected.size()));
    EXPECT_EQ(head, expected);
}

TEST_F(Lifecycle, DeferredDestroyRunsAtEndOfFrameAndRefsReadNullAfter) {
    GameObject* go = engine.CreateGameObject("A");
    GameObject* child = engine.CreateGameObject("Child", go->GetTransform());
    Recorder* r = Add(go, "a");
    Add(child, "child");
    Ref<GameObject> refGo(go);
    Ref<Recorder> refComp(r);
    Ref<Transform> refChildTransform(child->GetTransform());
    r->onFrame = [&] { engine.Destroy(go); };
    journal.clear();
    engine.Step();
    EXPECT_EQ(journal, (Journal{"a.FirstFrame", "child.FirstFrame", "a.Frame", "child.Frame", "a.LateFrame",
                                "child.LateFrame", "a.Disable", "child.Disable", "a.Destroy", "child.Destroy"}));
    EXPECT_FALSE(refGo);
    EXPECT_FALSE(refComp);
    EXPECT_EQ(refChildTransform.Get(), nullptr);
    EXPECT_TRUE(refGo == nullptr);
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(Lifecycle, DestroyImmediateInsideOwnFrameIsSafe) {
    GameObject* go = engine.CreateGameObject("A");
    Recorder* r = Add(go, "a");
    Add(engine.CreateGameObject("B"), "b");
    r->onFrame = [&] { engine.DestroyImmediate(r->GetGameObject()); };
    Ref<Recorder> ref(r);
    engine.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Only(journal, ".Frame"), (Journal{"a.Frame", "b.Frame"}));
    EXPECT_EQ(Only(journal, ".LateFrame"), (Journal{"b.LateFrame"}));
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    GameObject* go = engine.CreateGameObject("A");
    Recorder* a = Add(go, "a");
    Add(go, "b");
    engine.Destroy(a);
    EXPECT_EQ(go->GetComponent<Recorder>(), a);  // still there until the frame ends
    engine.Step();
    EXPECT_EQ(go->GetComponent<Recorder>()->Label(), "b");
    EXPECT_EQ(go->ComponentCount(), 1u);
    EXPECT_TRUE(go->IsAlive());
    EXPECT_EQ(Only(journal, ".Destroy"), (Journal{"a.Destroy"}));
}

TEST_F(Lifecycle, NeverCreatedComponentGetsNoDestroyHook) {
    GameObject* go = engine.CreateGameObject("A");
    go->SetActive(false);
    Add(go, "a");
    engine.DestroyImmediate(go);
    EXPECT_TRUE(journal.empty());
}

TEST(EngineLifetime, DestructorDisablesAndDestroysEverything) {
    Journal journal;
    {
        Engine engine;
        GameObject* go = engine.CreateGameObject("A");
        go->AddComponent<Recorder>(journal, "a");
        engine.Scenes().DontDestroyOnLoad(engine.CreateGameObject("Kept"));
        engine.Scenes().FindByName("Kept")->AddComponent<Recorder>(journal, "kept");
        engine.Step();
        journal.clear();
    }
    EXPECT_EQ(journal, (Journal{"a.Disable", "a.Destroy", "kept.Disable", "kept.Destroy"}));
}

TEST(EngineLifetime, TwoEnginesAtOnceKeepSeparateState) {
    Engine one, two;
    one.CreateGameObject("x");
    one.Run(3);
    two.Step();
    EXPECT_EQ(one.FrameCount(), 3);
    EXPECT_EQ(two.FrameCount(), 1);
    EXPECT_EQ(one.ObjectCount(), 1u);
    EXPECT_EQ(two.ObjectCount(), 0u);
    EXPECT_EQ(two.Scenes().FindByName("x"), nullptr);
}

TEST(Activation, QueriesSeparateOwnFlagFromHierarchy) {
    Journal journal;  // outlives the engine, whose shutdown still records
    Engine engine;
    GameObject* root = engine.CreateGameObject("Root");
    GameObject* mid = engine.CreateGameObject("Mid", root->GetTransform());
    GameObject* leaf = engine.CreateGameObject("Leaf", mid->GetTransform());
    Recorder* r = leaf->AddComponent<Recorder>(journal, "leaf");
    mid->SetActive(false);
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_FALSE(mid->ActiveSelf());
    EXPECT_TRUE(leaf->ActiveSelf());
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    EXPECT_FALSE(r->IsActiveAndEnabled());
    EXPECT_TRUE(r->IsEnabled());

    // Moving the leaf out from under the inactive parent re-enables it.
    leaf->GetTransform()->SetParent(root->GetTransform());
    EXPECT_TRUE(leaf->ActiveInHierarchy());
    EXPECT_EQ(journal, (Journal{"leaf.Create", "leaf.Enable", "leaf.Disable", "leaf.Enable"}));

    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    leaf->GetTransform()->SetParent(mid->GetTransform());
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 1u);
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(true), r);
}

TEST(Activation, LayerOutsideRangeIsRefusedAndLogged) {
    Engine engine;
    LogCapture log;
    GameObject* go = engine.CreateGameObject("A");
    go->SetLayer(5);
    go->SetLayer(32);
    EXPECT_EQ(go->Layer(), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GameObject - SetLayer()."));
}

// The activation each object keeps between changes must read as the walk up its parents
// would, whatever was changed: flags, parents, destroys, copies built in between, dormant
// copies and their awakening.
TEST(Activation, KeptValueMatchesTheWalkUpTheParentsThroughRandomChanges) {
    Engine engine;
    LogCapture log;  // parents inside their children are refused, with a line
    engine.Templates().Register("Pair", [&engine](GameObject& root) {
        GameObject* inner = engine.CreateGameObject("Inner", root.GetTransform());
        inner->SetActive(false);
        engine.CreateGameObject("Leaf", inner->GetTransform());
    });
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 12; ++i) objects.emplace_back(engine.CreateGameObject("o" + std::to_string(i)));
    // Out of the list the changes pick from: the original of the dormant copies and their holder.
    GameObject* original = engine.Instantiate("Pair");
    GameObject* holder = engine.CreateGameObject("Holder");
    holder->SetActive(false);
    auto walked = [](const GameObject& go) {
        for (const Transform* t = go.GetTransform(); t; t = t->Parent())
            if (!t->GetGameObject()->ActiveSelf()) return false;
        return true;
    };
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    for (int step = 0; step < 400; ++step) {
        GameObject* a = objects[next(static_cast<std::uint32_t>(objects.size()))].Get();
        GameObject* b = objects[next(static_cast<std::uint32_t>(objects.size()))].Get();
        if (!a) continue;
        switch (next(7)) {
            case 0: case 1: a->SetActive(!a->ActiveSelf()); break;
            case 2: a->GetTransform()->SetParent(b ? b->GetTransform() : nullptr); break;
            case 3: a->GetTransform()->SetParent(nullptr); break;
            case 4:
                if (GameObject* copy = engine.Instantiate("Pair", a->GetTransform())) {
                    objects.emplace_back(copy);
                    objects.emplace_back(copy->GetTransform()->GetChild(0)->GetGameObject());
                }
                break;
            case 5:
                if (next(4) == 0) engine.DestroyImmediate(a);
                break;
            case 6:
                if (GameObject* copy = engine.InstantiateDormant(*original, holder->GetTransform())) {
                    objects.emplace_back(copy);
                    objects.emplace_back(copy->GetTransform()->GetChild(0)->GetGameObject());
                    // The original's own flag may change before the copy wakes: the copy takes it then.
                    if (next(2) == 0) original->SetActive(!original->ActiveSelf());
                    if (next(2) == 0) engine.Awaken(*copy, *original, b ? b->GetTransform() : nullptr);
                }
                break;
        }
        for (const auto& r : objects) {
            GameObject* go = r.Get();
            if (!go) continue;
            ASSERT_EQ(go->ActiveInHierarchy(), walked(*go)) << go->Name() << " at step " << step;
        }
    }
}

// Hooks run while a build ends may start another build that changes objects the first one
// has already brought in line: those changes still reach their components.
TEST(Activation, ABuildStartedByAHookReachesObjectsTheOuterBuildHadDone) {
    Journal journal;
    Engine engine;
    GameObject* sleeper = nullptr;
    engine.Templates().Register("Waker", [&sleeper](GameObject& root) {
        root.SetName("Waker");
        sleeper->SetActive(true);
    });
    engine.Templates().Register("Outer", [&](GameObject& root) {
        sleeper = engine.CreateGameObject("Sleeper", root.GetTransform());
        sleeper->SetActive(false);
        sleeper->AddComponent<Recorder>(journal, "sleeper");
        GameObject* trigger = engine.CreateGameObject("Trigger", root.GetTransform());
        Recorder* r = trigger->AddComponent<Recorder>(journal, "trigger");
        r->onEnable = [&engine, &root] { engine.Instantiate("Waker", root.GetTransform()); };
        root.AddComponent<Recorder>(journal, "root");
    });
    ASSERT_NE(engine.Instantiate("Outer"), nullptr);
    EXPECT_EQ(journal, (Journal{"root.Create", "root.Enable", "trigger.Create", "trigger.Enable", "sleeper.Create",
                                "sleeper.Enable"}));
}

namespace {
class Shape : public Component {};
class Round : public Shape {};
class Mark final : public Component {};
}  // namespace

// A final type is found by its exact type, a base through its derived types, on one object.
TEST_F(Lifecycle, ComponentsAreFoundByFinalAndBaseTypes) {
    GameObject* go = engine.CreateGameObject("Mixed");
    Round* round = go->AddComponent<Round>();
    Mark* first = go->AddComponent<Mark>();
    Shape* shape = go->AddComponent<Shape>();
    Mark* second = go->AddComponent<Mark>();
    EXPECT_EQ(go->GetComponent<Mark>(), first);
    EXPECT_EQ(go->GetComponents<Mark>(), (std::vector<Mark*>{first, second}));
    EXPECT_EQ(go->GetComponent<Shape>(), round);
    EXPECT_EQ(go->GetComponents<Shape>(), (std::vector<Shape*>{round, shape}));
    EXPECT_EQ(go->GetComponent<Round>(), round);
    EXPECT_EQ(engine.CreateGameObject("Empty")->GetComponent<Mark>(), nullptr);
}

namespace {
// Components of every size the recycled blocks meet: the smallest, one past the largest
// kept block, and one that needs a wider alignment than the blocks give.
template <std::size_t N>
class Filled : public Component {
public:
    explicit Filled(unsigned char fill) { std::fill(std::begin(bytes), std::end(bytes), fill); }
    bool Holds(unsigned char fill) const {
        return std::all_of(std::begin(bytes), std::end(bytes), [&](unsigned char b) { return b == fill; });
    }
    unsigned char bytes[N];
};
class alignas(64) Wide : public Component {
public:
    double lanes[8] = {};
};
}  // namespace

// Objects and components built, destroyed and built again keep their own memory: nothing
// overlaps, a wide type keeps its alignment, and an object with more components than its
// first room keeps them all in order.
TEST_F(Lifecycle, ObjectsAndComponentsOfEverySizeKeepTheirOwnMemory) {
    for (int round = 0; round < 3; ++round) {
        std::vector<GameObject*> objects;
        std::vector<Component*> added;
        for (int i = 0; i < 20; ++i) {
            GameObject* go = engine.CreateGameObject("Sized");
            objects.push_back(go);
            const auto fill = static_cast<unsigned char>(i + round);
            for (int k = 0; k < 5; ++k) {
                added.push_back(go->AddComponent<Filled<8>>(fill));
                added.push_back(go->AddComponent<Filled<3000>>(fill));
            }
            auto* wide = go->AddComponent<Wide>();
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % alignof(Wide), 0u);
            added.push_back(wide);
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            GameObject* go = objects[i];
            const auto fill = static_cast<unsigned char>(i + static_cast<std::size_t>(round));
            ASSERT_EQ(go->ComponentCount(), 11u);
            for (std::size_t c = 0; c < go->ComponentCount(); ++c)
                EXPECT_EQ(go->GetComponentAt(c), added[i * 11 + c]);
            for (auto* small : go->GetComponents<Filled<8>>()) EXPECT_TRUE(small->Holds(fill));
            for (auto* large : go->GetComponents<Filled<3000>>()) EXPECT_TRUE(large->Holds(fill));
        }
        // Freed at the end of the frame: the next round reuses the blocks.
        for (GameObject* go : objects) engine.Destroy(go);
        engine.Step();
        EXPECT_EQ(engine.ObjectCount(), 0u);
    }
}
