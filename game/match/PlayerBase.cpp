#include "game/match/PlayerBase.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "framework/calyx/pools/PoolCopy.h"
#include "framework/calyx/audio/AudioManager.h"
#include "framework/calyx/fx/FXManager.h"
#include "game/match/GameplayManager.h"

namespace duskmere {

void PlayerBase::OnCreate() {
    BaseGameplayManager::OnCreate();
    engine::Transform* tFeedback = m_tUIFeedback.Get();
    if (HeartAndLives* kMold = m_kLifeMold.Get(); kMold && tFeedback && m_iLifePoolSize > 0)
        m_pLifeFeedbacks = calyx::Pool<HeartAndLives>(kMold, m_iLifePoolSize, tFeedback);
    if (LifeOverBelly* kLives = m_kLives.Get(); kLives && tFeedback) {
        m_kLives = calyx::pooling::CopyComponent(*kLives, tFeedback, false);
        if (LifeOverBelly* kCopy = m_kLives.Get()) kCopy->Hide();
    }
    OnRonfAnimationStart();
    PlayIdle();
    m_bBodrinTouched = true;
    for (auto* kVFX : {&m_kVFXDamage, &m_kVFXLife})
        if (engine::ParticleSystem* p = kVFX->Get()) p->GetGameObject()->SetActive(false);
}

void PlayerBase::OnEnable() {
    BaseGameplayManager::OnEnable();
    if (IGameplayManager* gm = GameplayManager()) gm->OnLifeChanged.Subscribe(this, &PlayerBase::OnLifeChanged);
    if (!m_bPointerSubscribed) {
        engine::EventSystem::Of(GetEngine()).OnWorldPointerDown.Subscribe(this, &PlayerBase::OnWorldPointerDown);
        m_bPointerSubscribed = true;
    }
}

void PlayerBase::OnDisable() {
    BaseGameplayManager::OnDisable();
    if (IGameplayManager* gm = GameplayManager()) gm->OnLifeChanged.Unsubscribe(this, &PlayerBase::OnLifeChanged);
    if (m_bPointerSubscribed) {
        engine::EventSystem::Of(GetEngine()).OnWorldPointerDown.Unsubscribe(this, &PlayerBase::OnWorldPointerDown);
        m_bPointerSubscribed = false;
    }
}

void PlayerBase::OnWorldPointerDown(const engine::PointerEventData& kData) {
    // The left button or the first finger; a press on the interface never reaches here.
    const bool bPrimary = kData.pointerId == engine::PointerEventData::kMouseId ? kData.button == engine::MouseButton::Left
                                                                                 : kData.pointerId == 0;
    const IGameplayManager* gm = GameplayManager();
    if (!bPrimary || m_bBodrinTouched || (gm && gm->IsPaused())) return;
    CheckBodrinTouch(kData.position);
}

void PlayerBase::CheckBodrinTouch(engine::Vector2 vScreen) {
    const engine::Camera* kCamera = engine::Camera::Main(GetEngine());
    if (!kCamera) return;
    const engine::Vector3 vNear = kCamera->ScreenToWorldPoint({vScreen.x, vScreen.y, kCamera->NearClipPlane()});
    const engine::Vector3 vFar = kCamera->ScreenToWorldPoint({vScreen.x, vScreen.y, kCamera->FarClipPlane()});
    const engine::Vector3 vDir = vFar - vNear;
    const float fLength = vDir.Magnitude();
    if (fLength <= 0) return;
    m_akHits.clear();
    engine::Physics::RaycastAll(GetEngine(), engine::Ray{vNear, vDir / fLength}, std::min(fLength, 100.0f), m_oBodrinLayer,
                                m_akHits);
    for (const engine::RaycastHit& hit : m_akHits)
        if (hit.collider && hit.collider->GetGameObject()->GetTransform()->IsChildOf(*GetTransform())) {
            Poke();
            return;
        }
}

void PlayerBase::OnLifeChanged(int iChange) {
    if (iChange < 0) Poke();
    if (engine::ParticleSystem* kVFX = (iChange < 0 ? m_kVFXDamage : m_kVFXLife).Get()) {
        kVFX->GetGameObject()->SetActive(true);
        if (calyx::FXManager::Instance())
            calyx::FXManager::PlayAndDisableAtDeath(kVFX);
        else
            kVFX->Play();
    }
    // With every pop-up still rising the change shows on the counter only.
    HeartAndLives* kPopup = m_pLifeFeedbacks.GetFreeElementActiveSelf();
    const IGameplayManager* gm = GameplayManager();
    if (LifeOverBelly* kLives = m_kLives.Get(); kLives && gm) kLives->UpdateLives(gm->Lives());
    if (kPopup) kPopup->Show(engine::Camera::Main(GetEngine()), GetTransform()->Position(), iChange);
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

void PlayerBase::OnMatchStart() {
    if (LifeOverBelly* kLives = m_kLives.Get()) {
        kLives->Show(GameplayManager(), m_tLivesPositioner ? m_tLivesPositioner.Get() : GetTransform());
        if (const IGameplayManager* gm = GameplayManager()) kLives->UpdateLives(gm->Lives());
    }
    m_bBodrinTouched = false;
}

void PlayerBase::OnMatchEnd(bool) { m_bBodrinTouched = true; }

void PlayerBase::OnPause(eGameplayPauses) {
    if (calyx::SpriteAnimation* kAnim = m_kAnimations.Get()) kAnim->Pause();
}

void PlayerBase::OnResume(eGameplayPauses) {
    if (calyx::SpriteAnimation* kAnim = m_kAnimations.Get()) kAnim->Resume();
}

}  // namespace duskmere
