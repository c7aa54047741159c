/*
 * Builds the whole main menu scene in code: camera, canvas, one panel for each menu state, and the
 * manager that switches between them. Builder makes the panels and buttons, and each finished
 * panel is stored in the manager's table under its enum value. Button clicks ask the manager for
 * another state or change an option directly. Texts are renewed through each state's m_fnRefresh,
 * a chain of callbacks that grows as buttons are added, so the order of assignments to it matters.
 * The manager's object stays inactive until the table is filled.
 */
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "framework/calyx/audio/AudioManager.h"
#include "framework/calyx/audio/PlayerOptions.h"
#include "framework/calyx/boot/CalyxManager.h"
#include "framework/calyx/fx/HapticManager.h"
#include "framework/calyx/localization/LocalizationManager.h"
#include "framework/calyx/ui/UIUtilities.h"
#include "framework/calyx/video/GenericVideoPlayer.h"
#include "game/core/MainCamera.h"
#include "game/core/Palette.h"
#include "game/content/ArtManifest.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MenuLanguages.h"
#include "framework/calyx/ui/ButtonEffects.h"
#include "game/menu/MenuBuilder.h"
#include "game/ui/UiKit.h"
#include "game/menu/UiBuild.h"
#include "game/menu/Wiki.h"
#include "game/profile/DataManager.h"
#include "game/profile/GameOptions.h"

namespace duskmere {

using menu::Builder;
using menu::L;
using menu::LinkColumn;
using menu::LinkRow;
using menu::OnOff;

void BuildMenuLevel(engine::Engine& kEngine, int iAvailableLevels, std::string sAppVersion) {
    const ArtManifest& kArt = ArtManifest::Of(kEngine);
    AddMainCamera(kEngine, palette::Night);
    // Creates the helper object when the scenes hold none yet, so building the menu again does not
    // add a second one.
    if (!kEngine.Scenes().FindFirst<calyx::UIUtilities>(true))
        kEngine.CreateGameObject("UIUtilities")->AddComponent<calyx::UIUtilities>();

    engine::Canvas* kCanvas = engine::Canvas::Create(kEngine, "MenuCanvas", 0);
    Builder b{kEngine, kArt, kCanvas};
    // The cave: a dark backdrop with Bodrin asleep in it, behind every state.
    ui::AddImage(ui::Fill(kEngine, kCanvas, "Cave"), nullptr, palette::Night)->SetPreserveAspect(false);

    engine::GameObject* oManager = kEngine.CreateGameObject("MainMenuManager");
    // Inactive while the states are built, so the manager does not go live with an empty table.
    // The last line of this function switches it on.
    oManager->SetActive(false);
    auto* kManager = oManager->AddComponent<MainMenuManager>();
    // Sized up front because slot writes by enum value and does not grow the vector; an entry that
    // is not filled stays null.
    kManager->m_akStates.resize(static_cast<std::size_t>(eMainMenuStates::COUNT));
    // The intro leads to the home screen; a later load of the menu (back from a match)
    // lands on the wheel.
    kManager->m_eDefaultState = eMainMenuStates::Levels;
    auto slot = [&](eMainMenuStates s, calyx::UIBaseState* st) { kManager->m_akStates[static_cast<std::size_t>(s)] = st; };
    // Returns a click handler holding the manager pointer and the target by value. Clicks come
    // long after this function has returned, so a reference to its locals would dangle.
    auto go = [kManager](eMainMenuStates s) { return [kManager, s] { kManager->ChangeStateAsync(s); }; };

    // Intro: the studio's sequence over the cave.
    {
        auto* s = b.State<LogoAnimationState>("LogoAnimation", "");
        engine::RectTransform* rt = ui::Rect(kEngine, s, "Video", {0.5f, 0.5f}, {560, 560});
        engine::Image* img = ui::AddImage(rt, kArt.Sprite("bodrin/sleep_0"));
        auto* v = rt->GetGameObject()->AddComponent<engine::VideoPlayer>();
        engine::VideoClip clip;
        // 2.5 seconds at 8 frames a second make room for 20 frames. If the art has no sleep clip,
        // the frame list stays empty and the length stays the same.
        clip.length = 2.5;
        clip.fps = 8;
        if (auto sleep = kArt.Clip("bodrin/sleep")) clip.frames = sleep->m_asFrames;
        v->SetClip(std::move(clip));
        v->SetTargetImage(img);
        s->m_kGenericVideoPlayer = rt->GetGameObject()->AddComponent<calyx::GenericVideoPlayer>();
        ui::AddText(ui::Rect(kEngine, s, "Title", {0.5f, 0.18f}, {1400, 160}), "Duskmere", 120, palette::Lantern);
        slot(eMainMenuStates::LogoAnimation, s);
    }

    // Home screen.
    {
        auto* s = b.State<BaseMainMenuState>("Face", "");
        ui::AddText(ui::Rect(kEngine, s, "Title", {0.5f, 0.87f}, {1400, 180}), "Duskmere", 140, palette::Lantern);
        ui::AddImage(ui::Rect(kEngine, s, "Bodrin", {0.5f, 0.67f}, {260, 260}), kArt.Sprite("bodrin/portrait"));
        std::vector<calyx::UIBaseSelectable*> col;
        const float x = 0.5f;
        float y = 0.49f;
        // The column runs down from 0.49 in steps of 0.088: 0.49, 0.402, 0.314 and 0.226, which
        // leaves y at 0.138 for the quit button below the loop.
        for (auto [key, target] : std::vector<std::pair<const char*, eMainMenuStates>>{
                 {"UI_PLAY", eMainMenuStates::Levels},
                 {"UI_SETTINGS", eMainMenuStates::Settings},
                 {"UI_CONTROLS", eMainMenuStates::SwitchControls},
                 {"UI_CREDITS", eMainMenuStates::Credits}}) {
            std::string k = key;
            col.push_back(b.Button(s, s, {x, y}, {520, 86}, [k] { return L(k); }, go(target)));
            y -= 0.088f;
        }
        engine::Engine* pe = &kEngine;
        col.push_back(b.Button(s, s, {x, y}, {520, 86}, [] { return L("UI_QUIT"); }, [pe] {
            // The profile is saved before the host is asked to quit, as nothing after Quit can be
            // counted on to run. Without a host the click just saves.
            DataManager::Save();
            if (IMenuHost* h = MenuHost(*pe)) h->Quit();
        }));
        LinkColumn(col);
        s->m_kInitialSelection = col.front();
        auto* version = ui::AddText(ui::Rect(kEngine, s, "Version", {0.93f, 0.04f}, {400, 50}), "", 28, palette::Lilac);
        // Wraps the chain the five buttons have built so far; dropping prev would leave their
        // labels in the old language. The version string is copied into the callback because the
        // parameter is gone by the time it runs.
        s->m_fnRefresh = [version, sAppVersion, prev = s->m_fnRefresh] {
            if (prev) prev();
            const calyx::CalyxManager* c = calyx::CalyxManager::Instance();
            version->SetText("v. " + sAppVersion + " / " + (c ? c->Version().m_sVersion : std::string("1.0")));
        };
        slot(eMainMenuStates::Face, s);
    }

    // Level wheel: four levels a world, six worlds; a world's levels sit side by side on
    // the top of the wheel when it is turned to that world.
    {
        auto* s = b.State<LevelsMenuState>("Levels", "");
        s->m_iControllerMapCategory = calyx::InputConsts::Category::MenuLevel;
        s->m_iAvailableLevels = iAvailableLevels;
        s->m_eBackState = eMainMenuStates::Face;
        // The hub lies below the screen's lower edge, at -0.9 of its height, so just the upper arc
        // of the wheel comes into view.
        engine::RectTransform* rtWheel = ui::Rect(kEngine, s, "Wheel", {0.5f, -0.9f}, {10, 10});
        auto* wheel = rtWheel->GetGameObject()->AddComponent<LevelMenuSliceManager>();
        wheel->m_sndCircleRotation = nullptr;
        constexpr float kRadius = 1400;
        constexpr float kStep = 8;        // degrees between levels of a world
        constexpr float kWorldStep = 50;  // degrees between worlds
        for (int level = 0; level < DataManager::Levels; ++level) {
            const int world = level / 4;
            // Level 5 is the second level of world 1: 1 * 50 + 1 * 8 = 58 degrees. A world spans
            // 24 degrees, which leaves a gap of 26 before the next one.
            const float a = static_cast<float>(world) * kWorldStep + static_cast<float>(level % 4) * kStep;
            // Filled in level order, like m_lLevelButtons further down, so one index fits both
            // lists. Keep the two pushes in the same loop.
            wheel->m_afButtonFocusDegrees.push_back(a);
            const float rad = a * 3.14159265f / 180.0f;
            // Sine for x and cosine for y put angle 0 at the top and let angles grow clockwise.
            // Level 5 at 58 degrees lands about 1187 to the right of the hub and 742 above it.
            engine::RectTransform* rt =
                ui::Rect(kEngine, rtWheel, "Level" + std::to_string(level), {0.5f, 0.5f}, {150, 190},
                         {kRadius * std::sin(rad), kRadius * std::cos(rad)});
            auto* img = ui::AddImage(rt, kArt.Sprite("ui/button"));
            img->SetPreserveAspect(false);
            auto* button = rt->GetGameObject()->AddComponent<engine::Button>();
            uikit::StyleButton(kEngine, button, img, rt->GetGameObject()->AddComponent<calyx::ButtonEffects>());
            auto* lb = rt->GetGameObject()->AddComponent<LevelButton>();
            lb->SetButton(button);
            lb->m_iLevel = static_cast<std::int16_t>(level);
            lb->m_iWorld = static_cast<std::int16_t>(world);
            // Levels count from 0, so with 8 available the indices 0 to 7 are open and 8 is the
            // first closed one.
            lb->m_bAvailable = level < iAvailableLevels;
            lb->m_kLabel = ui::AddText(ui::Rect(kEngine, rt, "Number", {0.5f, 0.62f}, {150, 90}), "", 64, palette::Cream);
            // Label and stars are left out of raycasts, so the pointer hits the button's own image
            // beneath them.
            lb->m_kLabel->SetRaycastTarget(false);
            for (int star = 0; star < 3; ++star) {
                auto* si = ui::AddImage(ui::Rect(kEngine, rt, "Star", {0.22f + 0.28f * star, 0.2f}, {40, 40}),
                                        kArt.Sprite("ui/star_full"));
                si->SetRaycastTarget(false);
                lb->m_auiLevelStars.push_back(si);
            }
            LevelsMenuState* state = s;
            // The level is captured by value; by reference, the handlers would refer to a loop
            // variable that no longer exists when a click arrives.
            button->OnClick.Subscribe([state, level] { state->LoadLevel(level); });
            s->AddSelectableElement(lb);
            wheel->m_lLevelButtons.push_back(lb);
        }
        // Left and right between neighbouring levels, turning the wheel with the selection.
        for (int level = 0; level < DataManager::Levels; ++level) {
            // A second pass, because a link to the right needs the next button to exist already.
            // The chain runs across worlds, from level 3 on to level 4, and gets no new link
            // beyond either end.
            engine::Button* bt = wheel->m_lLevelButtons[static_cast<std::size_t>(level)]->Button();
            engine::Navigation n = bt->GetNavigation();
            n.mode = engine::Navigation::Mode::Explicit;
            if (level > 0) n.selectOnLeft = wheel->m_lLevelButtons[static_cast<std::size_t>(level - 1)]->Button();
            if (level + 1 < DataManager::Levels)
                n.selectOnRight = wheel->m_lLevelButtons[static_cast<std::size_t>(level + 1)]->Button();
            bt->SetNavigation(n);
        }
        for (int w = 0; w < 6; ++w) {
            // The middle of a world's four levels: offsets 0, 8, 16 and 24 average 12, so world 0
            // is centred at 12 degrees and world 2 at 112.
            s->m_aiWorldsPositionDegrees.push_back(static_cast<int>(static_cast<float>(w) * kWorldStep + 1.5f * kStep));
            // 40 degrees into the world falls in the gap between its last level at 24 and the next
            // world at 50.
            s->m_aiWorldsNameDegrees.push_back(static_cast<int>(static_cast<float>(w) * kWorldStep + 40));
        }
        s->m_oSliceManager = wheel;
        s->m_uiWorldName = ui::AddText(ui::Rect(kEngine, s, "WorldName", {0.5f, 0.9f}, {1400, 110}), "", 68, palette::Lantern);
        s->m_tStarCounterLabel = ui::AddText(ui::Rect(kEngine, s, "Stars", {0.88f, 0.78f}, {300, 70}), "", 44, palette::Gold);
        auto* hint = ui::AddText(ui::Rect(kEngine, s, "Hint", {0.5f, 0.1f}, {1500, 60}), "", 34, palette::Lilac);
        // This assignment keeps no earlier callback, so it has to come before the back and wiki
        // buttons: their Button calls wrap it and add their own labels. Placed after them, it
        // would cut their texts off from the refresh.
        s->m_fnRefresh = [hint, iAvailableLevels] {
            // With 8 of 24 levels available, the hint names the range from 9 to 24; with all
            // available it is empty. The UI_LEVEL text has to contain {0} in every language,
            // because the number replaces those three characters.
            hint->SetText(iAvailableLevels < DataManager::Levels
                              ? L("UI_NOT_YET_AVAILABLE") + ": " + L("UI_LEVEL").replace(L("UI_LEVEL").find("{0}"), 3,
                                                                                           std::to_string(iAvailableLevels + 1)) +
                                    " - " + std::to_string(DataManager::Levels)
                              : std::string());
        };
        auto* back = b.Button(s, s, {0.1f, 0.92f}, {260, 90}, [] { return L("UI_BACK"); }, go(eMainMenuStates::Face), 40);
        auto* wikiButton = b.Button(s, s, {0.9f, 0.92f}, {300, 90}, [] { return L("UI_WIKI"); }, go(eMainMenuStates::Wiki), 40);
        // The top buttons sit above the wheel for keyboards and controllers.
        for (calyx::UIBaseSelectable* top : {back, wikiButton}) {
            // Starts from the present navigation and changes the down link. LinkRow below does the
            // same for left and right, so the links from both steps add up.
            engine::Navigation n = top->Button()->GetNavigation();
            n.mode = engine::Navigation::Mode::Explicit;
            n.selectOnDown = wheel->m_lLevelButtons.front()->Button();
            top->Button()->SetNavigation(n);
        }
        LinkRow({back, wikiButton});
        // Runs after the left and right links are set and reads them back first, so that adding
        // the way up does not erase them.
        for (auto& lb : wheel->m_lLevelButtons) {
            engine::Navigation n = lb->Button()->GetNavigation();
            n.selectOnUp = wikiButton->Button();
            lb->Button()->SetNavigation(n);
        }
        s->m_kInitialSelection = wheel->m_lLevelButtons.front().Get();
        slot(eMainMenuStates::Levels, s);
    }

    // Credits: the text scrolls up endlessly.
    {
        auto* s = b.State<CreditsState>("Credits", "UI_CREDITS");
        s->m_eBackState = eMainMenuStates::Face;
        engine::RectTransform* mask = ui::Rect(kEngine, s, "Panel", {0.5f, 0.45f}, {1400, 700});
        // The text block is 900 high in a panel of 700. The state receives this rectangle, not the
        // panel, as the part to move.
        engine::RectTransform* slider = ui::Rect(kEngine, mask, "Slider", {0.5f, 0.5f}, {1400, 900});
        auto* t = ui::AddText(slider, L("UI_CREDITS_TEXT"), 44, palette::Cream);
        s->m_rtCreditSlider = slider;
        // The title's callback from State is kept as prev and runs first; the back button added
        // below then wraps both.
        s->m_fnRefresh = [t, prev = s->m_fnRefresh] {
            if (prev) prev();
            t->SetText(L("UI_CREDITS_TEXT"));
        };
        auto* back = b.Button(s, s, {0.1f, 0.92f}, {260, 90}, [] { return L("UI_BACK"); }, go(eMainMenuStates::Face), 40);
        s->m_kInitialSelection = back;
        slot(eMainMenuStates::Credits, s);
    }

    // Controls: three pages with arrows.
    {
        auto* s = b.State<SwitchControlsState>("Controls", "UI_CONTROLS");
        s->m_eBackState = eMainMenuStates::Face;
        std::vector<engine::Text*> pages;
        // The pages share one position, and page and dot are pushed in the same pass, so index i
        // means the same page in both lists. The dots sit at 0.47, 0.50 and 0.53.
        for (int i = 0; i < 3; ++i) {
            engine::RectTransform* page = ui::Rect(kEngine, s, "Page", {0.5f, 0.52f}, {1400, 560});
            pages.push_back(ui::AddText(page, "", 44, palette::Cream));
            s->m_akItems.push_back(page->GetGameObject());
            s->m_akIndicators.push_back(
                ui::AddImage(ui::Rect(kEngine, s, "Dot", {0.47f + 0.03f * i, 0.2f}, {24, 24}), nullptr, palette::Dusk));
        }
        // The list of pages is copied into the callback since the local vector ends with this
        // block. Text keys count from 1: index 0 reads UI_CONTROLS_PAGE_1.
        s->m_fnRefresh = [pages, prev = s->m_fnRefresh] {
            if (prev) prev();
            for (std::size_t i = 0; i < pages.size(); ++i) pages[i]->SetText(L("UI_CONTROLS_PAGE_" + std::to_string(i + 1)));
        };
        SwitchControlsState* st = s;
        auto* prevB = b.Button(s, s, {0.32f, 0.1f}, {220, 90}, [] { return std::string("<"); }, [st] { st->Previous(); }, 56);
        auto* back = b.Button(s, s, {0.5f, 0.1f}, {300, 90}, [] { return L("UI_BACK"); }, go(eMainMenuStates::Face), 40);
        auto* nextB = b.Button(s, s, {0.68f, 0.1f}, {220, 90}, [] { return std::string(">"); }, [st] { st->Next(); }, 56);
        LinkRow({prevB, back, nextB});
        // Selection starts on the forward arrow, so confirming straight away turns the page
        // instead of leaving the screen.
        s->m_kInitialSelection = nextB;
        slot(eMainMenuStates::SwitchControls, s);
    }

    // Settings.
    {
        auto* s = b.State<BaseMainMenuState>("Settings", "UI_SETTINGS");
        s->m_eBackState = eMainMenuStates::Face;
        engine::Engine* pe = &kEngine;
        // Label and click are both functions because a button's text shows the current value:
        // Button calls the label again after every click, so a toggle shows its new state at once.
        struct Row {
            std::function<std::string()> label;
            std::function<void()> click;
        };
        auto saveOptions = [] { GameOptions::Current().Save(GameOptions::DefaultPath()); };
        std::vector<Row> rows = {
            {[] { return L("UI_MUSIC") + ": " + OnOff(calyx::AudioManager::IsMusicActive()); },
             [] { calyx::AudioManager::TurnMusic(!calyx::AudioManager::IsMusicActive()); }},
            {[] { return L("UI_SOUND") + ": " + OnOff(calyx::AudioManager::IsSoundActive()); },
             [] { calyx::AudioManager::TurnSFX(!calyx::AudioManager::IsSoundActive()); }},
            {[] { return L("UI_VOLUME") + ": " + std::to_string(VolumeLevel()) + "/10"; },
             [] { StepVolume(); }},
            {[] { return L("UI_HAPTICS") + ": " + OnOff(calyx::HapticManager::IsHapticActive()); },
             [] {
                 calyx::HapticManager::SetHapticActive(!calyx::HapticManager::IsHapticActive());
                 // The haptics switch is written out here explicitly, through PlayerOptions and
                 // not through the saveOptions used by the rows for scale and focus.
                 calyx::PlayerOptions::Get().Save();
             }},
            {[] { return L("UI_LANGUAGE") + ": " + L("UI_LANGUAGE_NAME"); },
             [s] {
                 CycleLanguage();
                 // Button renews just the label that was clicked, but a new language changes the
                 // title and the other rows too, so the whole chain runs here.
                 if (s->m_fnRefresh) s->m_fnRefresh();
             }},
            {[pe] {
                 IMenuHost* h = MenuHost(*pe);
                 // Without a host the row reads as off, and its click does nothing.
                 return L("UI_FULLSCREEN") + ": " + OnOff(h && h->IsFullscreen());
             },
             [pe] {
                 if (IMenuHost* h = MenuHost(*pe)) h->SetFullscreen(!h->IsFullscreen());
             }},
            {[] { return L("UI_UI_SCALE") + ": " + std::to_string(GameOptions::Current().uiScale) + " %"; },
             [saveOptions, pe] {
                 // A reference into the current options, so the assignment below changes the
                 // stored value itself. Steps are 25 points, and reaching the maximum leads back
                 // to the minimum on the next click.
                 int& scale = GameOptions::Current().uiScale;
                 scale = scale >= GameOptions::kMaxUiScale ? GameOptions::kMinUiScale : scale + 25;
                 ApplyUiScale(*pe, scale);
                 saveOptions();
             }},
            {[] { return L("UI_PAUSE_ON_FOCUS") + ": " + OnOff(GameOptions::Current().pauseOnFocusLoss); },
             [saveOptions] {
                 GameOptions::Current().pauseOnFocusLoss = !GameOptions::Current().pauseOnFocusLoss;
                 saveOptions();
             }},
        };
        std::vector<calyx::UIBaseSelectable*> col;
        float y = 0.76f;
        // Eight rows from 0.76 down to 0.186 in steps of 0.082; y ends at 0.104 and the back
        // button takes 0.094. Another row would push that button almost to the lower edge.
        for (const Row& r : rows) {
            col.push_back(b.Button(s, s, {0.5f, y}, {1100, 76}, r.label, r.click, 40));
            y -= 0.082f;
        }
        col.push_back(b.Button(s, s, {0.5f, y - 0.01f}, {360, 80}, [] { return L("UI_BACK"); }, go(eMainMenuStates::Face), 40));
        LinkColumn(col);
        s->m_kInitialSelection = col.front();
        slot(eMainMenuStates::Settings, s);
    }
    // The wiki panel is built by its own function, which gets the manager for its state changes;
    // it has to be in the table before the manager is activated.
    slot(eMainMenuStates::Wiki, BuildWiki(kEngine, kCanvas, kManager));
    oManager->SetActive(true);
}

}  // namespace duskmere
