#pragma once
// Walks its own paths one after another, and at a junction between two of them, once its
// random wait has run out, stands still and spits one of its groups of enemies onto the
// outer ring. After its last own path it walks the rings like any enemy and spits no more.

#include <vector>

#include "game/enemies/BossEnemy.h"

namespace duskmere {

struct GeneratorGenerationOptionData {
    eEnemyType m_eEnemy = eEnemyType::INVALID;
    int m_iCount = 0;
};

struct GeneratorGenerationData {
    std::vector<GeneratorGenerationOptionData> m_aeOptions;
    // Spawn cycles of this group: its largest count.
    int GetBiggestPool() const;
};

class GeneratorBoss : public BossEnemy {
public:
    void Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) override;
    void Move() override;
    void FindNewPath() override;
    void PauseVFX() override;
    void ResumeVFX() override;
    void PauseAnimations(eGameplayPauses ePause) override;
    void ResumeAnimations(eGameplayPauses ePause) override;
    std::vector<eEnemyType> EnemiesUsed() const override;

    bool IsSpitting() const { return m_bIsSpitting; }
    bool IsReadyToSpit() const { return m_bIsReadyToSpit; }
    int CurrentCirclePath() const { return m_iCurrentCirclePath; }
    // Enemies brought onto the battleground since the spawn.
    int Generated() const { return m_iGenerated; }
    // The own paths: the board's, or the path it was sent down when the board has none.
    const std::vector<WaypointPath>& OwnPaths() const { return m_akPaths; }

    engine::Vector2 m_vGenerationTimeRange{0, 0};
    std::vector<GeneratorGenerationData> m_akGenerations;
    float m_fSpawnDelay = 0.15f;
    calyx::SpriteAnimationDataPtr m_kAnimSpit;
    calyx::AudioClipVariants m_kSFXSpit;
    engine::Ref<engine::ParticleSystem> m_kVFXSpit;

protected:
    void OnCreate() override;

private:
    engine::Routine SpitTimerRoutine();
    engine::Routine SpitRoutine();

    bool m_bIsSpitting = false;
    bool m_bIsReadyToSpit = false;
    int m_iCurrentCirclePath = 0;
    int m_iGenerated = 0;
    std::vector<WaypointPath> m_akPaths;
};

}  // namespace duskmere
