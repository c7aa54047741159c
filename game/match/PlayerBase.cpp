#include "game/match/PlayerBase.h"

#include "engine/core/Transform.h"
#include "framework/calyx/audio/AudioManager.h"

namespace duskmere {

void PlayerBase::OnCreate() {
    BaseGameplayManager::OnCreate();
    OnRonfAnimationStart();
    PlayIdle();
}

void PlayerBase::PlayIdle() {
    calyx::SpriteAnimation* kAnim = m_kAnimations.Get();
    if (!kAnim || !m_kAnimIdle) return;
    kAnim->PlayLoop(m_kAnimIdle, [this] { OnRonfAnimationStart(); });
}

void PlayerBase::OnRonfAnimationStart() {
    if (m_kAudioRonf) calyx::AudioManager::PlaySFXAt(m_kAudioRonf, GetTransform()->Position(), m_kAudioRonfVolumeScale);
}

void PlayerBase::OnLateFrame() {
    if (engine::Transform* t = m_tUpright.Get()) t->SetRotation(engine::Quaternion::Identity());
}

void PlayerBase::OnPause(eGameplayPauses) {
    if (calyx::SpriteAnimation* kAnim = m_kAnimations.Get()) kAnim->Pause();
}

void PlayerBase::OnResume(eGameplayPauses) {
    if (calyx::SpriteAnimation* kAnim = m_kAnimations.Get()) kAnim->Resume();
}

}  // namespace duskmere
