#pragma once
// Leaders stop now and then to lift their neighbours: every 1 / EoTFrequency seconds they
// play their launch, then grant a buff to each walker within EoTDistance (never to leaders
// or flyers). The speed leader speeds them up, the resistance leader shields them.

#include "game/enemies/BaseEnemy.h"

namespace duskmere {

class LeaderEnemy : public BaseEnemy {
public:
    void Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) override;
    void Move() override;
    void PauseVFX() override;
    void ResumeVFX() override;
    void PauseAnimations(eGameplayPauses ePause) override;
    void ResumeAnimations(eGameplayPauses ePause) override;
    bool IsLeader() const override { return true; }

    virtual void LaunchEffect();
    virtual void ApplyEffect(BaseEnemy& kTarget);

    bool IsLaunchingEffect() const { return m_bIsLaunchingEffect; }

    calyx::SpriteAnimationDataPtr m_kAnimLaunch;
    // Under the hit target; the ring of light the neighbours see.
    engine::Ref<engine::ParticleSystem> m_kVFXEffect;
    calyx::AudioClipVariants m_kSFXLaunchEffect;

protected:
    void OnCreate() override;

private:
    engine::Routine EffectRoutine();

    bool m_bIsLaunchingEffect = false;
};

class LeaderResistanceEnemy : public LeaderEnemy {
public:
    void ApplyEffect(BaseEnemy& kTarget) override;
};

class LeaderSpeedEnemy : public LeaderEnemy {
public:
    void ApplyEffect(BaseEnemy& kTarget) override;
};

}  // namespace duskmere
