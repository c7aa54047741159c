#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "duskmere/BuildConfig.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "framework/calyx/input/InputConsts.h"
#include "framework/calyx/localization/LocalizationManager.h"
#include "game/content/ContentLoader.h"
#include "game/content/ContentReader.h"
#include "game/enemies/EnemyDataManager.h"
#include "game/towers/TowerDataManager.h"
#include "game/ui/popups/PopupBuilder.h"
#include "game/ui/popups/PopupDetails.h"
#include "tests/framework/ui/UiFixture.h"

namespace duskmere {
namespace {

using calyx::ControllerManager;
namespace Category = calyx::InputConsts::Category;
using engine::Key;

// The shipped content and bindings, a screen state underneath and the built popup layer.
class Popups : public calyx::uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        library = ContentLoader::Load(build::kSourceContentDir).Library();
        ASSERT_NE(library, nullptr);
        engine::GameObject* tables = m_engine.CreateGameObject("DataTables");
        tables->AddComponent<EnemyDataManager>(library);
        tables->AddComponent<TowerDataManager>(library);
        popups = BuildPopupManager(m_engine);
        Frame();
    }

    // A real click (press and release) at the centre of the object's rectangle.
    void Click(engine::GameObject* go) {
        const engine::Vector2 p = go->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        Frame(engine::MouseMoveEvent{p}, engine::MouseButtonEvent{engine::MouseButton::Left, true});
        Frame(engine::MouseButtonEvent{engine::MouseButton::Left, false});
    }
    void ClickBackdrop() {
        Frame(engine::MouseMoveEvent{{40, 40}}, engine::MouseButtonEvent{engine::MouseButton::Left, true});
        Frame(engine::MouseButtonEvent{engine::MouseButton::Left, false});
    }
    engine::GameObject* Child(PopupBase* p, const std::string& name) {
        for (int i = 0; i < p->GetTransform()->ChildCount(); ++i)
            if (engine::GameObject* go = p->GetTransform()->GetChild(i)->GetGameObject(); go->Name() == name) return go;
        return nullptr;
    }
    bool BackdropUp() { return popups->m_oRoot.Get()->ActiveSelf(); }

    std::shared_ptr<const ContentLibrary> library;
    PopupManager* popups = nullptr;
};

TEST_F(Popups, EachShowingAnswersItsOwnCallerOnce) {
    int yes1 = 0, no1 = 0, yes2 = 0, no2 = 0;
    ASSERT_TRUE(popups->ShowPopup_YesNo("Leave?", "Sure?", [&] { ++yes1; }, [&] { ++no1; }));
    PopupBase* p = popups->GetPopup(ePopupType::YES_NO);
    EXPECT_EQ(p->m_uiTitleLabel.Get()->GetText(), "Leave?");
    p->OnOkYesConfirm_Clicked();  // still appearing: refused
    EXPECT_EQ(yes1, 0);
    Frame();
    Click(Child(p, "No"));
    Click(Child(p, "No"));  // a double tap answers once
    Frames(3);
    EXPECT_EQ(no1, 1);
    EXPECT_FALSE(p->IsShown());
    EXPECT_FALSE(BackdropUp());

    // The next caller is answered, not the first one.
    popups->ShowPopup_YesNo("Again", "Sure?", [&] { ++yes2; }, [&] { ++no2; });
    Frames(2);
    Click(Child(p, "Yes"));
    Frames(3);
    EXPECT_EQ(yes2, 1);
    EXPECT_EQ(yes1 + no2, 0);
    EXPECT_EQ(no1, 1);
}

TEST_F(Popups, AReplacedPopupAnswersItsCallerAndTheBackdropStaysForTheNewOne) {
    int no1 = 0, yes2 = 0, confirmed = 0;
    popups->ShowPopup_YesNo("First", "", [] {}, [&] { ++no1; });
    Frame();
    popups->ShowPopup_YesNo("Second", "", [&] { ++yes2; }, [] {});  // the same kind while up
    EXPECT_EQ(no1, 1);
    Frames(2);
    popups->ShowPopup_Confirm("Third", "", [&] { ++confirmed; });  // another kind while up
    Frames(3);
    EXPECT_EQ(yes2, 0);
    EXPECT_FALSE(popups->GetPopup(ePopupType::YES_NO)->IsShown());
    EXPECT_TRUE(BackdropUp());  // the replaced popup's hide does not take the backdrop away
    EXPECT_EQ(popups->CurrentPopup(), popups->GetPopup(ePopupType::CONFIRM));

    // Bindings and the popup controls were taken once: one key, one answer; the screen's map comes back.
    EXPECT_EQ(popups->RegisteredBindingCount(), 2);
    EXPECT_EQ(ControllerManager::CurrentControllerMapCategory(), Category::Popup);
    Key(Key::Y);
    Frames(3);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(BackdropUp());
    EXPECT_EQ(popups->RegisteredBindingCount(), 0);
    EXPECT_EQ(ControllerManager::CurrentControllerMapCategory(), Category::UI);
}

TEST_F(Popups, ATouchOutsideAnswersWhereItIsAllowed) {
    // The new-enemy popup waits for its OK: a tap outside does nothing.
    int ok = 0;
    popups->ShowPopup_NewEnemy(eEnemyType::HalfStep, [&] { ++ok; });
    Frames(2);
    ClickBackdrop();
    Frames(2);
    EXPECT_TRUE(popups->GetPopup(ePopupType::NEW_ENEMY)->IsShown());
    Key(Key::Escape);  // back answers like OK there
    Frames(3);
    EXPECT_EQ(ok, 1);

    // Where a tap may close it, the caller still hears back: a routine waiting with the
    // match paused goes on.
    popups->GetPopup(ePopupType::NEW_ENEMY)->m_bCanBeDismissedByTouch = true;
    bool answered = false;
    bool resumed = false;
    struct Host : engine::Component {};
    auto* host = m_engine.CreateGameObject("NewEnemyRoutine")->AddComponent<Host>();
    auto wait = [&answered] { return answered; };
    auto routine = [&]() -> engine::Routine {
        popups->ShowPopup_NewEnemy(eEnemyType::HalfStep, [&] { answered = true; });
        co_await engine::Until(wait);
        resumed = true;
    };
    host->StartRoutine(routine());
    Frames(2);
    ClickBackdrop();
    Frames(3);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(resumed);
    EXPECT_FALSE(BackdropUp());

    int no = 0;
    popups->ShowPopup_YesNo("Q", "", [] {}, [&] { ++no; });
    Frames(2);
    ClickBackdrop();
    Frames(2);
    EXPECT_EQ(no, 1);
}

TEST_F(Popups, AControllerFocusesTheAnswerAndGivesTheScreenItsSelectionBack) {
    auto* screen = MakeElement<calyx::uitest::ProbeState>("Screen");
    calyx::UIBaseSelectable* play = MakeButton("Play", screen);
    screen->AddSelectableElement(play);
    screen->m_kInitialSelection = play;
    calyx::UIManager* manager = MakeManager({screen});
    ConnectPad(true);
    manager->ChangeState(screen);
    Frames(2);
    ASSERT_EQ(Selected(), play->GetGameObject());

    int yes = 0, no = 0;
    popups->ShowPopup_YesNo("Q", "", [&] { ++yes; }, [&] { ++no; });
    Frames(2);
    PopupBase* p = popups->CurrentPopup();
    EXPECT_EQ(Selected(), Child(p, "Yes"));
    Frame(engine::GamepadButtonEvent{0, engine::GamepadButton::DPadRight, true});
    EXPECT_EQ(Selected(), Child(p, "No"));
    Frame(engine::GamepadButtonEvent{0, engine::GamepadButton::A, true});  // A is submit and yes: one answer, the focused one
    Frames(3);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(Selected(), play->GetGameObject());
}

TEST_F(Popups, AKindTheSceneLacksShowsNothingAndSaysSo) {
    bool called = false;
    auto* bare = m_engine.CreateGameObject("Empty")->AddComponent<PopupManager>();
    EXPECT_FALSE(bare->ShowPopup_Confirm("T", "M", [&] { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(bare->CurrentPopup(), nullptr);
}

class PopupDetails : public Popups {};

TEST_F(PopupDetails, EnemyRecordFillsTheCard) {
    std::ifstream in(std::string(build::kSourceContentDir) + "/enemies.json");
    nlohmann::json j = nlohmann::json::parse(in)["enemies"][0];
    j["damage"] = -1;
    j["suggestedTowers"] = {"Base", "Ice", "Laser"};
    std::vector<ContentError> errors;
    ContentReader reader("enemies.json", errors);
    const EnemyData data = reader.ReadEnemy(calyx::JsonTree(j).Root(), "enemies[0]");
    ASSERT_TRUE(errors.empty());

    auto* p = static_cast<PopupEnemyBase*>(popups->GetPopup(ePopupType::ENEMY_WIKI));
    p->GetGameObject()->SetActive(true);
    p->PopulateEnemyData(data);
    EXPECT_EQ(p->m_uiTitleLabel.Get()->GetText(), EnemyDataManager::GetLocalizationName(eEnemyType::HalfStep));
    EXPECT_TRUE(p->m_uiDamageInfiniteImage.Get()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(p->m_uiDamageValueLabel.Get()->GetText(), "");
    EXPECT_EQ(p->m_uiTypeLabel.Get()->GetText(), calyx::LocalizationManager::Localize("ENE_WIKI_TYPE", "ENEMIES"));
    int shown = 0;
    for (const auto& img : p->m_auiSuggestedTowersImages) shown += img.Get()->GetGameObject()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 3);
    EXPECT_FALSE(p->m_auiSuggestedTowersImages[3].Get()->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(p->m_uiSpeedGaugeImage.Get()->GetTransform()->LocalScale().x, 0.32f / 0.42f * 0.5f);

    popups->ShowPopup_EnemyWiki(eEnemyType::BigFoot);  // a damage of 2 and a fast or slow gauge
    EXPECT_FALSE(p->m_uiDamageInfiniteImage.Get()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(p->m_uiDamageValueLabel.Get()->GetText(), "2");
}

TEST_F(PopupDetails, TowerLevelsStepWithinTheirRange) {
    popups->ShowPopup_TowerWiki(eTowerType::Base);
    auto* p = static_cast<PopupTowerBase*>(popups->CurrentPopup());
    Frames(2);
    const TowerData& base = TowerDataManager::GetTower(eTowerType::Base);
    EXPECT_EQ(p->m_uiCostValueLabel.Get()->GetText(), std::to_string(base.Levels()[0].Cost()));
    EXPECT_EQ(p->m_uiMessageLabel.Get()->GetText(), TowerDataManager::GetLocalizationLongDescription(eTowerType::Base));
    p->OnChangeSelection_Previous();  // at level 0: nothing
    EXPECT_EQ(p->CurrentLevel(), 0);
    Key(Key::Right);  // the popup map's right
    EXPECT_EQ(p->CurrentLevel(), 1);
    EXPECT_EQ(p->m_uiCostValueLabel.Get()->GetText(), std::to_string(base.Levels()[1].Cost()));
    Click(p->m_auiTowerLevelButtons[2].Get()->GetGameObject());
    EXPECT_EQ(p->CurrentLevel(), 2);
    p->OnChangeSelection_Next();
    EXPECT_EQ(p->CurrentLevel(), 2);
    const float signX = p->m_uiSelectionSignImage.Get()->GetGameObject()->GetComponent<engine::RectTransform>()->AnchoredPosition().x;
    const float buttonX = p->m_auiTowerLevelButtons[2].Get()->GetGameObject()->GetComponent<engine::RectTransform>()->AnchoredPosition().x;
    EXPECT_FLOAT_EQ(signX, buttonX);
}

}  // namespace
}  // namespace duskmere
