/*
 * Creates the popup canvas, its backdrop and nine popups, then hands them to a PopupManager. The
 * templates each start from Panel, which puts the popup component on the panel's own object, then
 * add labels, pictures and gauges and store them in the popup's public fields. Texts and sprites
 * stay blank here; Setup and the Populate methods of the popup classes write them later. Clicks
 * run from a button to the popup's answer methods, backdrop taps and keys through the manager. The
 * manager object is switched off while its fields are filled and on again as the last step.
 */
#include "game/ui/popups/PopupBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationProperties.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "framework/calyx/input/InputConsts.h"
#include "game/content/ArtManifest.h"
#include "game/content/GameContent.h"
#include "game/ui/UiKit.h"
#include "game/ui/popups/PopupDetails.h"

namespace duskmere {

namespace {

using engine::TextAnchor;
using engine::Vector2;
using calyx::SheetType;
namespace Action = calyx::InputConsts::Action;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kAnswerSize{380, 120};

// bYes is looked at first, so bOk counts only when bYes is false: {} gives one OK button, {true,
// false} the yes/no pair, and {false, false} no button at all, as the wait popup has it.
struct Answers {
    bool bYes = false;  // a yes and a no button instead of one OK
    bool bOk = true;
};

// The panel of a popup with its title and message; the popup is its own root.
template <class T>
T* Panel(engine::Engine& e, engine::Component* kParent, const std::string& sName, ePopupType eType, Vector2 vSize,
         bool bDismissable) {
    // The panel picture's object also carries the popup component, so what is later parented to
    // the popup lands inside the panel.
    engine::Image* panel = uikit::Picture(e, kParent, sName, "ui/panel", vSize);
    engine::GameObject* go = panel->GetGameObject();
    T* popup = go->AddComponent<T>();
    popup->SetRoot(go);
    popup->m_ePopupType = eType;
    popup->m_bCanBeDismissedByTouch = bDismissable;
    return popup;
}

void Titles(engine::Engine& e, PopupBase* kPopup, Vector2 vSize, Vector2 vMessagePos, Vector2 vMessageSize,
            float fMessageFont = 40) {
    // The title hangs 95 below the panel's upper edge, whatever the height: 640 / 2 - 95 gives y =
    // 225 and 920 / 2 - 95 gives 365. Its width leaves 60 free on both sides.
    kPopup->m_uiTitleLabel = uikit::Label(e, kPopup, "Title", "", 64, {vSize.x - 120, 110}, {0, vSize.y / 2 - 95},
                                          TextAnchor::MiddleCenter, uikit::kGoldColor);
    kPopup->m_uiMessageLabel =
        uikit::Label(e, kPopup, "Message", "", fMessageFont, vMessageSize, vMessagePos, TextAnchor::MiddleCenter);
}

// Adds the answer buttons at height fY and makes one of them the popup's initial selection. The
// handlers keep kPopup as a plain pointer, so the popup has to live as long as its buttons, which
// are created under it. With both flags false nothing is added and m_kInitialSelection stays
// unset.
void AnswerButtons(engine::Engine& e, PopupBase* kPopup, float fY, Answers answers) {
    if (answers.bYes) {
        uikit::ButtonParts yes = uikit::TextButton(e, kPopup, "Yes", "TUT_YES", SheetType::ADV_TUTORIAL, kAnswerSize, {-230, fY});
        uikit::ButtonParts no = uikit::TextButton(e, kPopup, "No", "TUT_NO", SheetType::ADV_TUTORIAL, kAnswerSize, {230, fY});
        yes.kButton->OnClick.Subscribe([kPopup] { kPopup->OnOkYesConfirm_Clicked(); });
        no.kButton->OnClick.Subscribe([kPopup] { kPopup->OnNoCancel_Clicked(); });
        kPopup->AddSelectableElement(yes.kElement);
        kPopup->AddSelectableElement(no.kElement);
        uikit::LinkRow({yes.kButton, no.kButton});
        // Yes is what a controller starts on; the no button is one step along the row linked just
        // above.
        kPopup->m_kInitialSelection = yes.kElement;
        uikit::AddFlare(e, yes);
    } else if (answers.bOk) {
        uikit::ButtonParts ok = uikit::TextButton(e, kPopup, "Ok", "UI_OK", SheetType::UI, kAnswerSize, {0, fY});
        // OK gives the positive answer, the same call as yes, so a caller of a one-button popup is
        // answered through its yes/OK callback.
        ok.kButton->OnClick.Subscribe([kPopup] { kPopup->OnOkYesConfirm_Clicked(); });
        kPopup->AddSelectableElement(ok.kElement);
        kPopup->m_kInitialSelection = ok.kElement;
        uikit::AddFlare(e, ok);
    }
}

// Builds a plain message box. bPicture changes only the layout, a taller panel with a lower and
// smaller message, while the type T decides whether a picture is made, so the two have to agree:
// the PopupCustomImage kinds pass true. The answer row sits 120 above the lower edge: y = -200 for
// height 640, -260 for 760.
template <class T>
T* MessagePopup(engine::Engine& e, engine::Component* kParent, const std::string& sName, ePopupType eType, Answers answers,
                bool bPicture = false) {
    const Vector2 size{1100, bPicture ? 760.0f : 640.0f};
    T* popup = Panel<T>(e, kParent, sName, eType, size, true);
    const float messageY = bPicture ? -40.0f : 25.0f;
    Titles(e, popup, size, {0, messageY}, {size.x - 140, bPicture ? 180.0f : 280.0f});
    // Checked at compile time because m_uiCustomImage exists only in PopupCustomImage and its
    // children; with a plain if the other kinds would not compile.
    if constexpr (std::is_base_of_v<PopupCustomImage, T>) {
        popup->m_uiCustomImage = uikit::Picture(e, popup, "Picture", "", {200, 200}, {0, 150});
    }
    AnswerButtons(e, popup, -size.y / 2 + 120, answers);
    return popup;
}

// A gauge: a dark bar and a fill that grows from its left end; scale 0.5 fills the bar.
engine::Image* Gauge(engine::Engine& e, engine::Component* kParent, const std::string& sName, Vector2 vPos,
                     engine::Image** kBase) {
    // The fill is made twice as wide as the bar, 720 against 360, to match the popups'
    // ms_fMaxGaugeScale of 0.5. A barrier of 5 out of 10 gets scale 0.25 and so a fill 180 wide,
    // half the bar. Change the factor 2 and that constant together.
    const Vector2 size{360, 30};
    engine::Image* base = uikit::Picture(e, kParent, sName + "Base", "ui/lifebar_back", size, vPos);
    engine::RectTransform* fillRect =
        uikit::Rect(e, base, sName, {0, 0.5f}, {size.x * 2, size.y - 8}, {4, 0}, {0, 0.5f});
    auto* fill = fillRect->GetGameObject()->AddComponent<engine::Image>();
    fill->SetSprite(ArtManifest::Of(e).Sprite("ui/lifebar_fill"));
    // Neither the bar nor its fill takes taps; a gauge is there to be read.
    fill->SetRaycastTarget(false);
    base->SetRaycastTarget(false);
    // kBase is an optional second result; a null pointer means the caller has no use for the bar
    // itself.
    if (kBase) *kBase = base;
    return fill;
}

// The width of 300 is the one kLabelX is worked out from. Positions are centres, so a new width
// needs a new kLabelX or the column's left edge moves.
engine::Text* RowLabel(engine::Engine& e, engine::Component* kParent, const std::string& sName, Vector2 vPos) {
    return uikit::Label(e, kParent, sName, "", 36, {300, 70}, vPos, TextAnchor::MiddleLeft, uikit::kDimColor);
}
// Tied to kValueX in the same way: half of the 360 width is added to the left edge.
engine::Text* RowValue(engine::Engine& e, engine::Component* kParent, const std::string& sName, Vector2 vPos) {
    return uikit::Label(e, kParent, sName, "", 40, {360, 70}, vPos, TextAnchor::MiddleLeft, uikit::kTextColor);
}

constexpr Vector2 kDetailSize{1400, 920};
constexpr float kLabelX = 30 + 150;   // centre of a 300-wide label starting at x = 30
constexpr float kValueX = 360 + 180;  // centre of a 360-wide value starting at x = 360

// Builds the enemy detail box: portrait and description on the left, rows of facts on the right. T
// must derive from PopupEnemyBase, whose fields are filled here. The rows start at y = 250 and
// step down by 85, which puts energy at 165, damage at 80, barrier at -5 and speed at -90.
template <class T>
T* EnemyPopup(engine::Engine& e, engine::Component* kParent, const std::string& sName, ePopupType eType, bool bDismissable) {
    T* p = Panel<T>(e, kParent, sName, eType, kDetailSize, bDismissable);
    Titles(e, p, kDetailSize, {-400, -190}, {480, 200}, 30);
    p->m_uiEnemyImage = uikit::Picture(e, p, "Portrait", "", {320, 320}, {-400, 110});
    float y = 250;
    p->m_uiTypeLabel = RowLabel(e, p, "TypeLabel", {kLabelX, y});
    p->m_uiTypeValueLabel = RowValue(e, p, "TypeValue", {kValueX, y});
    y -= 85;
    p->m_uiEnergyLabel = RowLabel(e, p, "EnergyLabel", {kLabelX, y});
    p->m_uiEnergyValueLabel = RowValue(e, p, "EnergyValue", {kValueX, y});
    y -= 85;
    p->m_uiDamageLabel = RowLabel(e, p, "DamageLabel", {kLabelX, y});
    p->m_uiDamageValueLabel = RowValue(e, p, "DamageValue", {kValueX, y});
    // No art for infinity: a clear image carrying the sign, switched as one.
    engine::Image* infinite = uikit::Picture(e, p, "DamageInfinite", "", {80, 70}, {360 + 40, y});
    // With alpha 0 the image itself is not seen, and the sign hangs under it as a child, so
    // PopulateEnemyData can hide or show both by switching one object. It is 80 wide and centred
    // at 400, so it starts at x = 360 like the value texts.
    infinite->SetColor({1, 1, 1, 0});
    infinite->SetRaycastTarget(false);
    uikit::Label(e, infinite, "Sign", "\u221E", 56, {80, 70}, {}, TextAnchor::MiddleCenter, uikit::kGoldColor);
    p->m_uiDamageInfiniteImage = infinite;
    y -= 85;
    // One variable serves both gauges: Gauge overwrites it on each call, so it has to be copied to
    // the popup's field before the next call.
    engine::Image* base = nullptr;
    p->m_uiBarrierLabel = RowLabel(e, p, "BarrierLabel", {kLabelX, y});
    p->m_uiBarrierGaugeImage = Gauge(e, p, "BarrierGauge", {kValueX, y}, &base);
    p->m_uiBarrierGaugeBaseImage = base;
    y -= 85;
    p->m_uiSpeedLabel = RowLabel(e, p, "SpeedLabel", {kLabelX, y});
    p->m_uiSpeedGaugeImage = Gauge(e, p, "SpeedGauge", {kValueX, y}, &base);
    p->m_uiSpeedGaugeBaseImage = base;
    p->m_uiSuggestedTowersLabel = uikit::Label(e, p, "TowersLabel", "", 36, {660, 60}, {360, -170},
                                               TextAnchor::MiddleCenter, uikit::kDimColor);
    // Four slots 110 wide, 150 apart, centred at x = 135, 285, 435 and 585; their middle is 360,
    // right under the heading. The number made here is also the most towers PopulateEnemyData can
    // show.
    for (int i = 0; i < 4; ++i) {
        engine::Image* img = uikit::Picture(e, p, "Tower" + std::to_string(i), "", {110, 110}, {135.0f + 150.0f * i, -265});
        img->SetRaycastTarget(false);
        p->m_auiSuggestedTowersImages.emplace_back(img);
    }
    AnswerButtons(e, p, -kDetailSize.y / 2 + 115, {});
    return p;
}

// One curve drives both X and Y, so the object keeps its proportions while it shrinks and grows.
engine::AnimationClipPtr ScaleClip(const char* sName, std::vector<engine::Keyframe> keys) {
    auto clip = std::make_shared<engine::AnimationClip>(sName);
    engine::AnimationCurve curve(keys);
    clip->SetCurve("", engine::AnimProperty::LocalScaleX, curve);
    clip->SetCurve("", engine::AnimProperty::LocalScaleY, curve);
    return clip;
}

// Builds the tower detail box. Frequency stands above the level buttons because it belongs to the
// whole tower; range, damage and cost stand below them and change with the chosen level. T must
// derive from PopupTowerBase.
template <class T>
T* TowerPopup(engine::Engine& e, engine::Component* kParent, const std::string& sName, ePopupType eType, bool bDismissable) {
    T* p = Panel<T>(e, kParent, sName, eType, kDetailSize, bDismissable);
    Titles(e, p, kDetailSize, {-400, -190}, {480, 220}, 30);
    p->m_uiTowerImage = uikit::Picture(e, p, "Portrait", "", {320, 320}, {-400, 110});
    engine::Image* base = nullptr;
    p->m_uiFrequencyLabel = RowLabel(e, p, "FrequencyLabel", {kLabelX, 260});
    p->m_uiFrequencyGaugeImage = Gauge(e, p, "FrequencyGauge", {kValueX, 260}, &base);
    p->m_uiFrequencyGaugeBaseImage = base;

    // Level buttons: a tap or the controller's left/right shows that level.
    auto down = ScaleClip("Down", {{0, 1}, {0.08f, 0.86f}});
    // Up begins at 0.86, the scale where Down ends, so the two join without a jump; it then
    // overshoots to 1.1 and settles at 1. The same two clips are shared by the three level
    // buttons.
    auto up = ScaleClip("Up", {{0, 0.86f}, {0.1f, 1.1f}, {0.18f, 1}});
    std::vector<engine::Button*> row;
    // Button i shows level i, counted from 0. Centres are x = 180, 370 and 560, leaving 40 between
    // buttons 150 wide.
    for (int i = 0; i < 3; ++i) {
        uikit::ButtonParts b = uikit::TextButton(e, p, "Level" + std::to_string(i), "", SheetType::NONE, {150, 150},
                                                 {180.0f + 190.0f * i, 130});
        b.kImage->SetSprite(ArtManifest::Of(e).Sprite("ui/panel"));
        engine::Image* icon = uikit::Picture(e, b.kImage, "Icon", "", {120, 120});
        // The icon covers much of the button; with its own raycast off, the tap goes to the button
        // beneath.
        icon->SetRaycastTarget(false);
        engine::GameObject* go = b.kImage->GetGameObject();
        auto* anim = go->AddComponent<engine::Animation>();
        anim->AddClip(down);
        anim->AddClip(up);
        auto* level = go->AddComponent<ButtonTowerLevel>();
        level->m_kImage = icon;
        level->m_oAnimator = anim;
        // These names have to equal the ones given to ScaleClip, since the clips are looked up by
        // name. No idle clip is named, so a button comes to rest after Up.
        level->m_oAnimationClipDown = "Down";
        level->m_oAnimationClipUp = "Up";
        // i is captured by value, so each handler keeps its own level number after the loop has
        // moved on.
        b.kButton->OnClick.Subscribe([p, i] { p->OnTowerLevelSelected(i); });
        // The order of adding matters: PopupTowerBase uses the level number as the index into this
        // list.
        p->m_auiTowerLevelButtons.emplace_back(level);
        p->AddSelectableElement(b.kElement);
        row.push_back(b.kButton);
    }
    uikit::LinkRow(row);
    // Starts under the first button (x = 180), the level a fresh popup shows. UpdateTowerInfo
    // later changes only its x, so the height of 30 set here is kept.
    p->m_uiSelectionSignImage = uikit::Picture(e, p, "SelectionSign", "ui/star_full", {48, 48}, {180, 30});
    p->m_uiSelectionSignImage.Get()->SetRaycastTarget(false);
    p->m_uiRangeLabel = RowLabel(e, p, "RangeLabel", {kLabelX, -60});
    p->m_uiRangeGaugeImage = Gauge(e, p, "RangeGauge", {kValueX, -60}, &base);
    p->m_uiRangeGaugeBaseImage = base;
    p->m_uiDamageLabel = RowLabel(e, p, "DamageLabel", {kLabelX, -145});
    p->m_uiDamageValueLabel = RowValue(e, p, "DamageValue", {kValueX, -145});
    p->m_uiCostLabel = RowLabel(e, p, "CostLabel", {kLabelX, -230});
    p->m_uiCoinImage = uikit::Picture(e, p, "Coin", "ui/coin", {56, 56}, {390, -230});
    p->m_uiCoinImage.Get()->SetRaycastTarget(false);
    // Moved 70 to the right to clear the coin: the coin spans x = 362 to 418 and the text begins
    // at 430.
    p->m_uiCostValueLabel = RowValue(e, p, "CostValue", {kValueX + 70, -230});
    // Has to come before the navigation block below, which finds the OK button through the
    // m_kInitialSelection set by this call.
    AnswerButtons(e, p, -kDetailSize.y / 2 + 115, {});
    // The OK button sits under the level row for the controller.
    if (calyx::UIBaseSelectable* ok = p->m_kInitialSelection.Get()) {
        for (engine::Button* b : row) {
            // The navigation is read, changed in one direction and written back, so the links
            // LinkRow made along the row survive.
            engine::Navigation nav = b->GetNavigation();
            nav.selectOnDown = ok->Button();
            b->SetNavigation(nav);
        }
        engine::Navigation nav = ok->Button()->GetNavigation();
        // Up from OK leads to the first level button, whichever level is being shown.
        nav.selectOnUp = row.front();
        ok->Button()->SetNavigation(nav);
    }
    // Right steps to the next level and left to the previous one: the same axis action is bound
    // twice, once for its positive and once for its negative press.
    p->AddInputBinding([p](const engine::InputActionEventData&) { p->OnChangeSelection_Next(); },
                       engine::InputActionEventType::ButtonJustPressed, Action::UIHorizontal);
    p->AddInputBinding([p](const engine::InputActionEventData&) { p->OnChangeSelection_Previous(); },
                       engine::InputActionEventType::NegativeButtonJustPressed, Action::UIHorizontal);
    return p;
}

}  // namespace

PopupManager* BuildPopupManager(engine::Engine& e, int iSortOrder) {
    engine::Canvas* canvas = engine::Canvas::Create(e, "Popups", iSortOrder);
    engine::GameObject* managerObject = e.CreateGameObject("PopupManager", canvas->GetTransform());
    // Off while the fields are being filled, so the manager first becomes active with its popups,
    // key bindings, sound and root in place.
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<PopupManager>();

    // The backdrop and the popups are siblings, so a tap on a popup never reaches the backdrop.
    engine::RectTransform* root = uikit::Stretch(e, canvas, "PopupRoot");
    // Created before the popups, so it comes first among the root's children, with the popups
    // after it.
    engine::RectTransform* backdropRect = uikit::Stretch(e, root, "Backdrop");
    auto* backdrop = backdropRect->GetGameObject()->AddComponent<engine::Image>();
    backdrop->SetColor({0.03f, 0.02f, 0.08f, 0.72f});
    auto* backdropButton = backdropRect->GetGameObject()->AddComponent<engine::Button>();
    // The backdrop is a button only to catch taps: it shows no pressed state, and with navigation
    // off a controller cannot move onto it.
    backdropButton->SetTransition(engine::Selectable::Transition::None);
    engine::Navigation none;
    none.mode = engine::Navigation::Mode::None;
    backdropButton->SetNavigation(none);
    // The tap goes to the manager and not to a popup, because one backdrop serves all the popups.
    backdropButton->OnClick.Subscribe([manager] { manager->HidePopupFromTouchOut(); });

    std::vector<PopupBase*> popups;
    popups.push_back(MessagePopup<PopupYesNo>(e, root, "PopupYesNo", ePopupType::YES_NO, {true, false}));
    popups.push_back(MessagePopup<PopupConfirm>(e, root, "PopupConfirm", ePopupType::CONFIRM, {}));
    popups.push_back(MessagePopup<PopupWait>(e, root, "PopupWait", ePopupType::WAIT, {false, false}));
    popups.push_back(
        MessagePopup<PopupCongratulation>(e, root, "PopupCongratulation", ePopupType::CONGRATULATION, {}, true));
    popups.push_back(MessagePopup<PopupCombo>(e, root, "PopupCombo", ePopupType::COMBO, {}, true));
    popups.push_back(EnemyPopup<PopupNewEnemy>(e, root, "PopupNewEnemy", ePopupType::NEW_ENEMY, false));
    popups.push_back(EnemyPopup<PopupEnemyWiki>(e, root, "PopupEnemyWiki", ePopupType::ENEMY_WIKI, true));
    popups.push_back(TowerPopup<PopupNewTower>(e, root, "PopupNewTower", ePopupType::NEW_TOWER, false));
    popups.push_back(TowerPopup<PopupTowerWiki>(e, root, "PopupTowerWiki", ePopupType::TOWER_WIKI, true));
    for (PopupBase* p : popups) {
        manager->m_akPopups.emplace_back(p);
        // Popups start switched off, so none is on screen until it is asked for.
        p->GetGameObject()->SetActive(false);
    }

    // Keys answer when no button has the controller's focus (with one, its press answers).
    auto focus = [&e] { return engine::EventSystem::Of(e).CurrentSelectedGameObject() != nullptr; };
    // The current popup is looked up at each press, as it changes over time and may be null.
    // Without the focus test, one press could both click the selected button and answer here.
    manager->m_akInputActionBinder.push_back(std::make_unique<calyx::InputActionBinder>(
        [manager, focus](const engine::InputActionEventData&) {
            if (PopupBase* p = manager->CurrentPopup(); p && !focus()) p->OnOkYesConfirm_Clicked();
        },
        engine::InputActionEventType::ButtonJustPressed, Action::OkYesConfirm));
    // No focus test here: cancel answers no even while a button is selected. This also holds for
    // popups with a lone OK button, whose caller then gets the no/cancel answer.
    manager->m_akInputActionBinder.push_back(std::make_unique<calyx::InputActionBinder>(
        [manager](const engine::InputActionEventData&) {
            if (PopupBase* p = manager->CurrentPopup()) p->OnNoCancel_Clicked();
        },
        engine::InputActionEventType::ButtonJustPressed, Action::NoCancel));
    manager->m_sndPopUpAppearSound = GameContent::Sound(e, "UI/Click");
    // The root holds the backdrop as well as the popups, so switching this object affects them
    // together.
    manager->m_oRoot = root->GetGameObject();
    managerObject->SetActive(true);
    return manager;
}

}  // namespace duskmere
