#pragma once
// Walks one of its own paths and teleports: forward to a set waypoint after each timed
// wait, and back a few waypoints each time its life falls below a threshold. While it
// fades out, stays away and fades in, no tower finds it and no hit lands.

#include <vector>

#include "game/enemies/BossEnemy.h"

namespace duskmere {

struct GhostTeleportData {
    int m_iPoint = 0;     // waypoint to jump to
    float m_fTime = 0;    // seconds of unpaused game time before the jump
};

struct GhostDamageData {
    int m_iLife = 0;          // the threshold
    int m_fBackDistance = 0;  // waypoints to step back
};

class GhostEnemy : public BossEnemy {
public:
    using BaseEnemy::Hit;
    void Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) override;
    void Hit(float fDamage, bool bIgnoreBarrier) override;
    void Die() override;
    void PauseVFX() override;
    void ResumeVFX() override;

    bool Teleporting() const { return m_bTeleporting; }
    int CurrentTeleport() const { return m_iCurrentTeleport; }
    int CurrentDamage() const { return m_iCurrentDamage; }
    // Teleports begun since the spawn.
    int Teleports() const { return m_iTeleports; }

    std::vector<GhostTeleportData> m_akTeleports;
    std::vector<GhostDamageData> m_akBackDamages;
    float m_fDelayTime = 0.5f;
    calyx::SpriteAnimationDataPtr m_kAppear;
    calyx::AudioClipVariants m_kSFXAppear;
    calyx::AudioClipVariants m_kSFXDisappear;
    engine::Ref<engine::ParticleSystem> m_kVFXDissapear;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Routine TimedJumpRoutine();
    engine::Routine TeleportRoutine();
    void StartTimedJump();
    void StartTeleport();
    // One of the own paths at random (the board's, or the path it was sent down).
    const WaypointPath& PickPath();
    // Sprite alpha follows the appear clip's frames while it plays.
    engine::Routine FadeWithClip(bool bIn);

    bool m_bTeleporting = false;
    int m_iCurrentTeleport = 0;
    int m_iCurrentDamage = 0;
    int m_iTeleports = 0;
    engine::RoutineHandle m_cTeleportRoutine;
    std::vector<WaypointPath> m_akPaths;
};

}  // namespace duskmere
