/*
 * Builds the whole in-match UI in code: one canvas, a root object for each screen, the widgets on
 * it, and the manager that switches between the screens. BuildMatchScreens runs first to last in a
 * single call. It makes the manager's object inactive, lets MatchScreensBuilder make the screens,
 * puts them in the manager's state list, adds the tutorial and fade layers above them, and then
 * switches the manager on. Button clicks go through small handlers to methods of a screen or of
 * the manager, so no game rule is decided here. The start screen's tower row is the exception to
 * the single call: it needs the level's data, so a stored function makes it later. Creation order
 * matters, because later children of the canvas lie above earlier ones.
 */
#include <string>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "framework/calyx/video/GenericVideoPlayer.h"
#include "framework/calyx/input/InputConsts.h"
#include "game/content/ArtManifest.h"
#include "game/core/SortingLayers.h"
#include "game/match/CameraFraming.h"
#include "game/match/GameplayManager.h"
#include "game/profile/DataManager.h"
#include "game/ui/UiKit.h"
#include "game/ui/match/MatchScreens.h"
#include "game/ui/match/Tutorials.h"
#include "game/ui/popups/PopupBuilder.h"

namespace duskmere {

namespace Action = calyx::InputConsts::Action;
using engine::TextAnchor;
using engine::Vector2;

// A short-lived helper that holds just the two references and no state of its own. The screens
// keep what it makes, so a handler that outlives the build must capture Refs or pointers to the
// screens and never this helper. It is a friend of the start and gameplay screens, which lets
// StartRow fill the private row of the start screen.
struct MatchScreensBuilder {
    engine::Engine& e;
    GameplayManager& match;

    // A button with an art picture, an optional caption (a key of the UI sheet) and the shared looks.
    uikit::ButtonParts Button(engine::Component* kParent, const std::string& sName, const std::string& sArt, Vector2 vSize,
                              Vector2 vPos, Vector2 vAnchor, const std::string& sCaptionKey = {}, float fFont = 40) {
        // The picture, the button, its effects and the selectable element all sit on one object,
        // so moving or hiding that object takes them along. The effects are added before
        // StyleButton because it is handed them.
        uikit::ButtonParts p;
        p.kImage = uikit::Picture(e, kParent, sName, sArt, vSize, vPos, vAnchor);
        engine::GameObject* go = p.kImage->GetGameObject();
        p.kButton = go->AddComponent<engine::Button>();
        p.kEffects = go->AddComponent<calyx::ButtonEffects>();
        uikit::StyleButton(e, p.kButton, p.kImage, p.kEffects);
        p.kElement = go->AddComponent<calyx::UIBaseSelectable>();
        p.kElement->SetButton(p.kButton);
        // Without a key the caption stays unset in the returned parts, so a caller that passes
        // none must not use kCaption. The text box is 20 narrower and 8 lower than the button: a
        // 360 by 120 button gets a 340 by 112 caption.
        if (!sCaptionKey.empty())
            p.kCaption = uikit::LocalizedLabel(e, p.kImage, sName + "Caption", sCaptionKey, calyx::SheetType::UI, fFont,
                                               {vSize.x - 20, vSize.y - 8});
        return p;
    }

    template <class T>
    T* State(engine::Canvas* canvas, const char* sName) {
        engine::RectTransform* rt = uikit::Stretch(e, canvas, sName);
        T* s = rt->GetGameObject()->AddComponent<T>();
        // The screen's component sits on the very object it has as its root, which fills the
        // canvas. Widgets made with the screen as parent therefore belong to that root.
        s->SetRoot(rt->GetGameObject());
        return s;
    }

    // A centred panel with a title (a key of the UI sheet; none: the screen writes it), for the menus.
    engine::Image* Panel(engine::Component* kParent, const std::string& sTitleKey, Vector2 vSize, engine::Text** kTitle = nullptr) {
        // A veil over the board first, so the menu reads.
        engine::RectTransform* veil = uikit::Stretch(e, kParent, "Veil");
        auto* vi = veil->GetGameObject()->AddComponent<engine::Image>();
        vi->SetColor({0.05f, 0.03f, 0.12f, 0.55f});
        engine::Image* panel = uikit::Picture(e, kParent, "Panel", "ui/panel", vSize);
        // The title is placed from the panel's centre, 90 below its top edge: a 720 high panel
        // puts it at 360 - 90 = 270. With an empty key a plain label is made, with no text until
        // someone sets it.
        engine::Text* t = sTitleKey.empty()
                              ? uikit::Label(e, panel, "Title", "", 72, {vSize.x - 80, 110}, {0, vSize.y / 2 - 90},
                                             TextAnchor::MiddleCenter, uikit::kGoldColor)
                              : uikit::LocalizedLabel(e, panel, "Title", sTitleKey, calyx::SheetType::UI, 72,
                                                      {vSize.x - 80, 110}, {0, vSize.y / 2 - 90}, TextAnchor::MiddleCenter,
                                                      uikit::kGoldColor);
        // Callers that never touch the title again leave kTitle null; the start and success
        // screens pass a pointer, to keep the label in their state.
        if (kTitle) *kTitle = t;
        return panel;
    }

    // The row: imposed kinds first, then the free picks, filled with the default picks. Made
    // at the first show, once the match has read its level.
    void StartRow(UIGameStartState* s, engine::Image* panel) {
        // The level must be loaded by now, since the number of slots and the imposed kinds both
        // come from it. The slot lists below are appended to and not cleared, so this is to run
        // once for a screen.
        const LevelData& level = match.LevelData();
        uikit::ButtonParts play{};
        // Only the element was kept by the screen, so the play button is found again through it.
        // The other parts stay null and are not used below.
        play.kElement = s->m_uiPlayButton.Get();
        play.kButton = play.kElement ? play.kElement->Button() : nullptr;
        // The number of imposed kinds is also the index of the first free pick. It is taken from
        // the level and not from the row, which grows in the loop below.
        s->m_iImposed = static_cast<int>(level.Towers().size());
        s->m_aeTowerTypes = level.Towers();
        std::vector<eTowerType> unlocked = DataManager::UnlockedTowers();
        for (int j = 0; j < level.UserTowers(); ++j) {
            // Each free pick takes the first unlocked kind that the row does not hold yet, and is
            // added before the next search, so no kind is picked twice. With A imposed, A, B and C
            // unlocked and three free picks, the row becomes A, B, C and INVALID: the last pick
            // finds nothing left and stays empty.
            eTowerType pick = eTowerType::INVALID;
            for (eTowerType k : unlocked)
                if (std::find(s->m_aeTowerTypes.begin(), s->m_aeTowerTypes.end(), k) == s->m_aeTowerTypes.end()) {
                    pick = k;
                    break;
                }
            s->m_aeTowerTypes.push_back(pick);
        }
        const int n = static_cast<int>(s->m_aeTowerTypes.size());
        constexpr float kW = 200, kGap = 30;
        // The row is centred on the panel. Four slots take 4 * 200 + 3 * 30 = 890, so the first
        // centre is at -445 + 100 = -345 and the others follow 230 apart, at -115, 115 and 345.
        const float total = n * kW + (n - 1) * kGap;
        std::vector<engine::Button*> row;
        for (int i = 0; i < n; ++i) {
            const Vector2 pos{-total / 2 + kW / 2 + i * (kW + kGap), 20};
            const bool bFree = i >= s->m_iImposed;
            uikit::ButtonParts b = Button(panel, fmt::format("Slot ({})", i), "ui/button", {kW, 220}, pos, {0.5f, 0.5f});
            auto* img = uikit::Picture(e, b.kImage, "Tower", "ui/play", {150, 150}, {0, 20});
            // The portrait lies over the button, so it is left out of the pointer's hit test and a
            // tap on it reaches the button.
            img->SetRaycastTarget(false);
            auto* name = uikit::Label(e, b.kImage, "Name", "", 30, {kW + 60, 50}, {0, -130}, TextAnchor::MiddleCenter,
                                      bFree ? uikit::kGoldColor : uikit::kTextColor);
            // The three lists run in step with m_aeTowerTypes: index i is the same slot in all
            // four. Imposed slots are in them too, so an index from CyclePick can be used without
            // an offset.
            s->m_akSlotImages.emplace_back(img);
            s->m_akSlotNames.emplace_back(name);
            s->m_akSlotButtons.emplace_back(b.kElement);
            // An imposed slot is shown but cannot be pressed. It gets no click handler, is not a
            // selectable element and is left out of the controller's row, so focus links run
            // between free picks only.
            b.kButton->SetInteractable(bFree);
            if (bFree) {
                engine::Ref<UIGameStartState> self(s);
                // The slot's index is copied into the handler, because the loop variable is gone
                // by the time of the click. The Ref is tested first, as in the other handlers
                // here.
                b.kButton->OnClick.Subscribe([self, i] {
                    if (self) self->CyclePick(i);
                });
                s->AddSelectableElement(b.kElement);
                row.push_back(b.kButton);
            }
        }
        // Picks above the play button for the controller.
        for (engine::Button* b : row) {
            // The navigation is read, changed and written back, so that links already on the
            // button are kept while down is pointed at play.
            engine::Navigation nav = b->GetNavigation();
            nav.selectOnDown = play.kButton;
            b->SetNavigation(nav);
        }
        uikit::LinkRow(row);
        // Up from play leads to the first free pick. This is a new Navigation, which replaces the
        // one play had; when the level has no free picks, play keeps what it has.
        if (!row.empty()) {
            engine::Navigation nav;
            nav.selectOnUp = row.front();
            play.kButton->SetNavigation(nav);
        }
    }

    UIGameStartState* Start(engine::Canvas* canvas) {
        auto* s = State<UIGameStartState>(canvas, "Start");
        s->m_iControllerMapCategory = calyx::InputConsts::Category::UI;
        engine::Text* title = nullptr;
        engine::Image* panel = Panel(s, "", {1300, 720}, &title);
        s->m_tTitle = title;
        uikit::ButtonParts play = Button(panel, "Play", "ui/button", {360, 120}, {0, -250}, {0.5f, 0.5f}, "UI_PLAY", 54);
        engine::Ref<UIGameStartState> self(s);
        play.kButton->OnClick.Subscribe([self] {
            if (self) self->StartGame();
        });
        s->m_uiPlayButton = play.kElement;
        s->AddSelectableElement(play.kElement);
        // The controller starts on play, which exists from the build on, whereas the picks are
        // only made when the row is laid out.
        s->m_kInitialSelection = play.kElement;
        // Back to the wheel, with Esc or the controller's B too.
        uikit::ButtonParts back = Button(panel, "Back", "ui/button", {260, 110}, {-430, -250}, {0.5f, 0.5f}, "UI_BACK", 46);
        back.kButton->OnClick.Subscribe([self] {
            if (self) self->OnCancel();
        });
        engine::Navigation nav = back.kButton->GetNavigation();
        // With explicit navigation focus follows the links given here and is not looked up by
        // position, so right from Back leads to play.
        nav.mode = engine::Navigation::Mode::Explicit;
        nav.selectOnRight = play.kButton;
        back.kButton->SetNavigation(nav);
        s->m_uiBackButton = back.kElement;
        s->AddSelectableElement(back.kElement);
        s->AddInputBinding([self](const engine::InputActionEventData&) {
            if (self) self->OnCancel();
        }, engine::InputActionEventType::ButtonJustPressed, Action::UICancel);
        uikit::LocalizedLabel(e, panel, "Hint", "UI_START_HINT", calyx::SheetType::UI, 40, {1100, 60}, {0, 180},
                              TextAnchor::MiddleCenter, uikit::kDimColor);
        // The row is built long after BuildMatchScreens has returned and its local builder is
        // gone. So the function takes the engine, the screen and the panel, and makes a new
        // builder when called. The match is asked from the screen at that moment, which needs the
        // manager to be wired up already.
        engine::Ref<engine::Image> rowParent(panel);
        engine::Engine* pe = &e;
        s->m_fnBuildRow = [pe, s, rowParent] {
            if (engine::Image* p = rowParent.Get()) MatchScreensBuilder{*pe, *s->Match()}.StartRow(s, p);
        };
        return s;
    }

    UIGameplayState* Gameplay(engine::Canvas* canvas) {
        auto* s = State<UIGameplayState>(canvas, "Gameplay");
        s->m_bPreventDeselection = false;
        // The strip along the top, inside the inset the camera keeps free.
        engine::RectTransform* bar = uikit::Rect(e, s, "TopBar", {0.5f, 1}, {0, HudInsets::kTop}, {0, 0}, {0.5f, 1});
        // The anchors are spread over the full width of the top edge, so a width of 0 in the size
        // delta means exactly as wide as the canvas, at any resolution. The height stays that of
        // the camera's top inset.
        bar->SetAnchors({0, 1}, {1, 1});
        bar->SetSizeDelta({0, HudInsets::kTop});
        auto* barImg = bar->GetGameObject()->AddComponent<engine::Image>();
        barImg->SetColor({0.08f, 0.05f, 0.17f, 0.72f});
        // Widgets in the strip are anchored to its top edge, so half its height down is its middle
        // line.
        const float y = -HudInsets::kTop / 2;
        // Lives float over Bodrin; the strip keeps the coins.
        uikit::Picture(e, bar, "Coin", "ui/coin", {76, 76}, {70, y}, {0, 1});
        s->m_tCoins = uikit::Label(e, bar, "Coins", "", 56, {200, 90}, {210, y}, TextAnchor::MiddleLeft, uikit::kGoldColor, {0, 1});
        s->m_tWaves = uikit::Label(e, bar, "Waves", "", 50, {300, 90}, {-120, y}, TextAnchor::MiddleCenter, uikit::kTextColor,
                                   {0.5f, 1});
        // Call the next wave early: the ring fills down with the wait; the bonus shows beside it.
        uikit::ButtonParts skip = Button(bar, "SkipWave", "ui/play", {110, 110}, {90, y}, {0.5f, 1});
        // The ring is 130 across on a button of 110, so it shows 10 beyond the button all round.
        // It takes no taps, or it would cover the button it surrounds.
        auto* gauge = uikit::Picture(e, skip.kImage, "Gauge", "ui/gauge_ring", {130, 130});
        gauge->SetFillMethod(engine::FillMethod::Radial360);
        gauge->SetColor({1.0f, 0.85f, 0.45f, 0.8f});
        gauge->SetRaycastTarget(false);
        s->m_imgWaveDelay = gauge;
        s->m_tSkipBonus = uikit::Label(e, skip.kImage, "Bonus", "", 36, {120, 50}, {115, 0}, TextAnchor::MiddleLeft,
                                       uikit::kGoldColor);
        s->m_uiSkipWaveButton = skip.kElement;
        engine::Ref<UIGameplayState> self(s);
        skip.kButton->OnClick.Subscribe([self] {
            if (self) self->SkipWaveDelay();
        });
        // Tactic, fast forward and pause hang from the right edge at -330, -200 and -70. Being 130
        // apart and 110 wide, they keep 20 between them, and they stay in their corner when the
        // canvas gets wider.
        uikit::ButtonParts tactic = Button(bar, "Tactic", "ui/tactic", {110, 110}, {-330, y}, {1, 1});
        tactic.kButton->OnClick.Subscribe([self] {
            if (self) self->TacticToggle();
        });
        s->m_uiTacticPauseButton = tactic.kElement;
        // The button's own picture is handed to the screen, as with fast forward below, so the
        // screen can change how the button looks when the mode is switched on or off.
        s->m_imgTactic = tactic.kImage;
        uikit::ButtonParts ff = Button(bar, "FastForward", "ui/fast_forward", {110, 110}, {-200, y}, {1, 1});
        ff.kButton->OnClick.Subscribe([self] {
            if (self) self->FastForwardToggle();
        });
        s->m_uiFastForwardButton = ff.kElement;
        s->m_imgFastForward = ff.kImage;
        uikit::ButtonParts pause = Button(bar, "Pause", "ui/pause", {110, 110}, {-70, y}, {1, 1});
        pause.kButton->OnClick.Subscribe([self] {
            if (self) self->PauseRequest();
        });
        s->m_uiPauseButton = pause.kElement;
        for (auto* b : {skip.kElement, tactic.kElement, ff.kElement, pause.kElement}) s->AddSelectableElement(b);
        // The new enemy, under the bar on the left.
        uikit::ButtonParts ne = Button(s, "NewEnemy", "ui/button", {150, 150}, {100, -HudInsets::kTop - 100}, {0, 1});
        s->m_imgNewEnemy = uikit::Picture(e, ne.kImage, "Enemy", "ui/play", {110, 110});
        s->m_imgNewEnemy->SetRaycastTarget(false);
        uikit::LocalizedLabel(e, ne.kImage, "New", "UI_NEW_BADGE", calyx::SheetType::UI, 30, {150, 40}, {0, -95},
                              TextAnchor::MiddleCenter, uikit::kGoldColor);
        ne.kButton->OnClick.Subscribe([self] {
            if (self) self->ShowEnemyInfo();
        });
        s->m_kNewEnemyButton = ne.kElement;
        s->AddSelectableElement(ne.kElement);
        s->m_tBanner = uikit::Label(e, s, "Banner", "", 72, {1200, 120}, {0, -HudInsets::kTop - 90}, TextAnchor::MiddleCenter,
                                    uikit::kGoldColor, {0.5f, 1});

        // The build menu: up to six kinds with their prices.
        engine::RectTransform* cm = uikit::Rect(e, s, "TowerCreationMenu", {0.5f, 0.5f}, {1000, 220});
        auto* creation = cm->GetGameObject()->AddComponent<UITowerCreationMenu>();
        creation->SetRoot(cm->GetGameObject());
        creation->m_uiGameplayState = s;
        // All the choices are made once, up to the menu's limit, and on the same spot, so they
        // overlap until the menu is laid out. No buttons need to be made when a slot is tapped.
        for (int i = 0; i < UITowerCreationMenu::mk_iMaxTowers; ++i) {
            uikit::ButtonParts b = Button(cm, fmt::format("Tower ({})", i), "ui/button", {150, 190}, {0, 0}, {0.5f, 0.5f});
            auto& c = creation->m_akChoices[static_cast<std::size_t>(i)];
            c.kElement = b.kElement;
            c.kButton = b.kButton;
            c.kImage = uikit::Picture(e, b.kImage, "Portrait", "ui/play", {120, 120}, {0, 20});
            c.kImage->SetRaycastTarget(false);
            uikit::Picture(e, b.kImage, "Coin", "ui/coin", {40, 40}, {-40, -65});
            c.kCost = uikit::Label(e, b.kImage, "Cost", "", 38, {110, 50}, {20, -65}, TextAnchor::MiddleCenter, uikit::kGoldColor);
            engine::Ref<UITowerCreationMenu> menu(creation);
            // The handler keeps the index of the choice and reads its kind only at the click. The
            // same button can so stand for another kind after the menu has been laid out anew,
            // without a new subscription.
            b.kButton->OnClick.Subscribe([menu, i, self] {
                if (menu && self) self->BuildTower(menu->m_akChoices[static_cast<std::size_t>(i)].eTower);
            });
        }
        // The menu is hidden only after it is complete, and stays so until a slot's menu is
        // opened.
        cm->GetGameObject()->SetActive(false);
        s->m_kTowerCreationMenu = creation;

        // The manage menu: sell with the refund, upgrade with its price and what it changes.
        engine::RectTransform* mm = uikit::Rect(e, s, "TowerManagementMenu", {0.5f, 0.5f}, {620, 260});
        auto* manage = mm->GetGameObject()->AddComponent<UITowerManagementMenu>();
        manage->SetRoot(mm->GetGameObject());
        manage->m_uiGameplayState = s;
        uikit::ButtonParts sell = Button(mm, "Remove", "ui/button", {260, 170}, {-140, 20}, {0.5f, 0.5f});
        manage->m_uiRemoveImage = uikit::Picture(e, sell.kImage, "Portrait", "ui/play", {90, 90}, {0, 25});
        manage->m_uiRemoveImage->SetRaycastTarget(false);
        manage->m_uiRemoveLabel = uikit::Label(e, sell.kImage, "Refund", "", 36, {250, 50}, {0, -50}, TextAnchor::MiddleCenter,
                                               uikit::kGoldColor);
        uikit::ButtonParts up = Button(mm, "Upgrade", "ui/button", {260, 170}, {140, 20}, {0.5f, 0.5f});
        manage->m_uiUpgradeImage = uikit::Picture(e, up.kImage, "Arrow", "ui/hand", {80, 80}, {0, 25});
        // The hand picture, turned half round, serves as the arrow for upgrading.
        manage->m_uiUpgradeImage->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 180));
        manage->m_uiUpgradeImage->SetRaycastTarget(false);
        manage->m_uiUpgradeLabel = uikit::Label(e, up.kImage, "Cost", "", 36, {250, 50}, {0, -50}, TextAnchor::MiddleCenter,
                                                uikit::kGoldColor);
        // The line of text is 900 wide in a menu of 620, so it may reach 140 past the menu on
        // either side.
        manage->m_uiUpgradeInfo = uikit::Label(e, mm, "Info", "", 30, {900, 50}, {0, -105}, TextAnchor::MiddleCenter);
        manage->m_uiRemoveButton = sell.kElement;
        manage->m_uiUpgradeButton = up.kElement;
        // Selling and upgrading go to the HUD and not to the menu, because the HUD holds the
        // selected slot.
        sell.kButton->OnClick.Subscribe([self] {
            if (self) self->RemoveTower();
        });
        up.kButton->OnClick.Subscribe([self] {
            if (self) self->UpgradeTower();
        });
        mm->GetGameObject()->SetActive(false);
        s->m_kTowerManagementMenu = manage;

        // The range disc on the board: one world unit across at scale 1.
        engine::GameObject* disc = e.CreateGameObject("TowerArea");
        // The disc is an object of the world and no child of the HUD, so hiding the HUD's root
        // leaves it as it is; the HUD has to switch it on and off through m_kTowerArea. As it is
        // one unit across, a radius of 1.5 needs a scale of 3.
        auto* sr = disc->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite(ArtManifest::Of(e).Sprite("ui/range_disc"));
        sr->SetSortingLayer(sorting::kSlots);
        // A negative order puts the disc behind sprites of the same layer that have order 0 or
        // more.
        sr->SetSortingOrder(-5);
        disc->SetActive(false);
        s->m_kTowerArea = sr;
        return s;
    }

    // Bodrin falls asleep under a deep veil, with one line of the story.
    UIGameIntroState* Intro(engine::Canvas* canvas) {
        auto* s = State<UIGameIntroState>(canvas, "Intro");
        s->m_iControllerMapCategory = calyx::InputConsts::Category::UI;
        auto* veil = uikit::Stretch(e, s, "Veil")->GetGameObject()->AddComponent<engine::Image>();
        veil->SetColor({0.05f, 0.03f, 0.12f, 0.9f});
        engine::Image* img = uikit::Picture(e, s, "Video", "bodrin/sleep_0", {520, 520}, {0, 60});
        auto* video = img->GetGameObject()->AddComponent<engine::VideoPlayer>();
        // The clip is put together from still frames: 3 seconds at 8 frames a second make 24
        // steps. When the art has no such animation the frame list stays empty, while the length
        // is still given as 3 seconds.
        engine::VideoClip clip;
        clip.name = "intro";
        clip.length = 3.0;
        clip.fps = 8;
        if (auto sleep = ArtManifest::Of(e).Clip("bodrin/sleep")) clip.frames = sleep->m_asFrames;
        video->SetClip(std::move(clip));
        // The player draws into the picture it shares an object with, which shows the first
        // sleeping frame until then.
        video->SetTargetImage(img);
        s->m_kVideo = img->GetGameObject()->AddComponent<calyx::GenericVideoPlayer>();
        uikit::LocalizedLabel(e, s, "Story", "UI_INTRO_STORY", calyx::SheetType::UI, 56, {1600, 120}, {0, -300},
                              TextAnchor::MiddleCenter, uikit::kGoldColor);
        return s;
    }

    UIGamePauseState* Pause(engine::Canvas* canvas, UIGameManager* mgr) {
        auto* s = State<UIGamePauseState>(canvas, "Pause");
        s->m_iControllerMapCategory = calyx::InputConsts::Category::UI;
        engine::Image* panel = Panel(s, "UI_PAUSED", {900, 720});
        engine::Ref<UIGamePauseState> self(s);
        engine::Ref<UIGameManager> m(mgr);
        uikit::ButtonParts resume = Button(panel, "Resume", "ui/button", {460, 120}, {0, 110}, {0.5f, 0.5f}, "UI_RESUME", 50);
        uikit::ButtonParts restart = Button(panel, "Restart", "ui/button", {460, 120}, {0, -30}, {0.5f, 0.5f}, "UI_RESTART", 50);
        uikit::ButtonParts quit = Button(panel, "Quit", "ui/button", {460, 120}, {0, -170}, {0.5f, 0.5f}, "UI_EXIT", 50);
        resume.kButton->OnClick.Subscribe([self] {
            if (self) self->Resume();
        });
        restart.kButton->OnClick.Subscribe([m] {
            if (m) m->Restart();
        });
        quit.kButton->OnClick.Subscribe([m] {
            if (m) m->BackToMenu();
        });
        // The order in the list is the order on the screen from top to bottom, and the first entry
        // gets the first focus, here resume.
        Column(s, {resume, restart, quit});
        // Cancel does the same as the resume button, so the pause can be left without moving the
        // focus.
        s->AddInputBinding([self](const engine::InputActionEventData&) {
            if (self) self->Resume();
        }, engine::InputActionEventType::ButtonJustPressed, Action::UICancel);
        return s;
    }

    void Column(calyx::UIBaseState* s, std::vector<uikit::ButtonParts> buttons) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            // Each button is linked to its neighbours in the list and the ends do not wrap. For
            // resume, restart and quit, restart leads up to resume and down to quit, while resume
            // has no link up and quit none down. An empty list leaves the initial selection alone.
            engine::Navigation nav;
            if (i > 0) nav.selectOnUp = buttons[i - 1].kButton;
            if (i + 1 < buttons.size()) nav.selectOnDown = buttons[i + 1].kButton;
            buttons[i].kButton->SetNavigation(nav);
            s->AddSelectableElement(buttons[i].kElement);
        }
        if (!buttons.empty()) s->m_kInitialSelection = buttons.front().kElement;
    }

    UIGameOverState* GameOver(engine::Canvas* canvas, UIGameManager* mgr) {
        auto* s = State<UIGameOverState>(canvas, "GameOver");
        s->m_iControllerMapCategory = calyx::InputConsts::Category::UI;
        engine::Image* panel = Panel(s, "UI_GAME_OVER", {1000, 620});
        uikit::LocalizedLabel(e, panel, "Message", "UI_GAME_OVER_TEXT", calyx::SheetType::UI, 44, {900, 80}, {0, 80});
        engine::Ref<UIGameManager> m(mgr);
        uikit::ButtonParts retry = Button(panel, "Retry", "ui/button", {460, 120}, {0, -60}, {0.5f, 0.5f}, "UI_RETRY", 50);
        uikit::ButtonParts menu = Button(panel, "Menu", "ui/button", {460, 120}, {0, -200}, {0.5f, 0.5f}, "UI_MENU", 50);
        retry.kButton->OnClick.Subscribe([m] {
            if (m) m->Restart();
        });
        menu.kButton->OnClick.Subscribe([m] {
            if (m) m->BackToMenu();
        });
        Column(s, {retry, menu});
        return s;
    }

    UISuccessState* Success(engine::Canvas* canvas, UIGameManager* mgr) {
        auto* s = State<UISuccessState>(canvas, "Success");
        s->m_iControllerMapCategory = calyx::InputConsts::Category::UI;
        engine::Text* title = nullptr;
        engine::Image* panel = Panel(s, "UI_VICTORY", {1100, 720}, &title);
        s->m_tTitle = title;
        // The offsets (i - 1) * 230 put the stars at -230, 0 and 230. The middle one is larger,
        // 200 against 170, and stands 25 higher. All start as empty stars.
        for (int i = 0; i < 3; ++i)
            s->m_akStars[static_cast<std::size_t>(i)] =
                uikit::Picture(e, panel, fmt::format("Star ({})", i), "ui/star_empty", {i == 1 ? 200.0f : 170.0f, i == 1 ? 200.0f : 170.0f},
                               {(i - 1) * 230.0f, i == 1 ? 80.0f : 55.0f});
        engine::Ref<UISuccessState> self(s);
        engine::Ref<UIGameManager> m(mgr);
        // Menu and next level side by side, retry under them; the state links them. Clear of
        // the panel's corner rivets.
        uikit::ButtonParts menu = Button(panel, "Menu", "ui/button", {380, 110}, {-210, -115}, {0.5f, 0.5f}, "UI_MENU", 50);
        uikit::ButtonParts next = Button(panel, "NextLevel", "ui/button", {380, 110}, {210, -115}, {0.5f, 0.5f}, "UI_NEXT_LEVEL", 50);
        uikit::ButtonParts retry = Button(panel, "Retry", "ui/button", {380, 110}, {0, -240}, {0.5f, 0.5f}, "UI_RETRY", 50);
        menu.kButton->OnClick.Subscribe([m] {
            if (m) m->BackToMenu();
        });
        retry.kButton->OnClick.Subscribe([m] {
            if (m) m->Restart();
        });
        next.kButton->OnClick.Subscribe([self] {
            if (self) self->NextLevel();
        });
        s->AddSelectableElement(menu.kElement);
        s->AddSelectableElement(next.kElement);
        s->AddSelectableElement(retry.kElement);
        s->m_kMenuButton = menu.kElement;
        s->m_kRetryButton = retry.kElement;
        s->m_kNextLevelButton = next.kElement;
        s->m_kInitialSelection = next.kElement;
        return s;
    }
};

UIGameManager* BuildMatchScreens(engine::Engine& kEngine, GameplayManager& kMatch) {
    MatchScreensBuilder b{kEngine, kMatch};
    engine::Canvas* canvas = engine::Canvas::Create(kEngine, "MatchCanvas", 10);
    PopupManager* popups = BuildPopupManager(kEngine);
    engine::GameObject* oManager = kEngine.CreateGameObject("UIGameManager");
    // The manager stays inactive while its references and its states are filled in, so it is not
    // running with half of them set.
    oManager->SetActive(false);
    auto* mgr = oManager->AddComponent<UIGameManager>();
    mgr->m_kGameplayManager = &kMatch;
    mgr->m_kPopupManager = popups;
    UIGameIntroState* intro = b.Intro(canvas);
    UIGameStartState* start = b.Start(canvas);
    UIGameplayState* hud = b.Gameplay(canvas);
    UIGamePauseState* pause = b.Pause(canvas, mgr);
    UIGameOverState* over = b.GameOver(canvas, mgr);
    UISuccessState* success = b.Success(canvas, mgr);
    // The positions must follow eUIGameStates: Intro is 0, Start 1, Gameplay 2, Pause 3, GameOver
    // 4 and Success 5. Wiki, 6, gets no screen here, so its place is null. A new screen needs its
    // enum value and its place here to agree.
    mgr->m_akStates = {intro, start, hud, pause, over, success, nullptr};

    // Tutorials: their hint and pointing hand above the HUD.
    auto* tutorials = kEngine.CreateGameObject("TutorialManager")->AddComponent<TutorialManager>();
    tutorials->SetGameplayManager(&kMatch);
    // The tutorials and the HUD refer to each other, so the HUD must be built before this and gets
    // its own link a few lines below.
    tutorials->m_kUIGameplayState = hud;
    tutorials->m_tHint = uikit::Label(kEngine, canvas, "TutorialHint", "", 50, {1500, 100}, {0, -HudInsets::kTop - 60},
                                      TextAnchor::MiddleCenter, uikit::kGoldColor, {0.5f, 1});
    // The glow goes first so the hand stays above it.
    tutorials->m_imgGlow = uikit::Picture(kEngine, canvas, "TutorialGlow", "ui/slot_glow", {150, 150});
    // Hint, glow and hand lie above the HUD and often right over the thing to be tapped, so none
    // of them may catch the tap.
    tutorials->m_imgGlow->SetRaycastTarget(false);
    tutorials->m_imgHand = uikit::Picture(kEngine, canvas, "TutorialHand", "ui/hand", {96, 96});
    tutorials->m_imgHand->SetRaycastTarget(false);
    tutorials->m_tHint->SetRaycastTarget(false);
    hud->m_kTutorialManager = tutorials;

    // The intro's fade covers everything, so it comes last on the canvas.
    engine::Image* overlay = uikit::Stretch(kEngine, canvas, "IntroOverlay")->GetGameObject()->AddComponent<engine::Image>();
    // The overlay starts fully transparent, in the colour of the intro's veil, and takes no taps,
    // since it covers the whole canvas even when it cannot be seen. It hangs on the canvas and not
    // on the intro's root, so it does not vanish when that root is hidden.
    overlay->SetColor({0.05f, 0.03f, 0.12f, 0});
    overlay->SetRaycastTarget(false);
    intro->m_imgOverlay = overlay;

    auto* effect = kEngine.CreateGameObject("TacticalPauseEffect")->AddComponent<TacticalPauseEffect>();
    effect->m_kGameplayManager = &kMatch;

    // This comes last, when the state list and everything the screens refer to are in place.
    oManager->SetActive(true);
    return mgr;
}

}  // namespace duskmere
