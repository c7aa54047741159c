/*
 * Builds the wiki wheel and keeps its selection, label and rotation in step. BuildWiki places the
 * entries around a circle and fills two parallel lists, buttons and angles, so one wheel index
 * identifies an entry everywhere. Showing the state refreshes the locks and activates the wheel,
 * and its completion selects the first unlocked entry. After that, stepping, sector changes and
 * clicks all go through Select, which records the item and moves the focus, while the caller turns
 * the wheel.
 */
#include "game/menu/Wiki.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "framework/calyx/fx/HapticManager.h"
#include "game/enemies/EnemyDataManager.h"
#include "framework/calyx/ui/ButtonEffects.h"
#include "game/menu/MenuBuilder.h"
#include "game/ui/UiKit.h"
#include "game/profile/DataManager.h"
#include "game/towers/TowerDataManager.h"
#include "game/ui/popups/PopupBuilder.h"
#include "game/ui/popups/PopupManager.h"

namespace duskmere {
namespace {

// "art/enemies/HalfStep/portrait.svg" is the sprite "enemies/HalfStep/portrait".
std::string SpriteName(std::string path) {
    if (path.rfind("art/", 0) == 0) path = path.substr(4);
    // The strict comparison leaves a bare ".svg" as it is instead of returning an empty name.
    if (path.size() > 4 && path.substr(path.size() - 4) == ".svg") path.resize(path.size() - 4);
    return path;
}

}  // namespace

// Reads the lock state again on enabling, so progress made while the entry was disabled shows up.
void WikiButton_Base::OnEnable() {
    UIBaseSelectable::OnEnable();
    RefreshStatus();
}

// A locked entry keeps its picture but is tinted almost black. The button and the preview are
// handled separately, so either may be missing.
void WikiButton_Base::RefreshStatus() {
    const bool open = IsUnlocked();
    if (engine::Button* b = Button()) b->SetInteractable(open);
    if (engine::Image* img = m_imgPreview.Get()) img->SetColor(open ? engine::Color::White() : engine::Color{0.1f, 0.08f, 0.2f, 0.85f});
}

// An unset type counts as locked without asking the profile, which logs an error for an index
// outside its flags.
bool WikiButton_Enemy::IsUnlocked() const { return m_eEnemyType != eEnemyType::INVALID && DataManager::HasSeenEnemy(m_eEnemyType); }
bool WikiButton_Tower::IsUnlocked() const { return m_eTowerType != eTowerType::INVALID && DataManager::IsTowerUnlocked(m_eTowerType); }

// Moves the starting angle to the first unlocked entry before the base class activates. If
// everything is locked, the angle already set stays.
void WikiMenuSliceManager::Activate(bool bReset) {
    for (std::size_t i = 0; i < m_lButtons.size(); ++i) {
        WikiButton_Base* b = m_lButtons[i].Get();
        if (b && b->IsUnlocked() && i < ButtonAngles.size()) {
            m_fStartingAngle = ButtonAngles[i];
            break;
        }
    }
    MenuSliceManager::Activate(bReset);
}

void WikiMenuSliceManager::SpinToItem(int i, bool bAnimated) {
    if (i >= 0 && i < static_cast<int>(ButtonAngles.size())) SpinToAngle(ButtonAngles[static_cast<std::size_t>(i)], bAnimated);
}

// The search starts one step away from iFrom, so iFrom itself is not tested, and it doesn't wrap.
// With {true, false, true}, going right from 0 skips 1 and returns 2; going right from 2 returns
// -1. iDir must not be zero, or the index would never advance.
int Wiki::NearestUnlocked(const std::vector<bool>& abUnlocked, int iFrom, int iDir) {
    for (int i = iFrom + iDir; i >= 0 && i < static_cast<int>(abUnlocked.size()); i += iDir)
        if (abUnlocked[static_cast<std::size_t>(i)]) return i;
    return -1;
}

std::vector<bool> Wiki::Unlocked() const {
    std::vector<bool> out;
    // An empty reference adds false rather than being skipped, so positions still match
    // m_lButtons.
    if (WikiMenuSliceManager* w = m_oSliceManager.Get())
        for (auto& b : w->m_lButtons) out.push_back(b.Get() && b->IsUnlocked());
    return out;
}

void Wiki::ShowInternal() {
    BaseMainMenuState::ShowInternal();
    // Forgets the previous visit's selection; -1 also makes the first sector chosen count as a
    // change.
    m_iCurrentItem = -1;
    m_iCurrentSector = -1;
    if (WikiMenuSliceManager* w = m_oSliceManager.Get()) {
        for (auto& b : w->m_lButtons)
            if (b) b->RefreshStatus();
        w->Activate(true);
    }
}

void Wiki::ShowCompleted() {
    BaseMainMenuState::ShowCompleted();
    // The menu's completion makes every button interactable: lock the unmet entries again.
    if (WikiMenuSliceManager* w = m_oSliceManager.Get())
        for (auto& b : w->m_lButtons)
            if (b) b->RefreshStatus();
    const std::vector<bool> unlocked = Unlocked();
    // Starting from -1 makes index 0 the first one tested. When all entries are locked, nothing is
    // selected.
    const int first = NearestUnlocked(unlocked, -1, +1);
    if (first >= 0) SelectItem(first);
}

void Wiki::HideInternal() {
    BaseMainMenuState::HideInternal();
    if (WikiMenuSliceManager* w = m_oSliceManager.Get()) w->Deactivate();
}

// Records the selection and moves the focus without turning the wheel: SelectItem turns it to the
// entry, SelectSector to the sector's angle.
void Wiki::Select(int i) {
    WikiMenuSliceManager* w = m_oSliceManager.Get();
    if (!w || i < 0 || i >= static_cast<int>(w->m_lButtons.size())) return;
    m_iCurrentItem = i;
    WikiButton_Base* b = w->m_lButtons[static_cast<std::size_t>(i)].Get();
    if (b && b->m_iSector != m_iCurrentSector) m_iCurrentSector = b->m_iSector;
    if (engine::Text* t = m_tSectorName.Get())
        t->SetText(menu::L(m_iCurrentSector == mk_iTowerSectorIndex ? "UI_WIKI_TOWERS" : "UI_WIKI_ENEMIES"));
    calyx::HapticManager::Haptic(calyx::eHaptic::Selection);
    // Focus follows the selection, so left and right continue from this entry.
    if (b && GetUIManager() && GetUIManager()->EventSystem())
        GetUIManager()->EventSystem()->SetSelectedGameObject(b->SelectionObject());
}

// Doesn't test the lock; NextItem, PreviousItem and ShowCompleted pick an unlocked index
// beforehand.
void Wiki::SelectItem(int i) {
    WikiMenuSliceManager* w = m_oSliceManager.Get();
    if (!w || i < 0 || i >= static_cast<int>(w->m_lButtons.size())) return;
    Select(i);
    w->SpinToItem(i, true);
}

// Returns false for a sector out of range, which is how NextSector and PreviousSector stop at the
// ends. If the sector's first entry is locked, only the sector and its label change and the
// current item stays, but the wheel still turns there.
bool Wiki::SelectSector(int s, bool bAnimated) {
    if (s < 0 || s >= static_cast<int>(m_afSectorAngles.size())) return false;
    WikiMenuSliceManager* w = m_oSliceManager.Get();
    const int first = s < static_cast<int>(m_aiSectorFirstIndex.size()) ? m_aiSectorFirstIndex[static_cast<std::size_t>(s)] : -1;
    WikiButton_Base* b = w && first >= 0 && first < static_cast<int>(w->m_lButtons.size())
                             ? w->m_lButtons[static_cast<std::size_t>(first)].Get()
                             : nullptr;
    if (b && b->IsUnlocked()) {
        Select(first);
    } else if (s != m_iCurrentSector) {
        m_iCurrentSector = s;
        if (engine::Text* t = m_tSectorName.Get())
            t->SetText(menu::L(s == mk_iTowerSectorIndex ? "UI_WIKI_TOWERS" : "UI_WIKI_ENEMIES"));
    }
    if (w) w->SpinToAngle(m_afSectorAngles[static_cast<std::size_t>(m_iCurrentSector)], bAnimated);
    return true;
}

void Wiki::NextItem() {
    const int i = NearestUnlocked(Unlocked(), m_iCurrentItem, +1);
    if (i >= 0) SelectItem(i);
}

// With nothing selected the search would start at -2, so it finds nothing and the call has no
// effect.
void Wiki::PreviousItem() {
    const int i = NearestUnlocked(Unlocked(), m_iCurrentItem, -1);
    if (i >= 0) SelectItem(i);
}

// Converts the index within the sector to a wheel index by adding the sector's first index. The
// popup opens even when iSector is out of range; only the selection is skipped then.
void Wiki::ShowEnemyDetails(eEnemyType e, int iIndex, int iSector) {
    if (iSector >= 0 && iSector < static_cast<int>(m_aiSectorFirstIndex.size()))
        SelectItem(iIndex + m_aiSectorFirstIndex[static_cast<std::size_t>(iSector)]);
    if (PopupManager* p = m_oPopupManager.Get()) p->ShowPopup_EnemyWiki(e);
}

// Here the offset matters: if enemies fill the first 20 places, tower 2 is wheel entry 22.
void Wiki::ShowTowerDetails(eTowerType t, int iIndex, int iSector) {
    if (iSector >= 0 && iSector < static_cast<int>(m_aiSectorFirstIndex.size()))
        SelectItem(iIndex + m_aiSectorFirstIndex[static_cast<std::size_t>(iSector)]);
    if (PopupManager* p = m_oPopupManager.Get()) p->ShowPopup_TowerWiki(t);
}

Wiki* BuildWiki(engine::Engine& kEngine, engine::Canvas* kCanvas, MainMenuManager* kManager) {
    const ArtManifest& art = ArtManifest::Of(kEngine);
    menu::Builder b{kEngine, art, kCanvas};
    auto* s = b.State<Wiki>("Wiki", "UI_WIKI");
    s->m_eBackState = eMainMenuStates::Levels;
    // Far below the screen, so its top shows as a gentle arc at mid height.
    engine::RectTransform* rtWheel = ui::Rect(kEngine, s, "WikiWheel", {0.5f, -0.635f}, {10, 10});
    auto* wheel = rtWheel->GetGameObject()->AddComponent<WikiMenuSliceManager>();
    wheel->m_fStartingAngle = 0;
    constexpr float kRadius = 1150;
    // Taken off the turn twice: once between enemies and towers, once between the last tower and
    // the first enemy. With 40 entries the step is (360 - 44) / 40 = 7.9 degrees; with 20 it would
    // be 15.8, so the cap of 11 applies.
    constexpr float kSectorGap = 22;
    // Every entry on one turn, with a gap before each sector: the last towers never come
    // round onto the first enemies.
    constexpr float kStep = std::min(11.0f, (360.0f - 2 * kSectorGap) / static_cast<float>(kEnemyTypeCount + kTowerTypeCount));
    float angle = 0;
    Wiki* wiki = s;
    std::vector<float> sectorAngles;
    // Adds one entry at the current angle and then advances it. Button and angle are appended
    // together, which keeps the two lists parallel. The configure callback attaches the enemy or
    // tower component and returns it.
    auto add = [&](int sector, int index, engine::SpritePtr sprite, auto configure) {
        // Sine for x and cosine for y put angle 0 at the top and count clockwise: 90 degrees gives
        // (1150, 0), the right-hand side.
        const float rad = angle * 3.14159265f / 180.0f;
        engine::RectTransform* rt = ui::Rect(kEngine, rtWheel, "Entry", {0.5f, 0.5f}, {150, 150},
                                             {kRadius * std::sin(rad), kRadius * std::cos(rad)});
        auto* frame = ui::AddImage(rt, art.Sprite("ui/button"));
        // The frame has to fill the whole square, whatever the sprite's proportions.
        frame->SetPreserveAspect(false);
        auto* button = rt->GetGameObject()->AddComponent<engine::Button>();
        uikit::StyleButton(kEngine, button, frame, rt->GetGameObject()->AddComponent<calyx::ButtonEffects>());
        auto* preview = ui::AddImage(ui::Rect(kEngine, rt, "Preview", {0.5f, 0.5f}, {122, 122}), std::move(sprite));
        // The preview lies over the button and must not catch the clicks meant for it.
        preview->SetRaycastTarget(false);
        auto* entry = configure(rt->GetGameObject());
        entry->SetButton(button);
        entry->m_iIndex = index;
        entry->m_iSector = sector;
        entry->m_imgPreview = preview;
        s->AddSelectableElement(entry);
        wheel->m_lButtons.push_back(entry);
        // The angle that brings this entry to the top of the wheel.
        wheel->ButtonAngles.push_back(angle);
        angle += kStep;
    };
    // Each sector's first index and angle are stored before its entries are added, while both
    // still point at its first entry.
    s->m_aiSectorFirstIndex.push_back(0);
    sectorAngles.push_back(0);
    for (int e = 0; e < kEnemyTypeCount; ++e) {
        const auto type = static_cast<eEnemyType>(e);
        add(Wiki::mk_iEnemySectorIndex, e, art.Sprite(SpriteName(EnemyDataManager::GetEnemy(type).Portrait())),
            [&](engine::GameObject* o) {
                auto* w = o->AddComponent<WikiButton_Enemy>();
                w->m_eEnemyType = type;
                o->GetComponent<engine::Button>();
                return w;
            });
        // The click handler outlives this loop, so it captures copies; the configure callback runs
        // inside add and may use references.
        const int index = e;
        wheel->m_lButtons.back()->Button()->OnClick.Subscribe(
            [wiki, type, index] { wiki->ShowEnemyDetails(type, index, Wiki::mk_iEnemySectorIndex); });
    }
    // Comes on top of the step already taken after the last enemy: with a step of 11, the first
    // tower sits 33 degrees further on.
    angle += kSectorGap;
    s->m_aiSectorFirstIndex.push_back(static_cast<int>(wheel->m_lButtons.size()));
    sectorAngles.push_back(angle);
    for (int t = 0; t < kTowerTypeCount; ++t) {
        const auto type = static_cast<eTowerType>(t);
        add(Wiki::mk_iTowerSectorIndex, t, art.Sprite(SpriteName(TowerDataManager::GetTower(type).Portrait())),
            [&](engine::GameObject* o) {
                auto* w = o->AddComponent<WikiButton_Tower>();
                w->m_eTowerType = type;
                return w;
            });
        const int index = t;
        wheel->m_lButtons.back()->Button()->OnClick.Subscribe(
            [wiki, type, index] { wiki->ShowTowerDetails(type, index, Wiki::mk_iTowerSectorIndex); });
    }
    s->m_afSectorAngles = sectorAngles;
    wheel->m_fMinAngle = 0;
    // The angle is one step past the last entry. With 10 enemies and 5 towers the towers run from
    // 132 to 176 and angle ends at 187, so the limit is 176.
    wheel->m_fMaxAngle = angle - kStep;
    wheel->m_fMinMoveAngleRatio = 20;
    // Left/right between neighbours, turning the wheel with the selection.
    for (std::size_t i = 0; i < wheel->m_lButtons.size(); ++i) {
        // Starts from the button's present navigation and changes only the mode and the side
        // links. The first entry gets no left link here and the last no right one.
        engine::Navigation n = wheel->m_lButtons[i]->Button()->GetNavigation();
        n.mode = engine::Navigation::Mode::Explicit;
        if (i > 0) n.selectOnLeft = wheel->m_lButtons[i - 1]->Button();
        if (i + 1 < wheel->m_lButtons.size()) n.selectOnRight = wheel->m_lButtons[i + 1]->Button();
        wheel->m_lButtons[i]->Button()->SetNavigation(n);
    }
    s->m_oSliceManager = wheel;
    s->m_tSectorName = ui::AddText(ui::Rect(kEngine, s, "Sector", {0.5f, 0.8f}, {800, 70}), "", 50, palette::Gold);

    s->m_oPopupManager = BuildPopupManager(kEngine);
    auto* back = b.Button(s, s, {0.1f, 0.92f}, {260, 90}, [] { return menu::L("UI_BACK"); },
                          [kManager] { kManager->ChangeStateAsync(eMainMenuStates::Levels); }, 40);
    (void)back;
    // Needs at least one entry, as front() on an empty vector is undefined. ShowCompleted later
    // moves the selection to the first unlocked entry.
    s->m_kInitialSelection = wheel->m_lButtons.front().Get();
    return s;
}

}  // namespace duskmere
