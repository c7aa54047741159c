// The match's screens played with the mouse and keys on the fixed clock, through the event
// system as a player's input goes: building, upgrading and selling through the tower menus
// with the coins they move, the pause menu, game over and its retry, success and the next
// level. Then the screens drawn at their sizes and compared with their goldens.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/MatchSetup.h"
#include "backends/sdl/SdlRunner.h"
#include "duskmere/BuildConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/EventInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/calyx/input/ControllerManager.h"
#include "framework/calyx/localization/LocalizationManager.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchStoreManager.h"
#include "game/profile/DataManager.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/Slot.h"
#include "game/towers/BaseTower.h"
#include "game/ui/match/MatchScreens.h"
#include "game/ui/popups/PopupBase.h"
#include "game/ui/popups/PopupManager.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace duskmere {
namespace {

// Level 0 as shipped, without its lesson (which would hold the match) and richer.
nlohmann::json PlainFirstLevel(int iMoney) {
    nlohmann::json j = nlohmann::json::parse(std::ifstream(fs::path(build::kSourceContentDir) / "levels" / "level_00.json"));
    j.erase("tutorials");
    j["money"] = iMoney;
    return j;
}

class MatchScreens : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::FreshTempDir("screens-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override {
        m_engine.SetInputSource(nullptr);
        if (calyx::LocalizationManager* tables = calyx::LocalizationManager::Instance()) tables->SetLanguage(calyx::LanguageCode::EN);
        DataManager::ResetForTests();
        calyx::SaveLoad::ResetForTests();
        fs::remove_all(m_dir);
    }

    // Loads the level of the content (shipped when none is written) until its start screen shows.
    void Open(int iLevel, const std::vector<nlohmann::json>& akLevels = {}, int iWidth = 1280, int iHeight = 720) {
        DataManager::ResetForTests();
        calyx::SaveLoad::ResetForTests();
        app::Options o;
        o.dataDir = (m_dir / "data").string();
        if (!akLevels.empty()) {
            test::WriteContent(m_dir / "content", akLevels);
            o.contentDir = (m_dir / "content").string();
        }
        m_engine.Screen().SetSize(iWidth, iHeight);
        m_engine.SetInputSource(&m_input);
        std::ostringstream err;
        ASSERT_EQ(app::PrepareMatch(o, iLevel, m_engine, err, m_prepared), 0) << err.str();
        m_contentDir = m_prepared.contentDir;
        ASSERT_TRUE(StepUntil([&] { return Screen() == eUIGameStates::Start; })) << "no start screen";
    }

    UIGameManager* Ui() { return m_engine.Scenes().FindFirst<UIGameManager>(); }
    GameplayManager* Match() { return m_engine.Scenes().FindFirst<GameplayManager>(); }
    template <class T>
    T* State(eUIGameStates e) {
        UIGameManager* ui = Ui();
        return ui ? dynamic_cast<T*>(ui->State(e)) : nullptr;
    }
    UIGameplayState* Hud() { return State<UIGameplayState>(eUIGameStates::Gameplay); }

    // The screen shown and settled, INVALID while one comes or goes.
    eUIGameStates Screen() {
        UIGameManager* ui = Ui();
        calyx::UIBaseState* s = ui ? ui->CurrentState() : nullptr;
        return s && s->IsShown() && !s->IsInTransition() ? ui->CurrentStateId() : eUIGameStates::INVALID;
    }

    bool StepUntil(const std::function<bool()>& fnDone, int iFrames = 900) {
        for (int i = 0; i < iFrames; ++i) {
            if (fnDone()) return true;
            m_engine.Step();
        }
        return fnDone();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) m_engine.Step();
    }

    void ClickAt(engine::Vector2 p) {
        m_input.Push(engine::MouseMoveEvent{p});
        m_input.Push(engine::MouseButtonEvent{engine::MouseButton::Left, true});
        m_engine.Step();
        m_input.Push(engine::MouseButtonEvent{engine::MouseButton::Left, false});
        m_engine.Step();
    }
    void Click(const engine::Component* c) {
        ASSERT_NE(c, nullptr);
        ClickAt(c->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRect().Center());
    }
    void Click(const std::string& sButton, eUIGameStates eState) {
        UIGameManager* ui = Ui();
        ASSERT_NE(ui, nullptr);
        for (engine::Button* b : ui->State(eState)->GetGameObject()->GetComponentsInChildren<engine::Button>())
            if (b->GetGameObject()->Name() == sButton) return Click(b);
        FAIL() << "no button " << sButton;
    }
    void ClickSlot(const Slot* s) {
        const engine::Vector3 p = engine::Camera::Main(m_engine)->WorldToScreenPoint(s->GetTransform()->Position());
        ClickAt({p.x, p.y});
    }
    void Tap(engine::Key k) {
        m_input.Push(engine::KeyEvent{k, true});
        m_engine.Step();
        m_input.Push(engine::KeyEvent{k, false});
        m_engine.Step();
    }

    void PressPlay(bool bWaitForTheMatch = true) {
        auto* start = State<UIGameStartState>(eUIGameStates::Start);
        ASSERT_NE(start, nullptr);
        Click(start->m_uiPlayButton.Get());
        if (bWaitForTheMatch) {
            ASSERT_TRUE(StepUntil([&] { return Screen() == eUIGameStates::Gameplay && Match()->IsMatchRunning(); }));
        }
    }

    Slot* OpenSlot() {
        for (const auto& r : Match()->CirclesManager()->AllSlots())
            if (Slot* s = r.Get(); s && !s->Tower() && s->GetGameObject()->ActiveInHierarchy()) return s;
        return nullptr;
    }

    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->GetText() : ""; }

    fs::path m_dir;
    std::string m_contentDir;
    // Declared before the engine: it outlives the engine's last frame.
    engine::QueuedInput m_input;
    engine::Engine m_engine{std::make_unique<engine::FixedClock>(1.0f / 60.0f)};
    app::PreparedMatch m_prepared;
};

TEST_F(MatchScreens, BuildUpgradeAndSellThroughTheMenusMoveTheCoinsTheyShow) {
    // Enough for a build and its upgrade, not for every open slot.
    Open(0, {PlainFirstLevel(180)});
    DataManager::UnlockTutorial(eTutorial::UpgradeTower);
    PressPlay();
    MatchStoreManager* store = Match()->MatchStoreManager();
    UIGameplayState* hud = Hud();
    Slot* slot = OpenSlot();
    ASSERT_NE(slot, nullptr);
    const int coins = store->Coins();
    const int cost = store->GetBaseTowerCost(eTowerType::Base);

    // Build: the menu offers the match's kind at its price, with its range on the board.
    ClickSlot(slot);
    UITowerCreationMenu* create = hud->m_kTowerCreationMenu.Get();
    ASSERT_TRUE(StepUntil([&] { return create->IsShown(); }));
    EXPECT_EQ(create->OfferedCount(), 1);
    EXPECT_EQ(TextOf(create->m_akChoices[0].kCost), std::to_string(cost));
    Steps(1);
    EXPECT_TRUE(hud->m_kTowerArea->GetGameObject()->ActiveSelf());
    Click(create->m_akChoices[0].kElement.Get());
    Steps(2);
    ASSERT_NE(slot->Tower(), nullptr);
    EXPECT_EQ(store->Coins(), coins - cost);
    EXPECT_EQ(TextOf(hud->m_tCoins), std::to_string(coins - cost));
    EXPECT_FALSE(hud->IsTowerMenuOpen());
    EXPECT_FALSE(hud->m_kTowerArea->GetGameObject()->ActiveSelf());

    // Upgrade: its price on the button, paid on the click.
    auto* tower = dynamic_cast<BaseTower*>(slot->Tower());
    ASSERT_NE(tower, nullptr);
    const int upgrade = store->GetTowerUpgradeCost(tower);
    ClickSlot(slot);
    UITowerManagementMenu* manage = hud->m_kTowerManagementMenu.Get();
    ASSERT_TRUE(StepUntil([&] { return manage->IsShown(); }));
    EXPECT_NE(TextOf(manage->m_uiUpgradeLabel).find(std::to_string(upgrade)), std::string::npos) << TextOf(manage->m_uiUpgradeLabel);
    Click(manage->m_uiUpgradeButton.Get());
    Steps(2);
    EXPECT_EQ(tower->CurrentUpgrade(), 1);
    EXPECT_EQ(store->Coins(), coins - cost - upgrade);

    // Sell: the refund shown is the refund paid, and the slot is free again.
    ClickSlot(slot);
    ASSERT_TRUE(StepUntil([&] { return manage->IsShown(); }));
    const int refund = store->GetTowerRemoveMoneyBackAmount(tower);
    EXPECT_NE(TextOf(manage->m_uiRemoveLabel).find("+" + std::to_string(refund)), std::string::npos) << TextOf(manage->m_uiRemoveLabel);
    Click(manage->m_uiRemoveButton.Get());
    Steps(2);
    EXPECT_EQ(slot->Tower(), nullptr);
    EXPECT_EQ(store->Coins(), coins - cost - upgrade + refund);
    EXPECT_EQ(TextOf(hud->m_tCoins), std::to_string(store->Coins()));

    // Too poor: the choice is greyed and a click on it buys nothing.
    while (store->CanBuyTower(eTowerType::Base)) {
        Slot* s = OpenSlot();
        ASSERT_NE(s, nullptr);
        ClickSlot(s);
        ASSERT_TRUE(StepUntil([&] { return create->IsShown(); }));
        Click(create->m_akChoices[0].kElement.Get());
        Steps(2);
    }
    const int poor = store->Coins();
    Slot* s = OpenSlot();
    ASSERT_NE(s, nullptr);
    ClickSlot(s);
    ASSERT_TRUE(StepUntil([&] { return create->IsShown(); }));
    EXPECT_FALSE(create->m_akChoices[0].kButton->Interactable());
    EXPECT_EQ(create->SelectableObject(), nullptr);
    Click(create->m_akChoices[0].kElement.Get());
    Steps(2);
    EXPECT_EQ(s->Tower(), nullptr);
    EXPECT_EQ(store->Coins(), poor);
}

TEST_F(MatchScreens, ThePauseMenuResumesByClickOrKeyAndRestartsTheLevel) {
    Open(0, {PlainFirstLevel(150)});
    PressPlay();
    GameplayManager* first = Match();
    Click(Hud()->m_uiPauseButton.Get());
    ASSERT_TRUE(StepUntil([&] { return Screen() == eUIGameStates::Pause; }));
    EXPECT_EQ(first->CurrentPause(), eGameplayPauses::Pause);
    const float held = first->GameTimer();
    Steps(60);
    EXPECT_EQ(first->GameTimer(), held);

    Click("Resume", eUIGameStates::Pause);
    ASSERT_TRUE(StepUntil([&] { return Screen() == eUIGameStates::Gameplay; }));
    EXPECT_FALSE(first->IsPaused());
    Steps(30);
    EXPECT_GT(first->GameTimer(), held);

    // The same by keys: P pauses, Escape goes back to the match.
    Tap(engine::Key::P);
    ASSERT_TRUE(StepUntil([&] { return Screen() == eUIGameStates::Pause; }));
    Tap(engine::Key::Escape);
    ASSERT_TRUE(StepUntil([&] { return Screen() == eUIGameStates::Gameplay; }));
    EXPECT_FALSE(first->IsPaused());

    // Restart: the level again from its start screen, with a match of its own.
    Tap(engine::Key::Escape);
    ASSERT_TRUE(StepUntil([&] { return Screen() == eUIGameStates::Pause; }));
    Click("Restart", eUIGameStates::Pause);
    ASSERT_TRUE(StepUntil([&] { return Screen() == eUIGameStates::Start && Match() && Match() != first; }));
    EXPECT_EQ(Match()->Level(), 0);
    EXPECT_FALSE(Match()->IsMatchRunning());
    EXPECT_EQ(Match()->GameTimer(), 0);
}

TEST_F(MatchScreens, GameOverOffersARetryOfTheSameLevel) {
    Open(0, {PlainFirstLevel(150)});
    PressPlay();
    GameplayManager* first = Match();
    first->ChangeLife(-first->Lives());
    ASSERT_TRUE(StepUntil([&] { return Screen() == eUIGameStates::GameOver; }));
    Click("Retry", eUIGameStates::GameOver);
    ASSERT_TRUE(StepUntil([&] { return Screen() == eUIGameStates::Start && Match() != first; }));
    EXPECT_EQ(Match()->Level(), 0);
    EXPECT_EQ(DataManager::NextLevel(), 0);
}

TEST_F(MatchScreens, ASuccessShowsItsStarsAndNextLevelPlaysTheNextOne) {
    // No waves: the match is won at once with every life.
    Open(0, {test::Level(), test::Level()});
    PressPlay(false);
    // Its free pick is empty (nothing else is unlocked): the question is answered yes.
    PopupManager* popups = Ui()->m_kPopupManager.Get();
    ASSERT_TRUE(StepUntil([&] { return popups->CurrentPopup() && popups->CurrentPopup()->CanClick(); }));
    for (engine::Button* b : popups->CurrentPopup()->GetGameObject()->GetComponentsInChildren<engine::Button>())
        if (b->GetGameObject()->Name() == "Yes") Click(b);
    auto* success = State<UISuccessState>(eUIGameStates::Success);
    ASSERT_TRUE(StepUntil([&] { return Screen() == eUIGameStates::Success; }));
    EXPECT_EQ(success->ShownStars(), 3);
    EXPECT_EQ(DataManager::NextLevel(), 1);
    ASSERT_TRUE(success->m_kNextLevelButton->GetGameObject()->ActiveSelf());
    Click(success->m_kNextLevelButton.Get());
    ASSERT_TRUE(StepUntil([&] { return Screen() == eUIGameStates::Start && Match() && Match()->Level() == 1; }));
}

TEST_F(MatchScreens, TheScreensSpeakThePlayersLanguage) {
    Open(0, {PlainFirstLevel(150)});
    calyx::LocalizationManager* tables = calyx::LocalizationManager::Instance();
    ASSERT_NE(tables, nullptr);
    tables->SetLanguage(calyx::LanguageCode::ES);
    Steps(2);
    // Labels follow a change at once; a text the screen writes follows at its next showing.
    auto* start = State<UIGameStartState>(eUIGameStates::Start);
    EXPECT_EQ(start->m_uiPlayButton->GetGameObject()->GetComponentInChildren<engine::Text>()->GetText(), "Jugar");
    PressPlay();
    Tap(engine::Key::P);
    ASSERT_TRUE(StepUntil([&] { return Screen() == eUIGameStates::Pause; }));
    std::vector<std::string> shown;
    for (engine::Text* t : State<UIGamePauseState>(eUIGameStates::Pause)->GetGameObject()->GetComponentsInChildren<engine::Text>())
        shown.push_back(t->GetText());
    for (const char* want : {"En pausa", "Reanudar", "Reiniciar", "Salir"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), want), shown.end()) << want;
    Tap(engine::Key::Escape);
    ASSERT_TRUE(StepUntil([&] { return Screen() == eUIGameStates::Gameplay; }));
    ASSERT_TRUE(StepUntil([&] { return !TextOf(Hud()->m_tWaves).empty(); }, 2000));
    EXPECT_EQ(TextOf(Hud()->m_tWaves).rfind("Oleada 1/", 0), 0u) << TextOf(Hud()->m_tWaves);
}

TEST_F(MatchScreens, AControllerUnpluggedAndPluggedAgainMidMatchKeepsPlaying) {
    Open(0, {PlainFirstLevel(150)});
    auto pad = [&](engine::GamepadButton b) {
        m_input.Push(engine::GamepadButtonEvent{0, b, true});
        m_engine.Step();
        m_input.Push(engine::GamepadButtonEvent{0, b, false});
        Steps(8);
    };
    auto plug = [&](bool bIn) {
        m_input.Push(engine::GamepadConnectionEvent{0, bIn});
        Steps(4);
    };
    plug(true);
    // With a controller the start screen selects Play; A presses it.
    pad(engine::GamepadButton::A);
    ASSERT_TRUE(StepUntil([&] { return Screen() == eUIGameStates::Gameplay && Match()->IsMatchRunning(); }));

    plug(false);
    EXPECT_FALSE(calyx::ControllerManager::HasController());
    Steps(30);
    plug(true);
    ASSERT_TRUE(calyx::ControllerManager::HasController());

    // The plugged-in pad pauses and resumes the match, and builds: X highlights a slot, A opens
    // its menu, A buys the selected tower.
    pad(engine::GamepadButton::Start);
    ASSERT_TRUE(StepUntil([&] { return Screen() == eUIGameStates::Pause; }));
    pad(engine::GamepadButton::B);
    ASSERT_TRUE(StepUntil([&] { return Screen() == eUIGameStates::Gameplay && !Match()->IsPaused(); }));
    MatchStoreManager* store = Match()->MatchStoreManager();
    const int coins = store->Coins();
    pad(engine::GamepadButton::X);
    ASSERT_NE(Match()->CirclesManager()->SelectedSlot(), nullptr);
    Slot* slot = Match()->CirclesManager()->SelectedSlot();
    pad(engine::GamepadButton::A);
    ASSERT_TRUE(StepUntil([&] { return Hud()->m_kTowerCreationMenu->IsShown(); }));
    pad(engine::GamepadButton::A);
    EXPECT_NE(slot->Tower(), nullptr);
    EXPECT_EQ(store->Coins(), coins - store->GetBaseTowerCost(eTowerType::Base));
}

// ---- the screens as drawn

struct ShotCase {
    const char* sName;
    int iWidth, iHeight;
    enum eScene { StartScreen, BuildMenu, PauseMenu, ThreeStars } eScene;
};

class MatchScreenShots : public MatchScreens, public ::testing::WithParamInterface<ShotCase> {};

// By eye: the level's title, its imposed tower and Play; the HUD strip (coins, the first
// wave's skip gauge with its bonus, tactical pause, fast forward, pause), Bodrin with his
// lives below him, the build menu over the slot with its price and the range disc; the
// pause menu over the dimmed board; the success panel with three full stars and its buttons.
TEST_P(MatchScreenShots, LookLikeTheirGoldens) {
    const ShotCase& c = GetParam();
    const bool bWon = c.eScene == ShotCase::ThreeStars;
    Open(0, {bWon ? test::Level() : PlainFirstLevel(150), test::Level()}, c.iWidth, c.iHeight);
    // One gesture in flight at a time, released on the next frame.
    bool held = false, clicked = false, answered = false, menu = false;
    auto press = [&](engine::Vector2 p) {
        m_input.Push(engine::MouseMoveEvent{p});
        m_input.Push(engine::MouseButtonEvent{engine::MouseButton::Left, true});
        held = true;
    };
    auto centre = [](const engine::Component* k) {
        return k->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    };
    auto script = [&](int) {
        if (held) {
            m_input.Push(engine::MouseButtonEvent{engine::MouseButton::Left, false});
            held = false;
            return;
        }
        if (c.eScene == ShotCase::StartScreen) return;
        const eUIGameStates screen = Screen();
        if (screen == eUIGameStates::Start && !clicked) {
            press(centre(State<UIGameStartState>(eUIGameStates::Start)->m_uiPlayButton.Get()));
            clicked = true;
        } else if (PopupManager* popups = Ui()->m_kPopupManager.Get(); bWon && !answered && popups->CurrentPopup() &&
                                                                       popups->CurrentPopup()->CanClick()) {
            for (engine::Button* b : popups->CurrentPopup()->GetGameObject()->GetComponentsInChildren<engine::Button>())
                if (b->GetGameObject()->Name() == "Yes") press(centre(b));
            answered = true;
        } else if (screen == eUIGameStates::Gameplay && !menu && Match()->IsMatchRunning()) {
            menu = true;
            if (c.eScene == ShotCase::PauseMenu) {
                press(centre(Hud()->m_uiPauseButton.Get()));
            } else if (Slot* s = OpenSlot()) {
                const engine::Vector3 p = engine::Camera::Main(m_engine)->WorldToScreenPoint(s->GetTransform()->Position());
                press({p.x, p.y});
            }
        }
    };
    engine::sdl::ScreenshotOptions shot;
    shot.contentDir = m_contentDir;
    shot.outputPath = (m_dir / (std::string(c.sName) + ".png")).string();
    shot.width = c.iWidth;
    shot.height = c.iHeight;
    shot.frames = bWon ? 150 : 90;
    ASSERT_TRUE(engine::sdl::RunScreenshot(m_engine, shot, script));
    if (c.eScene == ShotCase::BuildMenu) {
        EXPECT_TRUE(Hud()->m_kTowerCreationMenu->IsShown());
    }
    if (c.eScene == ShotCase::PauseMenu) {
        EXPECT_EQ(Screen(), eUIGameStates::Pause);
    }
    if (bWon) {
        EXPECT_EQ(State<UISuccessState>(eUIGameStates::Success)->ShownStars(), 3);
    }
    SDL_Surface* img = IMG_Load(shot.outputPath.c_str());
    ASSERT_NE(img, nullptr);
    test::ImageDiff diff = test::CompareWithGolden(img, std::string(c.sName) + ".png", 2, 50);
    EXPECT_TRUE(diff.ok) << c.sName << ": " << diff.message;
    SDL_FreeSurface(img);
}

INSTANTIATE_TEST_SUITE_P(Screens, MatchScreenShots,
                         ::testing::Values(ShotCase{"match_start_1280x720", 1280, 720, ShotCase::StartScreen},
                                           ShotCase{"match_hud_build_1280x720", 1280, 720, ShotCase::BuildMenu},
                                           ShotCase{"match_pause_1280x720", 1280, 720, ShotCase::PauseMenu},
                                           ShotCase{"match_success_1280x720", 1280, 720, ShotCase::ThreeStars},
                                           ShotCase{"match_hud_build_1920x1080", 1920, 1080, ShotCase::BuildMenu},
                                           ShotCase{"match_hud_build_800x600", 800, 600, ShotCase::BuildMenu},
                                           ShotCase{"match_hud_build_720x1280", 720, 1280, ShotCase::BuildMenu}),
                         [](const auto& kCase) { return std::string(kCase.param.sName); });

}  // namespace
}  // namespace duskmere
