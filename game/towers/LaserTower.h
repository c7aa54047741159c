#pragma once
// Shoots the nearest enemy with a beam: the beam stretches out over m_fLaserHitTime and
// deals Damage, armour ignored, once at the end of m_fLaserTime of unpaused scaled time.
// The tower's own searches keep its target: one that finds another enemy retargets the
// beam, one that finds nothing ends it without damage.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/towers/BaseTower.h"

namespace engine {
class GameObject;
}

namespace duskmere {

class LaserTower : public BaseTower {
public:
    void Activate(duskmere::Slot* kSlot) override;
    void Shoot() override;

    // Time left of the running beam.
    float LaserTime() const { return m_fLaserTimeLeft; }
    bool IsBeamRunning() const { return m_kBeam.IsRunning(); }

    // ---- authored ----
    // The beam sprite; its right axis points along the beam.
    engine::Ref<engine::GameObject> m_oLaserBeam;
    float m_fLaserTime = 0.5f;
    float m_fLaserHitTime = 0.1f;

private:
    engine::Routine BeamRoutine();
    void UpdateBeam();
    void ShowBeam(bool bShow);

    float m_fLaserTimeLeft = 0;
    engine::RoutineHandle m_kBeam;
};

}  // namespace duskmere
