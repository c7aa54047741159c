// The level wheel played with the keyboard through its own controller map: levels left and
// right, worlds up and down, locked levels never selected, the world name following the
// wheel, Esc back to the home screen.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "duskmere/BuildConfig.h"
#include "engine/core/Engine.h"
#include "engine/input/EventInputSource.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "framework/calyx/boot/LoadingData.h"
#include "framework/calyx/boot/SceneNames.h"
#include "framework/calyx/localization/LocalizationManager.h"
#include "game/boot/RegisterGame.h"
#include "game/content/ContentLoader.h"
#include "game/menu/MainMenu.h"
#include "game/profile/DataManager.h"
#include "tests/framework/persistence/SaveStoreFixture.h"

namespace duskmere {
namespace {

// Each test drives a whole engine with queued key events on a fixed clock of 1/60 s a frame, so
// frame counts mean the same time on any machine. SetUp leaves the wheel settled with level 4
// selected.
class LevelWheel : public calyx::test::SaveStoreFixture {
protected:
    void SetUp() override {
        SaveStoreFixture::SetUp();
        DataManager::ResetForTests();
        auto library = ContentLoader::Load(build::kSourceContentDir).Library();
        ASSERT_NE(library, nullptr);
        DataManager::SetNextLevel(4);  // the first world won, the second's first level open
        m_engine = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(1.0f / 60.0f));
        engine::Engine& e = *m_engine;
        e.Screen().SetSize(1280, 720);
        e.SetInputSource(&m_input);
        CreateDataTables(e, library);
        RegisterGame(e, library);
        e.Scenes().Register(std::string(calyx::SceneNames::Menu), [&e](engine::Scene&) { BuildMenuLevel(e, 24, "test"); });
        calyx::LoadingData::Of(e).SetIntroLogoShown(true);  // straight to the wheel, as after a match
        e.Scenes().Load(std::string(calyx::SceneNames::Menu));
        ASSERT_TRUE(StepUntil([&] { return Settled(eMainMenuStates::Levels); })) << "the wheel never showed";
        // A plain pointer to a state of the loaded menu scene, good only while that scene lives.
        // The cast gives null if the current state is of another class.
        m_levels = dynamic_cast<LevelsMenuState*>(Menu()->CurrentState());
        ASSERT_NE(m_levels, nullptr);
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT in SetUp ended early, so the engine may not exist yet.
        // The engine goes first, while the input queue and the profile are still there.
        if (m_engine) m_engine->SetInputSource(nullptr);
        m_engine.reset();
        DataManager::ResetForTests();
        SaveStoreFixture::TearDown();
    }

    MainMenuManager* Menu() { return m_engine->Scenes().FindFirst<MainMenuManager>(); }
    // False while the scene has no manager yet, and during the fade or turn into a state, so keys
    // are sent only to a menu that is at rest.
    bool Settled(eMainMenuStates eState) {
        MainMenuManager* m = Menu();
        return m && m->CurrentMenuState() == eState && m->CurrentState()->IsShown() && !m->CurrentState()->IsInTransition();
    }
    // Asks before every step, so a condition that already holds costs no frame, and once more at
    // the end, so one met by the last step counts. The default 600 frames are ten seconds of game
    // time.
    bool StepUntil(const std::function<bool()>& fnDone, int iFrames = 600) {
        for (int i = 0; i < iFrames && !fnDone(); ++i) m_engine->Step();
        return fnDone();
    }
    // Press and release go in separate frames, so the key is up again before the next tap.
    void Tap(engine::Key k) {
        m_input.Push(engine::KeyEvent{k, true});
        m_engine->Step();
        m_input.Push(engine::KeyEvent{k, false});
        m_engine->Step();
    }
    engine::GameObject* Selected() { return engine::EventSystem::Of(*m_engine).CurrentSelectedGameObject(); }
    // Takes the zero-based level number over all worlds, as m_iSelectedLevel holds it, and not a
    // position within a world. It must be a valid index.
    engine::GameObject* LevelButtonObject(int iLevel) {
        return m_levels->m_oSliceManager->m_lLevelButtons[static_cast<std::size_t>(iLevel)]->SelectionObject();
    }

    std::unique_ptr<engine::Engine> m_engine;
    engine::QueuedInput m_input;
    LevelsMenuState* m_levels = nullptr;
};

TEST_F(LevelWheel, KeysMoveBetweenLevelsAndWorldsAndNeverSelectALockedLevel) {
    EXPECT_EQ(m_levels->m_iSelectedLevel, 4) << "opens on the next level to play";
    EXPECT_EQ(m_levels->m_iSelectedWorld, 1);
    struct Case {
        engine::Key key;
        int world, level;
        const char* why;
    };
    // The rows form one walk: each starts where the row before ended, so their order matters.
    // Levels count from 0, so the first world ends at 3, the second begins at 4, and "level 6" is
    // index 5. In the fourth row the world changes to 2 while the selection stays on 4.
    const Case cases[] = {
        {engine::Key::Down, 0, 3, "the world before: its last level"},
        {engine::Key::Down, 0, 3, "no world before the first"},
        {engine::Key::Up, 1, 4, "the next world: its first level"},
        {engine::Key::Up, 2, 4, "the third world turns into view, its levels are locked"},
        {engine::Key::Down, 1, 4, "back: the second world's last level is locked"},
        {engine::Key::Right, 1, 4, "level 6 is locked"},
        {engine::Key::Left, 0, 3, "the level before, turning the wheel to its world"},
        {engine::Key::D, 1, 4, "the second key pair"},
    };
    for (const Case& c : cases) {
        Tap(c.key);
        EXPECT_EQ(m_levels->m_iSelectedWorld, c.world) << c.why;
        EXPECT_EQ(m_levels->m_iSelectedLevel, c.level) << c.why;
        // Only the wheel's map is on: the interface's navigation does not move the selection too.
        EXPECT_EQ(Selected(), LevelButtonObject(c.level)) << c.why;
    }

    // The condition is never true, so this runs exactly 240 frames, four seconds.
    StepUntil([] { return false; }, 240);  // the wheel comes to rest on the second world
    const engine::Text* name = m_levels->m_uiWorldName.Get();
    ASSERT_NE(name, nullptr);
    // The text keys count worlds from 1, so world index 1 has the key ending in 2.
    EXPECT_EQ(name->GetText(), calyx::LocalizationManager::Localize("UI_WORLD_NAME_2", "UI"));

    Tap(engine::Key::Escape);
    EXPECT_TRUE(StepUntil([&] { return Settled(eMainMenuStates::Face); })) << "Esc goes back to the home screen";
}

TEST_F(LevelWheel, EnterPlaysTheSelectedLevelAndF1OpensTheWiki) {
    Tap(engine::Key::F1);
    ASSERT_TRUE(StepUntil([&] { return Settled(eMainMenuStates::Wiki); }));
    Tap(engine::Key::Escape);
    ASSERT_TRUE(StepUntil([&] { return Settled(eMainMenuStates::Levels); })) << "the wiki goes back where it came from";
    // Left from level 4 gives 3, which also shows that the visit to the wiki kept the selection.
    Tap(engine::Key::Left);
    Tap(engine::Key::Enter);
    EXPECT_EQ(calyx::LoadingData::Of(*m_engine).GameplayLevel(), 3);
}

}  // namespace
}  // namespace duskmere
