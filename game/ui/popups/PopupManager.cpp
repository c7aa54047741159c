#include "game/ui/popups/PopupManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/calyx/audio/AudioManager.h"
#include "game/enemies/EnemyDataManager.h"
#include "game/towers/TowerDataManager.h"
#include "game/ui/popups/PopupDetails.h"

namespace duskmere {

void PopupManager::OnCreate() {
    if (engine::GameObject* root = m_oRoot.Get()) root->SetActive(false);
}

void PopupManager::OnDisable() { Release(); }

PopupBase* PopupManager::GetPopup(ePopupType eType) const {
    const int i = static_cast<int>(eType);
    if (i < 0 || i >= kPopupTypeCount) return nullptr;
    if (PopupBase* p = m_akPopupsDictionary[static_cast<std::size_t>(i)].Get()) return p;
    // The map is filled on first use, so popups authored after the manager count too.
    for (const engine::Ref<PopupBase>& r : m_akPopups)
        if (PopupBase* p = r.Get(); p && p->PopupType() == eType) {
            const_cast<PopupManager*>(this)->m_akPopupsDictionary[static_cast<std::size_t>(i)] = p;
            return p;
        }
    return nullptr;
}

int PopupManager::RegisteredBindingCount() const {
    return static_cast<int>(std::count_if(m_akInputActionBinder.begin(), m_akInputActionBinder.end(),
                                          [](const auto& b) { return b && b->IsRegistered(); }));
}

PopupBase* PopupManager::Begin(ePopupType eType) {
    PopupBase* popup = GetPopup(eType);
    if (!popup) {
        engine::Log::Warning("PopupManager - ShowPopup(). No popup of kind {}", ToString(eType));
        return nullptr;
    }
    if (PopupBase* current = m_kCurrentPopup.Get()) {
        // The caller of the popup being replaced is answered, never left waiting.
        current->AnswerReplaced();
        if (current != popup) {
            if (m_iHideToken) current->OnHideCompleted.Unsubscribe(m_iHideToken);
            m_iHideToken = 0;
            current->Hide();
            current->OnHide.Raise();
        }
    }
    if (m_sndPopUpAppearSound) calyx::AudioManager::PlaySFX(m_sndPopUpAppearSound, 1.0f);
    if (engine::GameObject* root = m_oRoot.Get()) root->SetActive(true);
    m_kCurrentPopup = popup;
    if (!m_iHideToken) m_iHideToken = popup->OnHideCompleted.Subscribe([this] { OnPopupHideCompleted(); });
    return popup;
}

void PopupManager::Finish(PopupBase* kPopup) {
    kPopup->Show();
    // Registered once however many popups are shown in a row.
    for (const auto& b : m_akInputActionBinder)
        if (b && b->m_kCallback) b->Register();
}

void PopupManager::OnPopupHideCompleted() {
    if (engine::GameObject* root = m_oRoot.Get()) root->SetActive(false);
    if (PopupBase* current = m_kCurrentPopup.Get()) {
        if (m_iHideToken) current->OnHideCompleted.Unsubscribe(m_iHideToken);
    }
    m_iHideToken = 0;
    m_kCurrentPopup = nullptr;
    Release();
}

void PopupManager::Release() {
    for (const auto& b : m_akInputActionBinder)
        if (b) b->Deregister();
}

void PopupManager::HidePopupFromTouchOut() {
    PopupBase* current = m_kCurrentPopup.Get();
    if (!current || current->IsInTransition() || !current->CanBeDismissedByTouch()) return;
    Release();
    // Closing by touch is a "no": the caller (the new-enemy pause among them) goes on.
    current->OnNoCancel_Clicked();
}

bool PopupManager::ShowPopup_YesNo(const std::string& sTitle, const std::string& sMessage, Callback fnYes,
                                   Callback fnNo) {
    PopupBase* p = Begin(ePopupType::YES_NO);
    if (!p) return false;
    p->Setup(sTitle, {}, sMessage, std::move(fnYes), std::move(fnNo));
    Finish(p);
    return true;
}

bool PopupManager::ShowPopup_Confirm(const std::string& sTitle, const std::string& sMessage, Callback fnConfirm) {
    PopupBase* p = Begin(ePopupType::CONFIRM);
    if (!p) return false;
    p->Setup(sTitle, {}, sMessage, std::move(fnConfirm), nullptr);
    Finish(p);
    return true;
}

bool PopupManager::ShowPopup_Wait(const std::string& sTitle, const std::string& sMessage) {
    PopupBase* p = Begin(ePopupType::WAIT);
    if (!p) return false;
    p->Setup(sTitle, {}, sMessage, nullptr, nullptr);
    Finish(p);
    return true;
}

bool PopupManager::ShowPopup_Congratulation(const std::string& sTitle, const std::string& sSubtitle,
                                            const std::string& sMessage, const engine::SpritePtr& spSprite,
                                            Callback fnOk) {
    PopupBase* p = Begin(ePopupType::CONGRATULATION);
    if (!p) return false;
    p->Setup(sTitle, sSubtitle, sMessage, std::move(fnOk), nullptr);
    if (auto* custom = dynamic_cast<PopupCustomImage*>(p)) custom->SetCustomSprite(spSprite);
    Finish(p);
    return true;
}

bool PopupManager::ShowPopup_Combo(const std::string& sTitle, const std::string& sMessage, const engine::SpritePtr&,
                                   Callback fnOk) {
    PopupBase* p = Begin(ePopupType::COMBO);
    if (!p) return false;
    Callback fnNo = fnOk;
    p->Setup(sTitle, {}, sMessage, std::move(fnOk), std::move(fnNo));
    Finish(p);
    return true;
}

bool PopupManager::ShowPopup_NewEnemy(eEnemyType eEnemy, Callback fnOk) {
    PopupBase* p = Begin(ePopupType::NEW_ENEMY);
    if (!p) return false;
    Callback fnNo = fnOk;
    p->Setup({}, {}, {}, std::move(fnOk), std::move(fnNo));
    if (auto* e = dynamic_cast<PopupEnemyBase*>(p)) e->PopulateEnemyData(EnemyDataManager::GetEnemy(eEnemy));
    Finish(p);
    return true;
}

bool PopupManager::ShowPopup_NewTower(eTowerType eTower, Callback fnOk) {
    PopupBase* p = Begin(ePopupType::NEW_TOWER);
    if (!p) return false;
    Callback fnNo = fnOk;
    p->Setup({}, {}, {}, std::move(fnOk), std::move(fnNo));
    if (auto* t = dynamic_cast<PopupTowerBase*>(p)) t->PopulateTowerData(TowerDataManager::GetTower(eTower));
    Finish(p);
    return true;
}

bool PopupManager::ShowPopup_EnemyWiki(eEnemyType eEnemy) {
    PopupBase* p = Begin(ePopupType::ENEMY_WIKI);
    if (!p) return false;
    p->Setup({}, {}, {}, nullptr, nullptr);
    if (auto* e = dynamic_cast<PopupEnemyBase*>(p)) e->PopulateEnemyData(EnemyDataManager::GetEnemy(eEnemy));
    Finish(p);
    return true;
}

bool PopupManager::ShowPopup_TowerWiki(eTowerType eTower) {
    PopupBase* p = Begin(ePopupType::TOWER_WIKI);
    if (!p) return false;
    p->Setup({}, {}, {}, nullptr, nullptr);
    if (auto* t = dynamic_cast<PopupTowerBase*>(p)) t->PopulateTowerData(TowerDataManager::GetTower(eTower));
    Finish(p);
    return true;
}

}  // namespace duskmere
