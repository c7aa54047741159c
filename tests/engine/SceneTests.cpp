#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/Recorder.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

struct Marker : Component {
    int id = 0;
};

struct Scenes : ::testing::Test {
    Journal journal;  // outlives the engine, whose shutdown still records
    Engine engine;
    void SetUp() override {
        for (const char* name : {"Menu", "Game", "Board"}) {
            engine.Scenes().Register(name, [this, name](Scene&) {
                GameObject* go = engine.CreateGameObject(std::string(name) + "Root");
                go->SetTag(name);
                go->AddComponent<Recorder>(journal, name);
                GameObject* hidden = engine.CreateGameObject("Hidden", go->GetTransform());
                hidden->AddComponent<Marker>()->id = 1;
                hidden->SetActive(false);
            });
        }
    }
    SceneManager& sm() { return engine.Scenes(); }
};

}  // namespace

TEST_F(Scenes, SingleLoadReplacesEverythingButKeptObjects) {
    GameObject* kept = engine.CreateGameObject("Kept");
    GameObject* keptChild = engine.CreateGameObject("KeptChild", kept->GetTransform());
    sm().DontDestroyOnLoad(keptChild);  // keeps its whole hierarchy
    GameObject* loose = engine.CreateGameObject("Loose");
    Ref<GameObject> looseRef(loose);

    ASSERT_TRUE(sm().Load("Menu"));
    EXPECT_FALSE(looseRef);
    EXPECT_TRUE(kept->IsAlive());
    EXPECT_EQ(sm().SceneCount(), 1);
    EXPECT_EQ(sm().ActiveScene()->Name(), "Menu");
    GameObject* menuRoot = sm().FindByName("MenuRoot");
    ASSERT_NE(menuRoot, nullptr);
    EXPECT_EQ(menuRoot->GetScene(), sm().ActiveScene());
    Ref<GameObject> menuRef(menuRoot);

    sm().Load("Game");
    EXPECT_FALSE(menuRef);
    EXPECT_TRUE(kept->IsAlive());
    EXPECT_TRUE(keptChild->IsAlive());
    EXPECT_EQ(kept->GetScene(), sm().KeptScene());
    EXPECT_EQ(journal, (Journal{"Menu.Create", "Menu.Enable", "Menu.Disable", "Menu.Destroy", "Game.Create",
                                "Game.Enable"}));
}

TEST_F(Scenes, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesOnlyItsObjects) {
    sm().Load("Game");
    Scene* game = sm().ActiveScene();
    sm().Load("Board", LoadMode::Additive);
    EXPECT_EQ(sm().SceneCount(), 2);
    EXPECT_EQ(sm().ActiveScene(), game);
    GameObject* boardRoot = sm().FindByName("BoardRoot");
    ASSERT_NE(boardRoot, nullptr);
    EXPECT_EQ(boardRoot->GetScene(), sm().GetSceneByName("Board"));

    // New objects go into the active scene, children into their parent's scene.
    GameObject* loose = engine.CreateGameObject("Loose");
    GameObject* child = engine.CreateGameObject("Child", boardRoot->GetTransform());
    EXPECT_EQ(loose->GetScene(), game);
    EXPECT_EQ(child->GetScene(), boardRoot->GetScene());

    Ref<GameObject> childRef(child);
    EXPECT_TRUE(sm().Unload("Board"));
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(loose->IsAlive());
    EXPECT_EQ(sm().SceneCount(), 1);
}

TEST_F(Scenes, AsyncLoadIsAppliedAtTheStartOfALaterFrame) {
    sm().Load("Game");
    std::shared_ptr<AsyncLoad> op = sm().LoadAsync("Board", LoadMode::Additive);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Progress(), 0.0f);
    EXPECT_EQ(sm().GetSceneByName("Board"), nullptr);
    journal.clear();
    engine.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Progress(), 1.0f);
    EXPECT_NE(sm().GetSceneByName("Board"), nullptr);
    // Applied in step 1: created, then its first frame in the same Step.
    EXPECT_EQ(journal, (Journal{"Board.Create", "Board.Enable", "Game.FirstFrame", "Board.FirstFrame",
                                "Game.Frame", "Board.Frame", "Game.LateFrame", "Board.LateFrame"}));
}

TEST_F(Scenes, UnknownNamesLogAndChangeNothing) {
    sm().Load("Game");
    Scene* before = sm().ActiveScene();
    LogCapture log;
    EXPECT_FALSE(sm().Load("Nowhere"));
    std::shared_ptr<AsyncLoad> op = sm().LoadAsync("Nowhere");
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_FALSE(sm().Unload("Nowhere"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SceneManager - Load(). Unknown scene Nowhere"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SceneManager - LoadAsync(). Unknown scene Nowhere"));
    EXPECT_EQ(sm().ActiveScene(), before);
    EXPECT_EQ(sm().SceneCount(), 1);
    EXPECT_NE(sm().FindByName("GameRoot"), nullptr);
}

TEST_F(Scenes, QueriesSeeInactiveObjectsOnlyWhenAsked) {
    sm().Load("Game");
    sm().Load("Board", LoadMode::Additive);
    EXPECT_EQ(sm().FindFirst<Marker>(), nullptr);
    Marker* m = sm().FindFirst<Marker>(true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetGameObject()->GetTransform()->Parent()->GetGameObject()->Name(), "GameRoot");
    EXPECT_EQ(sm().FindAll<Marker>(true).size(), 2u);
    EXPECT_EQ(sm().FindAll<Recorder>().size(), 2u);

    auto tagged = sm().FindByTag("Board");
    ASSERT_EQ(tagged.size(), 1u);
    EXPECT_EQ(tagged[0]->Name(), "BoardRoot");
    tagged[0]->SetActive(false);
    EXPECT_TRUE(sm().FindByTag("Board").empty());
}

TEST_F(Scenes, LoadFromInsideAFrameIsSafe) {
    sm().Load("Menu");
    Recorder* r = sm().FindFirst<Recorder>();
    r->onFrame = [this] { sm().Load("Game"); };
    engine.Step();
    EXPECT_EQ(sm().ActiveScene()->Name(), "Game");
    EXPECT_EQ(sm().FindByName("MenuRoot"), nullptr);
    engine.Step();
    EXPECT_EQ(journal.back(), "Game.LateFrame");
}
