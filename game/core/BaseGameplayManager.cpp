#include "game/core/BaseGameplayManager.h"

#include "engine/core/Engine.h"

namespace duskmere {

void BaseGameplayManager::SetGameplayManager(IGameplayManager* kManager) { m_kGameplayManager = kManager; }

void BaseGameplayManager::OnCreate() {
    if (!m_kGameplayManager) m_kGameplayManager = GetEngine().Scenes().FindFirst<IGameplayManager>();
}

void BaseGameplayManager::OnEnable() { Subscribe(); }

void BaseGameplayManager::OnDisable() { Unsubscribe(); }

void BaseGameplayManager::Subscribe() {
    IGameplayManager* kManager = m_kGameplayManager.Get();
    if (!kManager || m_kSubscribedTo) return;
    kManager->OnMatchStart.Subscribe(this, &BaseGameplayManager::OnMatchStart);
    kManager->OnMatchEnd.Subscribe(this, &BaseGameplayManager::OnMatchEnd);
    kManager->OnPause.Subscribe(this, &BaseGameplayManager::OnPause);
    kManager->OnResume.Subscribe(this, &BaseGameplayManager::OnResume);
    m_kSubscribedTo = kManager;
}

void BaseGameplayManager::Unsubscribe() {
    if (IGameplayManager* kManager = m_kSubscribedTo.Get()) {
        kManager->OnMatchStart.Unsubscribe(this, &BaseGameplayManager::OnMatchStart);
        kManager->OnMatchEnd.Unsubscribe(this, &BaseGameplayManager::OnMatchEnd);
        kManager->OnPause.Unsubscribe(this, &BaseGameplayManager::OnPause);
        kManager->OnResume.Unsubscribe(this, &BaseGameplayManager::OnResume);
    }
    m_kSubscribedTo.Reset();
}

}  // namespace duskmere
