#pragma once
// Killed, it bursts into two smaller parts that rise, fly and land at the board's landing
// places for their node numbers; each part splits again until the parts of level m_iSplits,
// which die for good. Node n splits into nodes 2n + 1 and 2n + 2, so every part of the
// tree has its own landing place.

#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "game/enemies/BossEnemy.h"

namespace duskmere {

class SplitEnemy : public BossEnemy {
public:
    void Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) override;
    void Die() override;
    void PauseVFX() override;
    void ResumeVFX() override;

    int CurrentSplit() const { return m_iCurrentSplit; }
    void SetCurrentSplit(int i) { m_iCurrentSplit = i; }
    int SplitID() const { return m_iSplitID; }
    void SetSplitID(int i) { m_iSplitID = i; }
    // The two node numbers a part of node iID splits into.
    static int ChildNode(int iID, int i) { return 2 * iID + i; }
    // Landing places needed by a boss splitting iSplits times (nodes 0 up to the last part).
    static int NodesNeeded(int iSplits) { return (1 << (iSplits + 1)) - 1; }
    // True while a new part falls onto its landing place (not targetable, not moving).
    bool IsFalling() const { return m_bFalling; }

    int m_iSplits = 3;
    // Uniform scale per split level.
    std::vector<float> m_afSplitScales;
    // Life of every part of a split level; level 0 is the whole boss's record.
    std::vector<float> m_afSplitLives;
    calyx::SpriteAnimationDataPtr m_kAnimSplit;
    // Rise and fall profiles over their own time; the last key's time is the duration.
    engine::AnimationCurve m_crvFlyUp;
    engine::AnimationCurve m_crvFlyDown;
    calyx::AudioClipVariants m_kSFXExplode;
    calyx::AudioClipVariants m_kSFXLand;
    engine::Ref<engine::ParticleSystem> m_kVFXGround;
    engine::Ref<engine::ParticleSystem> m_kVFXBall;
    engine::Ref<engine::ParticleSystem> m_kVFXSmoke;

protected:
    void OnCreate() override;
    // A pooled part goes back as a whole boss: the spawner's next one is level 0, node 0.
    void OnDisable() override;

private:
    engine::Routine SplitRoutine();
    engine::Routine FallRoutine();
    engine::Routine Fly(engine::Vector3 vFrom, engine::Vector3 vTo, const engine::AnimationCurve& crv);

    int m_iCurrentSplit = 0;
    int m_iSplitID = 0;
    bool m_bFalling = false;
};

}  // namespace duskmere
