/*
 * Fills the detail popups from content records and runs the tower popup's level choice. A Populate
 * call writes the texts, gauges and sprites, so one popup object can be used again for record
 * after record. For towers it also keeps a pointer to the record, from which UpdateTowerInfo
 * rewrites the level rows whenever a button or the controller picks another level. Widgets are
 * looked up through references and skipped when absent, so a popup built without some of them
 * still works.
 */
#include "game/ui/popups/PopupDetails.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "framework/calyx/localization/LocalizationManager.h"
#include "framework/calyx/ui/CommonStrings.h"
#include "game/content/ArtManifest.h"
#include "game/towers/TowerDataManager.h"

namespace duskmere {

namespace {

std::string Localize(const std::string& sKey, std::string_view sSheet) {
    return calyx::LocalizationManager::Localize(sKey, sSheet);
}

// Text that is already right is left alone, so showing the same record again does not set its
// labels anew.
void SetText(engine::Text* kLabel, const std::string& sText) {
    if (kLabel && kLabel->GetText() != sText) kLabel->SetText(sText);
}

// Gauges grow sideways only, and never past their bar (some kinds are faster or reach
// farther than the gauge's top value).
void SetGauge(engine::Image* kGauge, float fValue, float fMax, float fMaxScale) {
    if (!kGauge) return;
    // A speed of 0.21 against 0.42 gives 0.5 * 0.5 = 0.25, half of the full scale; 0.6 would give
    // 0.71 and is cut to 0.5. A maximum of 0 or less gives an empty gauge instead of a division by
    // zero.
    const float x = fMax > 0 ? std::clamp(fValue / fMax * fMaxScale, 0.0f, fMaxScale) : 0.0f;
    kGauge->GetTransform()->SetLocalScale({x, 1, 1});
}

void SetActive(engine::Component* kComponent, bool bOn) {
    if (kComponent) kComponent->GetGameObject()->SetActive(bOn);
}

}  // namespace

// Turns a record's path into a manifest name: "art/towers/Base/portrait.svg" becomes
// "towers/Base/portrait". The view points into sPath, so nothing is copied on the way.
engine::SpritePtr ContentSprite(engine::Engine& kEngine, const std::string& sPath) {
    std::string_view name = sPath;
    if (name.starts_with("art/")) name.remove_prefix(4);
    // The dot counts as the start of an extension only when no slash follows it; a name like
    // "towers/v1.2/icon" stays whole.
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos && name.find('/', dot) == std::string_view::npos)
        name = name.substr(0, dot);
    return ArtManifest::Of(kEngine).Sprite(name);
}

void PopupCustomImage::SetCustomSprite(const engine::SpritePtr& spSprite) {
    if (engine::Image* img = m_uiCustomImage.Get()) img->SetSprite(spSprite);
}

// Writes the fixed captions as well as the values, so they follow the language in use at each
// call. Each row is written anew, leaving nothing behind from the enemy shown before.
void PopupEnemyBase::PopulateEnemyData(const EnemyData& kData) {
    const std::string_view sheet = calyx::CommonStrings::Localization_Enemies_Sheet;
    SetLabel(m_uiTitleLabel.Get(), Localize(kData.LocalizationName(), sheet));
    SetLabel(m_uiMessageLabel.Get(), Localize(kData.LocalizationDescription(), sheet));
    SetText(m_uiTypeLabel.Get(), Localize(m_ksEnemyType, sheet));
    SetText(m_uiTypeValueLabel.Get(), Localize(kData.LocalizationType(), sheet));
    SetText(m_uiEnergyLabel.Get(), Localize(m_ksEnemyEnergy, sheet));
    SetText(m_uiEnergyValueLabel.Get(), fmt::format("{}", kData.Life()));
    SetText(m_uiDamageLabel.Get(), Localize(m_ksEnemyDamage, sheet));
    // Damage -1 takes every life that is left: shown as infinity.
    const bool bInfinite = kData.Damage() == -1;
    SetActive(m_uiDamageInfiniteImage.Get(), bInfinite);
    // The number is emptied when the sign is on because both stand in the same place: damage 3
    // shows "3" and no sign, -1 the sign and no number.
    SetText(m_uiDamageValueLabel.Get(), bInfinite ? std::string() : fmt::format("{}", kData.Damage()));
    SetText(m_uiBarrierLabel.Get(), Localize(m_ksEnemyBarrier, sheet));
    SetGauge(m_uiBarrierGaugeImage.Get(), kData.Barrier(), ms_fMaxDamageBarrier, ms_fMaxGaugeScale);
    SetText(m_uiSpeedLabel.Get(), Localize(m_ksEnemySpeed, sheet));
    SetGauge(m_uiSpeedGaugeImage.Get(), kData.Speed(), ms_fMaxSpeed, ms_fMaxGaugeScale);
    if (engine::Image* img = m_uiEnemyImage.Get()) img->SetSprite(ContentSprite(GetEngine(), kData.Portrait()));
    SetText(m_uiSuggestedTowersLabel.Get(), Localize(m_ksEnemySuggestedTowers, sheet));
    const std::vector<eTowerType>& towers = kData.SuggestedTowers();
    // Runs over the slots, not the towers, so spare ones get hidden: with two towers, slots 0 and
    // 1 show and 2 and 3 go off. Towers beyond the last slot are not shown.
    for (std::size_t i = 0; i < m_auiSuggestedTowersImages.size(); ++i) {
        engine::Image* img = m_auiSuggestedTowersImages[i].Get();
        if (!img) continue;
        const bool bUsed = i < towers.size();
        img->GetGameObject()->SetActive(bUsed);
        if (bUsed) img->SetSprite(ContentSprite(GetEngine(), TowerDataManager::GetTower(towers[i]).Portrait()));
    }
}

void ButtonTowerLevel::SetTowerSprite(const engine::SpritePtr& spSprite) {
    if (engine::Image* img = m_kImage.Get()) img->SetSprite(spSprite);
}

// Returns false when there is no animator, no clip name or no clip of that name; DownUpIdle relies
// on this to skip a step instead of waiting for it.
bool ButtonTowerLevel::Play(const std::string& sClip) {
    engine::Animation* a = m_oAnimator.Get();
    if (!a || sClip.empty() || !a->HasClip(sClip)) return false;
    // Keeps the button moving when the game's time scale is 0.
    a->SetIgnoreTimeScale(true);
    return a->Play(sClip);
}

void ButtonTowerLevel::PlayAnimation_Down() {
    if (!IsActiveAndEnabled()) return;
    // Ends a sequence still under way, so quick presses do not leave two of them driving the same
    // animator.
    StopAllRoutines();
    StartRoutine(DownUpIdle());
}

void ButtonTowerLevel::PlayAnimation_Idle() { Play(m_oAnimationClipIdle); }

// The routine has to end before the clip does: DownUpIdle waits for the clip to stop, and would
// otherwise go on to the next one. The scale is reset because a clip cut short may leave the
// button at, say, 0.9.
void ButtonTowerLevel::StopAnimation() {
    StopAllRoutines();
    if (engine::Animation* a = m_oAnimator.Get()) a->Stop();
    GetTransform()->SetLocalScale({1, 1, 1});
}

engine::Routine ButtonTowerLevel::DownUpIdle() {
    auto playing = [this] {
        const engine::Animation* a = m_oAnimator.Get();
        return a && a->IsPlaying();
    };
    if (Play(m_oAnimationClipDown)) co_await engine::While(playing);
    if (Play(m_oAnimationClipUp)) co_await engine::While(playing);
    Play(m_oAnimationClipIdle);
}

// Resets to level 0 and keeps the address of kData, which must therefore outlive its use here. The
// message is left to the overrides, which choose different descriptions.
void PopupTowerBase::PopulateTowerData(const TowerData& kData) {
    const std::string_view sheet = calyx::CommonStrings::Localization_Towers_Sheet;
    m_iCurrentLevel = 0;
    m_kTowerData = &kData;
    SetLabel(m_uiTitleLabel.Get(), Localize(kData.LocalizationName(), sheet));
    if (engine::Image* img = m_uiTowerImage.Get()) img->SetSprite(ContentSprite(GetEngine(), kData.Portrait()));
    SetText(m_uiFrequencyLabel.Get(), Localize(m_ksTowerFreq, sheet));
    SetGauge(m_uiFrequencyGaugeImage.Get(), kData.ShootFrequency(), ms_fMaxFrequency, ms_fMaxGaugeScale);
    const auto& levels = kData.Levels();
    for (std::size_t i = 0; i < m_auiTowerLevelButtons.size(); ++i) {
        ButtonTowerLevel* b = m_auiTowerLevelButtons[i].Get();
        if (!b) continue;
        // A kind with fewer levels than buttons hides the spare ones.
        b->GetGameObject()->SetActive(i < levels.size());
        if (i < levels.size()) b->SetTowerSprite(ContentSprite(GetEngine(), levels[i].Icon()));
    }
    // Needs m_kTowerData set above, or it returns at once. It is called directly, not through
    // OnTowerLevelSelected, so filling the popup plays no press animation.
    UpdateTowerInfo(0);
}

// Shows one level's range, cost and damage. A level outside the record, or a call before any
// record is set, changes nothing.
void PopupTowerBase::UpdateTowerInfo(int iLevel) {
    if (!m_kTowerData || iLevel < 0 || iLevel >= static_cast<int>(m_kTowerData->Levels().size())) return;
    const std::string_view sheet = calyx::CommonStrings::Localization_Towers_Sheet;
    m_iCurrentLevel = iLevel;
    const TowerLevelData& level = m_kTowerData->Levels()[static_cast<std::size_t>(iLevel)];
    SetText(m_uiRangeLabel.Get(), Localize(m_ksTowerRange, sheet));
    SetGauge(m_uiRangeGaugeImage.Get(), level.ShootDistance(), ms_fMaxRadius, ms_fMaxGaugeScale);
    SetText(m_uiCostLabel.Get(), Localize(m_ksTowerCost, sheet));
    SetText(m_uiCostValueLabel.Get(), fmt::format("{}", level.Cost()));
    SetText(m_uiDamageLabel.Get(), Localize(m_ksTowerDamage, sheet));
    SetText(m_uiDamageValueLabel.Get(), fmt::format("{}", level.Damage()));
    engine::Image* sign = m_uiSelectionSignImage.Get();
    ButtonTowerLevel* button = static_cast<std::size_t>(iLevel) < m_auiTowerLevelButtons.size()
                                   ? m_auiTowerLevelButtons[static_cast<std::size_t>(iLevel)].Get()
                                   : nullptr;
    // Only x is taken from the button; the sign keeps its own height. Copying x works because sign
    // and button are placed under the same parent. Without a button for this level the sign stays
    // where it was.
    if (sign && button) {
        auto* signRect = sign->GetGameObject()->GetComponent<engine::RectTransform>();
        auto* buttonRect = button->GetGameObject()->GetComponent<engine::RectTransform>();
        if (signRect && buttonRect)
            signRect->SetAnchoredPosition({buttonRect->AnchoredPosition().x, signRect->AnchoredPosition().y});
    }
}

// Stops all the buttons first, so the one pressed before returns to its normal size before the new
// one moves.
void PopupTowerBase::AnimateSelection() {
    for (const auto& r : m_auiTowerLevelButtons)
        if (ButtonTowerLevel* b = r.Get()) b->StopAnimation();
    const auto i = static_cast<std::size_t>(m_iCurrentLevel);
    if (i < m_auiTowerLevelButtons.size())
        if (ButtonTowerLevel* b = m_auiTowerLevelButtons[i].Get()) b->PlayAnimation_Down();
}

void PopupTowerBase::OnTowerLevelSelected(int iLevel) {
    // The same test as in UpdateTowerInfo, needed here too: without it a refused level would still
    // animate the button of the old one.
    if (!m_kTowerData || iLevel < 0 || iLevel >= static_cast<int>(m_kTowerData->Levels().size())) return;
    UpdateTowerInfo(iLevel);
    AnimateSelection();
}

// Stops at level 0 and does not wrap round.
void PopupTowerBase::OnChangeSelection_Previous() {
    if (m_iCurrentLevel > 0) OnTowerLevelSelected(m_iCurrentLevel - 1);
}

void PopupTowerBase::OnChangeSelection_Next() {
    // Counts buttons, not levels. For a tower with two levels and three buttons, going on from
    // level 1 asks for 2, which OnTowerLevelSelected turns down.
    const int last = static_cast<int>(m_auiTowerLevelButtons.size()) - 1;
    if (m_iCurrentLevel < last) OnTowerLevelSelected(m_iCurrentLevel + 1);
}

void PopupTowerBase::ShowCompleted() {
    const auto i = static_cast<std::size_t>(m_iCurrentLevel);
    if (i < m_auiTowerLevelButtons.size())
        if (ButtonTowerLevel* b = m_auiTowerLevelButtons[i].Get()) b->PlayAnimation_Idle();
    // The base class's part of completing has to run as well, so this call must stay in the
    // override.
    PopupBase::ShowCompleted();
}

void PopupNewTower::PopulateTowerData(const TowerData& kData) {
    PopupTowerBase::PopulateTowerData(kData);
    // The base call leaves the message alone; this popup uses the record's short description.
    SetLabel(m_uiMessageLabel.Get(),
             Localize(kData.LocalizationDescription(), calyx::CommonStrings::Localization_Towers_Sheet));
}

void PopupTowerWiki::PopulateTowerData(const TowerData& kData) {
    PopupTowerBase::PopulateTowerData(kData);
    // The wiki shows the long description in the same label.
    SetLabel(m_uiMessageLabel.Get(),
             Localize(kData.LocalizationLongDescription(), calyx::CommonStrings::Localization_Towers_Sheet));
}

}  // namespace duskmere
