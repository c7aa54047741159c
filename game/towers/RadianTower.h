#pragma once
// The wave tower: when an enemy comes within range it sends out a ring that grows from 0.4
// to 1 of the range over m_fWaveExpansionTime of scaled time; every living enemy inside the
// ring takes Damage per second, armour ignored. The shot timer stands still during a wave.

#include <array>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/towers/BaseTower.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace duskmere {

class RadianTower : public BaseTower {
public:
    void Activate(duskmere::Slot* kSlot) override;
    void Deactivate(bool bStopProjectile) override;
    using BaseTower::Deactivate;
    void Pause(eGameplayPauses ePause) override;
    void Resume(eGameplayPauses ePause) override;
    void ComputeTargetAttack() override;
    void Shoot() override;

    void StartRayAnimation();
    void StartRotation();
    void UpdateScale(float fValue);
    void ScaleComplete();

    float CurrentRatio() const { return m_fCurrentRatio; }
    bool PlayingAnim() const { return m_bPlayingAnim; }
    engine::Vector3 RadianBaseScale() const { return m_vRadianBaseScale; }

    // ---- authored ----
    engine::Ref<engine::Transform> m_tWaveVFX;
    // The ring's renderer; its colour fades the wave.
    engine::Ref<engine::SpriteRenderer> m_msWaveVFX;
    // A rotating parent whose tweens pause, resume and stop with the wave.
    engine::Ref<engine::GameObject> m_oParentRotator;
    float m_fWaveExpansionTime = 1.5f;
    // Full turns of the ring during one wave.
    float m_fWaveRotSpeed = 0.5f;
    float m_fWaveFadeOutAtRatio = 0.8f;
    // Local point on the ring art's outer edge; its distance from the centre is the art's
    // radius at the visual's current scale.
    engine::Vector3 m_vWaveEdgeLocal{1, 0, 0};
    static constexpr float m_kfWaveMeshZOffsett = -0.002f;

protected:
    void OnCreate() override;

private:
    void ShowWave(bool bShow);
    void StopWaveTweens();
    // The tower, the wave visual and the rotating parent: the objects whose tweens go with the wave.
    std::array<engine::Object*, 3> WaveTweenTargets() const;

    engine::Vector3 m_vRadianBaseScale;
    float m_fCurrentRatio = 0;
    bool m_bPlayingAnim = false;
};

}  // namespace duskmere
