#pragma once
// Walks its own path to Bodrin and, after each of its delays in turn, stands still and
// switches off every tower of one kind on the battleground for m_fTimeInhibition seconds.

#include <vector>

#include "game/enemies/BossEnemy.h"

namespace duskmere {

class InhibitorBoss : public BossEnemy {
public:
    void Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) override;
    void Die() override;
    void Move() override;
    void ComputeDirection() override;
    void PauseVFX() override;
    void ResumeVFX() override;
    void PauseAnimations(eGameplayPauses ePause) override;
    void ResumeAnimations(eGameplayPauses ePause) override;

    bool IsInhibiting() const { return m_bIsInhibiting; }
    int InhibitionIndex() const { return m_iInhibitionIndex; }
    // Inhibitions carried out since the spawn.
    int Inhibitions() const { return m_iInhibitions; }

    std::vector<float> m_afInhibitorDelays;
    float m_fTimeInhibition = 1;
    calyx::SpriteAnimationDataPtr m_kAnimInhibit;
    calyx::AudioClipVariants m_kSFXInhibit;
    engine::Ref<engine::ParticleSystem> m_kVFXReactor;
    engine::Ref<engine::ParticleSystem> m_kVFXDeath;
    engine::Ref<engine::ParticleSystem> m_kVFXInhibit;

protected:
    void OnCreate() override;

private:
    engine::Routine InhibitionRoutine();

    bool m_bIsInhibiting = false;
    int m_iInhibitionIndex = 0;
    int m_iInhibitions = 0;
    engine::Vector3 m_vReactorOffset;
};

}  // namespace duskmere
