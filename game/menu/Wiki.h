#pragma once
// The wiki: the enemies met and the towers unlocked so far, on a wheel of two sectors
// (enemies, then towers). Entries not met yet are dimmed and can't be opened; opening one
// shows its details (texts of the enemy or tower table, its numbers).

#include <vector>

#include "engine/core/Object.h"
#include "game/core/EnemyType.h"
#include "game/menu/MainMenu.h"
#include "game/core/TowerType.h"

namespace engine {
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace duskmere {

class PopupManager;

class WikiButton_Base : public calyx::UIBaseSelectable {
public:
    int m_iIndex = -1;   // within its sector
    int m_iSector = -1;
    engine::Ref<engine::Image> m_imgPreview;
    virtual bool IsUnlocked() const { return true; }
    // Interactable and coloured by whether it is unlocked.
    void RefreshStatus();

protected:
    void OnEnable() override;
};

class WikiButton_Enemy : public WikiButton_Base {
public:
    eEnemyType m_eEnemyType = eEnemyType::INVALID;
    bool IsUnlocked() const override;
};

class WikiButton_Tower : public WikiButton_Base {
public:
    eTowerType m_eTowerType = eTowerType::INVALID;
    bool IsUnlocked() const override;
};

class WikiMenuSliceManager : public MenuSliceManager {
public:
    std::vector<float> ButtonAngles;
    std::vector<engine::Ref<WikiButton_Base>> m_lButtons;
    void Activate(bool bReset) override;
    void SpinToItem(int i, bool bAnimated);
};

class Wiki : public BaseMainMenuState {
public:
    static constexpr int mk_iEnemySectorIndex = 0;
    static constexpr int mk_iTowerSectorIndex = 1;

    engine::Ref<WikiMenuSliceManager> m_oSliceManager;
    std::vector<float> m_afSectorAngles;
    std::vector<int> m_aiSectorFirstIndex;
    engine::Ref<PopupManager> m_oPopupManager;
    engine::Ref<engine::Text> m_tSectorName;

    int CurrentSector() const { return m_iCurrentSector; }
    int CurrentItem() const { return m_iCurrentItem; }

    // The nearest unlocked entry after (dir +1) or before (-1) from, or -1.
    static int NearestUnlocked(const std::vector<bool>& abUnlocked, int iFrom, int iDir);

    void SelectItem(int i);
    bool SelectSector(int s, bool bAnimated);
    void NextItem();
    void PreviousItem();
    void NextSector() { SelectSector(m_iCurrentSector + 1, true); }
    void PreviousSector() { SelectSector(m_iCurrentSector - 1, true); }
    void ShowEnemyDetails(eEnemyType e, int iIndex, int iSector);
    void ShowTowerDetails(eTowerType t, int iIndex, int iSector);

protected:
    void ShowInternal() override;
    void ShowCompleted() override;
    void HideInternal() override;

private:
    void Select(int i);
    std::vector<bool> Unlocked() const;
    int m_iCurrentSector = -1;
    int m_iCurrentItem = -1;
};

// Adds the wiki state to the menu (slot 5), reached from the level wheel.
Wiki* BuildWiki(engine::Engine& kEngine, engine::Canvas* kCanvas, MainMenuManager* kManager);

}  // namespace duskmere
