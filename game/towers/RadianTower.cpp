#include "game/towers/RadianTower.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/BaseEnemy.h"
#include "game/enemies/EnemyManager.h"

namespace duskmere {

namespace {
constexpr float kWaveStartRatio = 0.4f;
}

void RadianTower::OnCreate() {
    BaseTower::OnCreate();
    ShowWave(false);
}

void RadianTower::Activate(duskmere::Slot* kSlot) {
    BaseTower::Activate(kSlot);
    engine::Transform* tWave = m_tWaveVFX.Get();
    if (tWave && m_vRadianBaseScale == engine::Vector3::Zero()) {
        // Scaled once per pooled copy so the full-grown ring meets the edge of the range.
        const engine::Vector3 vEdge{m_vWaveEdgeLocal.x, 0, m_vWaveEdgeLocal.z};
        const float d = engine::Vector3::Distance(tWave->Position(), tWave->TransformPoint(vEdge));
        if (d > 0) {
            const float s = tWave->LocalScale().x * ShootDistance() / d;
            m_vRadianBaseScale = {s, s, s};
            tWave->SetLocalScale(m_vRadianBaseScale);
        } else {
            engine::Log::Warning("RadianTower - Activate(). The wave visual has no size; it keeps its scale");
        }
    }
    if (tWave) {
        engine::Vector3 v = tWave->LocalPosition();
        v.z = m_kfWaveMeshZOffsett;
        tWave->SetLocalPosition(v);
    }
    ShowWave(false);
    StopWaveTweens();
}

void RadianTower::Deactivate(bool bStopProjectile) {
    BaseTower::Deactivate(bStopProjectile);
    ScaleComplete();
}

void RadianTower::Pause(eGameplayPauses ePause) {
    BaseTower::Pause(ePause);
    engine::Tweens& kTweens = engine::Tweens::Of(GetEngine());
    for (engine::Object* o : WaveTweenTargets())
        if (o) kTweens.Pause(o);
}

void RadianTower::Resume(eGameplayPauses ePause) {
    BaseTower::Resume(ePause);
    engine::Tweens& kTweens = engine::Tweens::Of(GetEngine());
    for (engine::Object* o : WaveTweenTargets())
        if (o) kTweens.Resume(o);
}

void RadianTower::ComputeTargetAttack() {
    if (m_bPlayingAnim) {
        Shoot();
        return;
    }
    if (!BeginShotTimer()) return;
    bool bFound = false;
    if (duskmere::EnemyManager* kEnemies = EnemyManager())
        bFound = !kEnemies->GetAllEnemyInRay(GetTransform()->Position(), ShootDistance()).empty();
    SetNoEnemiesInAreaLastFrame(!bFound);
    if (bFound) {
        StartRayAnimation();
        m_bPlayingAnim = true;
    }
    EndShotTimer(bFound);
}

void RadianTower::Shoot() {
    duskmere::EnemyManager* kEnemies = EnemyManager();
    if (!kEnemies) return;
    const float fDamage = Damage() * DeltaTime();
    for (BaseEnemy* e : kEnemies->GetAllEnemyInRay(GetTransform()->Position(), ShootDistance() * m_fCurrentRatio))
        e->Hit(fDamage, true, TowerType());
}

void RadianTower::StartRayAnimation() {
    PlayShotFeedback();
    m_fCurrentRatio = kWaveStartRatio;
    if (engine::Transform* tWave = m_tWaveVFX.Get()) tWave->SetLocalScale(m_vRadianBaseScale * kWaveStartRatio);
    if (engine::SpriteRenderer* r = m_msWaveVFX.Get()) r->SetColor(engine::Color::White());
    ShowWave(true);
    StartRotation();
    engine::Tweens::Of(GetEngine())
        .FloatTween(kWaveStartRatio, 1.0f, m_fWaveExpansionTime, engine::Ease::Linear,
                    [this](float v) { UpdateScale(v); }, GetGameObject())
        .OnComplete([this] { ScaleComplete(); });
}

void RadianTower::StartRotation() {
    engine::Transform* tWave = m_tWaveVFX.Get();
    if (!tWave) return;
    engine::Tweens::Of(GetEngine())
        .RotateBy(*tWave, {0, 0, 360.0f * m_fWaveRotSpeed}, m_fWaveExpansionTime + 0.4f, engine::Ease::OutSine);
}

void RadianTower::UpdateScale(float fValue) {
    m_fCurrentRatio = fValue;
    if (engine::Transform* tWave = m_tWaveVFX.Get()) tWave->SetLocalScale(m_vRadianBaseScale * fValue);
    const float f = (fValue - kWaveStartRatio) / (1.0f - kWaveStartRatio);
    engine::SpriteRenderer* r = m_msWaveVFX.Get();
    if (r && f >= m_fWaveFadeOutAtRatio && m_fWaveFadeOutAtRatio < 1.0f)
        r->SetAlpha(1.0f - (f - m_fWaveFadeOutAtRatio) / (1.0f - m_fWaveFadeOutAtRatio));
}

void RadianTower::ScaleComplete() {
    StopWaveTweens();
    m_bPlayingAnim = false;
    if (engine::Transform* tWave = m_tWaveVFX.Get()) tWave->SetLocalScale(m_vRadianBaseScale);
    ShowWave(false);
}

void RadianTower::ShowWave(bool bShow) {
    if (engine::Transform* tWave = m_tWaveVFX.Get()) tWave->GetGameObject()->SetActive(bShow);
}

void RadianTower::StopWaveTweens() {
    engine::Tweens* kTweens = engine::Tweens::Find(GetEngine());
    if (!kTweens) return;
    for (engine::Object* o : WaveTweenTargets())
        if (o) kTweens->Kill(o);
}

std::array<engine::Object*, 3> RadianTower::WaveTweenTargets() const {
    engine::Transform* tWave = m_tWaveVFX.Get();
    return {GetGameObject(), tWave ? tWave->GetGameObject() : nullptr, m_oParentRotator.Get()};
}

}  // namespace duskmere
