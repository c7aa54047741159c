/*
 * Declares the popup classes that the builder creates and fills with widgets. The plain kinds add
 * nothing to PopupBase and differ by type alone, while the enemy and tower bases hold the widget
 * references and turn a content record into what is shown. The widget fields are public because
 * the builder sets them from outside. Populate must run before a detail popup has anything to
 * show; for towers it must also come before a level can be chosen.
 */
#pragma once
// The popup kinds: plain message boxes, boxes with a custom picture, and the enemy and tower
// detail boxes (the new-enemy, new-tower and wiki popups) filled from the content records.

#include <array>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EnemyData.h"
#include "game/core/TowerData.h"
#include "game/ui/popups/PopupBase.h"

namespace duskmere {

// Yes/no, confirm and wait have no code of their own: their buttons and layout come from the
// arguments given to MessagePopup.
class PopupYesNo : public PopupBase {};
class PopupConfirm : public PopupBase {};
class PopupWait : public PopupBase {};
class PopupPlusMinus : public PopupBase {};
class PopupFuelStore : public PopupBase {};
class PopupTowerStore : public PopupBase {};
class PopupPowerUp : public PopupBase {};
class PopupSetting : public PopupBase {};

// A message box with one picture the caller chooses.
class PopupCustomImage : public PopupBase {
public:
    // Does nothing when no picture widget was set.
    void SetCustomSprite(const engine::SpritePtr& spSprite);
    engine::Ref<engine::Image> m_uiCustomImage;
};
class PopupCombo : public PopupCustomImage {};
class PopupCongratulation : public PopupCustomImage {};

// The sprite named by a content record's art path ("art/towers/Base/portrait.svg").
engine::SpritePtr ContentSprite(engine::Engine& kEngine, const std::string& sPath);

// Shared by the new-enemy and wiki popups, which show the same rows and differ in how they are
// built.
class PopupEnemyBase : public PopupBase {
public:
    // The scale of a full gauge. It is 0.5 and not 1 because the builder makes the fill twice as
    // wide as its bar.
    static constexpr float ms_fMaxGaugeScale = 0.5f;
    // The barrier and speed at which a gauge is full; higher values look the same as these.
    static constexpr float ms_fMaxDamageBarrier = 10.0f;
    static constexpr float ms_fMaxSpeed = 0.42f;
    // Caption keys, looked up in the enemies sheet.
    static constexpr const char* m_ksEnemyType = "ENE_WIKI_TYPE";
    static constexpr const char* m_ksEnemyEnergy = "ENE_WIKI_ENERGY";
    static constexpr const char* m_ksEnemyBarrier = "ENE_WIKI_BARRIER";
    static constexpr const char* m_ksEnemySpeed = "ENE_WIKI_SPEED";
    static constexpr const char* m_ksEnemyDamage = "ENE_WIKI_DAMAGE";
    static constexpr const char* m_ksEnemySuggestedTowers = "ENE_WIKI_TOWERS";

    virtual void PopulateEnemyData(const EnemyData& kData);

    engine::Ref<engine::Image> m_uiEnemyImage;
    engine::Ref<engine::Text> m_uiBarrierLabel, m_uiDamageLabel, m_uiDamageValueLabel, m_uiEnergyLabel, m_uiSpeedLabel,
        m_uiTypeLabel, m_uiTypeValueLabel, m_uiEnergyValueLabel, m_uiSuggestedTowersLabel;
    engine::Ref<engine::Image> m_uiDamageInfiniteImage;
    // Slots in display order: slot i takes the enemy's suggested tower i, and its length limits
    // how many are shown.
    std::vector<engine::Ref<engine::Image>> m_auiSuggestedTowersImages;
    engine::Ref<engine::Image> m_uiSpeedGaugeBaseImage, m_uiBarrierGaugeBaseImage, m_uiSpeedGaugeImage,
        m_uiBarrierGaugeImage;
};
class PopupNewEnemy : public PopupEnemyBase {};
class PopupEnemyWiki : public PopupEnemyBase {};

// One level button of the tower popup, with its press and idle clips.
class ButtonTowerLevel : public engine::Component {
public:
    void SetTowerSprite(const engine::SpritePtr& spSprite);
    // Down, then up, then idle, each on real time.
    void PlayAnimation_Down();
    // Has no effect unless the animator holds a clip of the idle name.
    void PlayAnimation_Idle();
    // Also ends the running sequence and puts the scale back to 1.
    void StopAnimation();

    // The icon lying on the button, not the button's own panel.
    engine::Ref<engine::Image> m_kImage;
    engine::Ref<engine::Animation> m_oAnimator;
    // Names of clips, which must have been added to m_oAnimator; an empty or unknown name skips
    // that step.
    std::string m_oAnimationClipUp;
    std::string m_oAnimationClipIdle;
    std::string m_oAnimationClipDown;

private:
    engine::Routine DownUpIdle();
    bool Play(const std::string& sClip);
};

// Holds the chosen level and the record it belongs to. Taps and controller steps both end in
// OnTowerLevelSelected, which updates the rows and then animates the button.
class PopupTowerBase : public PopupBase {
public:
    // The frequency at which the gauge is full; ms_fMaxRadius is the same for range, so a shoot
    // distance of 0.9 fills half the bar.
    static constexpr float ms_fMaxFrequency = 2.5f;
    static constexpr float ms_fMaxGaugeScale = 0.5f;
    static constexpr float ms_fMaxRadius = 1.8f;
    static constexpr const char* m_ksTowerDamage = "TOW_WIKI_DAMAGE";
    static constexpr const char* m_ksTowerCost = "TOW_WIKI_COST";
    static constexpr const char* m_ksTowerFreq = "TOW_WIKI_FREQ";
    static constexpr const char* m_ksTowerRange = "TOW_WIKI_RANGE";

    // Overrides call this version first and then write the message, which it does not touch.
    virtual void PopulateTowerData(const TowerData& kData);
    // Shows a level without animating; OnTowerLevelSelected does both.
    void UpdateTowerInfo(int iLevel);
    void OnTowerLevelSelected(int iLevel);
    void OnChangeSelection_Previous();
    void OnChangeSelection_Next();
    int CurrentLevel() const { return m_iCurrentLevel; }

    engine::Ref<engine::Image> m_uiTowerImage;
    // Indexed by level. It may be longer than a tower's list of levels; the spare buttons are then
    // hidden.
    std::vector<engine::Ref<ButtonTowerLevel>> m_auiTowerLevelButtons;
    engine::Ref<engine::Text> m_uiDamageLabel, m_uiDamageValueLabel, m_uiFrequencyLabel, m_uiRangeLabel, m_uiCostLabel,
        m_uiCostValueLabel;
    engine::Ref<engine::Image> m_uiFrequencyGaugeBaseImage, m_uiFrequencyGaugeImage, m_uiRangeGaugeBaseImage,
        m_uiRangeGaugeImage, m_uiCoinImage, m_uiSelectionSignImage;

protected:
    void ShowCompleted() override;

    // Null until the first PopulateTowerData; until then the level methods do nothing.
    const TowerData* m_kTowerData = nullptr;  // a row of the process-wide tower table
    // Changed only by PopulateTowerData, which sets 0, and by UpdateTowerInfo after its range
    // check.
    int m_iCurrentLevel = 0;

private:
    void AnimateSelection();
};

class PopupNewTower : public PopupTowerBase {
public:
    void PopulateTowerData(const TowerData& kData) override;
};
class PopupTowerWiki : public PopupTowerBase {
public:
    void PopulateTowerData(const TowerData& kData) override;
};

}  // namespace duskmere
