#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/Recorder.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

struct Health : Component {
    int max = 0;
    int atCreate = -1;
    void OnCreate() override { atCreate = max; }
};

struct Templates : ::testing::Test {
    Journal journal;  // outlives the engine, whose shutdown still records
    Engine engine;
    void SetUp() override {
        engine.Templates().Register("Enemies/Walker", [this](GameObject& root) {
            root.SetTag("Enemy");
            root.GetTransform()->SetLocalPosition({1, 2, 0});
            root.AddComponent<Health>()->max = 30;
            root.AddComponent<Recorder>(journal, "walker");
            GameObject* body = engine.CreateGameObject("Body", root.GetTransform());
            body->AddComponent<Recorder>(journal, "body");
        });
    }
};

}  // namespace

TEST_F(Templates, InstantiateBuildsAFreshCopyThenCreatesIt) {
    EXPECT_TRUE(engine.Templates().Has("Enemies/Walker"));
    GameObject* a = engine.Instantiate("Enemies/Walker");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "Walker");
    EXPECT_EQ(a->TemplatePath(), "Enemies/Walker");
    EXPECT_EQ(a->GetComponent<Health>()->atCreate, 30);  // wiring done before OnCreate
    EXPECT_EQ(journal, (Journal{"walker.Create", "walker.Enable", "body.Create", "body.Enable"}));
    GameObject* b = engine.Instantiate("Enemies/Walker");
    EXPECT_NE(a, b);
    EXPECT_NE(a->GetComponent<Health>(), b->GetComponent<Health>());
    EXPECT_EQ(b->GetTransform()->Find("Body")->GetGameObject()->GetComponent<Recorder>()->Label(), "body");
}

TEST_F(Templates, PlacementUnderAParentIsLocalOrWorld) {
    Transform* parent = engine.CreateGameObject("Pool")->GetTransform();
    parent->SetPosition({10, 0, 0});
    GameObject* local = engine.Instantiate("Enemies/Walker", parent, false);
    GameObject* world = engine.Instantiate("Enemies/Walker", parent, true);
    EXPECT_EQ(local->GetTransform()->LocalPosition(), (Vector3{1, 2, 0}));
    EXPECT_EQ(local->GetTransform()->Position(), (Vector3{11, 2, 0}));
    EXPECT_EQ(world->GetTransform()->Position(), (Vector3{1, 2, 0}));
    EXPECT_EQ(world->GetTransform()->Parent(), parent);
}

TEST_F(Templates, CopyOfAnObjectRebuildsFromItsTemplateWithItsPlacementAndFlag) {
    Transform* holder = engine.CreateGameObject("Holder")->GetTransform();
    holder->SetPosition({0, 5, 0});
    GameObject* original = engine.Instantiate("Enemies/Walker", holder);
    original->GetTransform()->SetLocalPosition({3, 0, 0});
    original->GetTransform()->SetLocalEulerAngles({0, 0, 30});
    original->GetComponent<Health>()->max = 99;  // run-time state is not copied
    original->SetActive(false);
    journal.clear();

    Transform* other = engine.CreateGameObject("Other")->GetTransform();
    other->SetPosition({100, 0, 0});
    GameObject* copyLocal = engine.Instantiate(*original, other, false);
    ASSERT_NE(copyLocal, nullptr);
    EXPECT_EQ(copyLocal->GetTransform()->LocalPosition(), (Vector3{3, 0, 0}));
    EXPECT_NEAR(copyLocal->GetTransform()->LocalEulerAngles().z, 30, 1e-3);
    EXPECT_FALSE(copyLocal->ActiveSelf());
    EXPECT_TRUE(journal.empty());  // inactive copy: nothing created yet
    EXPECT_EQ(copyLocal->GetComponent<Health>()->max, 30);

    original->SetActive(true);
    journal.clear();
    GameObject* copyWorld = engine.Instantiate(*original, other, true);
    EXPECT_EQ(copyWorld->GetTransform()->Position(), (Vector3{3, 5, 0}));
    EXPECT_TRUE(copyWorld->ActiveSelf());
    EXPECT_EQ(journal.front(), "walker.Create");
}

TEST_F(Templates, UnknownTemplateOrUntemplatedOriginalLogsAndReturnsNull) {
    LogCapture log;
    EXPECT_EQ(engine.Instantiate("Enemies/Foo"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Engine - Instantiate(). Unknown template Enemies/Foo"));
    GameObject* plain = engine.CreateGameObject("Plain");
    EXPECT_EQ(engine.Instantiate(*plain), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Engine - Instantiate(). Plain was not built from a template"));
    EXPECT_EQ(engine.ObjectCount(), 1u);
}

TEST_F(Templates, CopiesGoToTheParentsScene) {
    engine.Scenes().Register("Board", [](Scene&) {});
    engine.Scenes().Load("Board", LoadMode::Additive);
    Scene* board = engine.Scenes().GetSceneByName("Board");
    ASSERT_NE(board, nullptr);
    Transform* rootInBoard = nullptr;
    engine.Scenes().SetActiveScene(board);
    rootInBoard = engine.CreateGameObject("Anchor")->GetTransform();
    engine.Scenes().SetActiveScene(engine.Scenes().GetSceneAt(0));
    GameObject* copy = engine.Instantiate("Enemies/Walker", rootInBoard);
    EXPECT_EQ(copy->GetScene(), board);
    EXPECT_EQ(copy->GetTransform()->Find("Body")->GetGameObject()->GetScene(), board);
}
