#include "game/match/PlayerBase.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "framework/calyx/audio/AudioManager.h"
#include "framework/calyx/fx/FXManager.h"
#include "game/match/GameplayManager.h"

namespace duskmere {

void PlayerBase::OnCreate() {
    BaseGameplayManager::OnCreate();
    OnRonfAnimationStart();
    PlayIdle();
    m_bBodrinTouched = true;
    for (auto* kVFX : {&m_kVFXDamage, &m_kVFXLife})
        if (engine::ParticleSystem* p = kVFX->Get()) p->GetGameObject()->SetActive(false);
}

void PlayerBase::OnEnable() {
    BaseGameplayManager::OnEnable();
    if (IGameplayManager* gm = GameplayManager()) gm->OnLifeChanged.Subscribe(this, &PlayerBase::OnLifeChanged);
}

void PlayerBase::OnDisable() {
    BaseGameplayManager::OnDisable();
    if (IGameplayManager* gm = GameplayManager()) gm->OnLifeChanged.Unsubscribe(this, &PlayerBase::OnLifeChanged);
}

void PlayerBase::OnLifeChanged(int iChange) {
    if (iChange < 0) Poke();
    engine::ParticleSystem* kVFX = (iChange < 0 ? m_kVFXDamage : m_kVFXLife).Get();
    if (!kVFX) return;
    kVFX->GetGameObject()->SetActive(true);
    if (calyx::FXManager::Instance())
        calyx::FXManager::PlayAndDisableAtDeath(kVFX);
    else
        kVFX->Play();
}

void PlayerBase::Poke() {
    m_bBodrinTouched = true;
    calyx::AudioManager::PlaySFXAt(&m_kAudioPoke, GetTransform()->Position());
    calyx::SpriteAnimation* kAnim = m_kAnimations.Get();
    if (!kAnim || m_akPokes.empty()) {
        m_bBodrinTouched = false;
        return;
    }
    const int i = GetEngine().Random().Range(0, static_cast<int>(m_akPokes.size()));
    kAnim->PlayOnce(m_akPokes[static_cast<std::size_t>(i)], [this] {
        m_bBodrinTouched = false;
        OnRonfAnimationStart();
        PlayIdle();
    });
}

void PlayerBase::PlayIdle() {
    calyx::SpriteAnimation* kAnim = m_kAnimations.Get();
    if (!kAnim || !m_kAnimIdle) return;
    kAnim->PlayLoop(m_kAnimIdle, [this] { OnRonfAnimationStart(); });
}

void PlayerBase::OnRonfAnimationStart() {
    if (m_kAudioRonf) calyx::AudioManager::PlaySFXAt(m_kAudioRonf, GetTransform()->Position(), m_kAudioRonfVolumeScale);
}

void PlayerBase::OnMatchStart() { m_bBodrinTouched = false; }

void PlayerBase::OnMatchEnd(bool) { m_bBodrinTouched = true; }

void PlayerBase::OnPause(eGameplayPauses) {
    if (calyx::SpriteAnimation* kAnim = m_kAnimations.Get()) kAnim->Pause();
}

void PlayerBase::OnResume(eGameplayPauses) {
    if (calyx::SpriteAnimation* kAnim = m_kAnimations.Get()) kAnim->Resume();
}

}  // namespace duskmere
