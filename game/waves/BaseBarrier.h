#pragma once
// A damaging beam between two linked slots whose towers are of the same kind. It hangs under
// the first slot's ring (so it turns with it), follows both slots every frame and, while
// the match is not paused, hits every enemy on the segment between them at its level's rhythm.
// The level is the mean of the two towers' levels, halves rounded to the even neighbour.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/TowerType.h"

namespace duskmere {

class IGameplayManager;
class Slot;

class BaseBarrier : public engine::Component {
public:
    using SlotPair = std::array<Slot*, 2>;

    IGameplayManager* GameplayManager() const { return m_kGameplayManager.Get(); }
    // The two slots it joins; null while inactive.
    Slot* FirstSlot() const { return m_akSlots[0].Get(); }
    Slot* SecondSlot() const { return m_akSlots[1].Get(); }
    // Both slots set and holding towers of one kind.
    bool IsBarrierValid() const;
    // Mean of the two towers' levels, halves to even; 0 without a valid pair.
    int Level() const;
    // Seconds between two attacks at the current level.
    float AttackDelay() const;

    virtual void Init(IGameplayManager* kGameplayManager);
    virtual void Activate(SlotPair akSlots);
    virtual void Deactivate();
    // Midpoint of the two slots, x axis from the first to the second.
    virtual void ComputePosition();
    virtual void Attack() {}

    // ---- authored: seconds between attacks, by level ----
    std::vector<float> m_afAttackDelay;

protected:
    void OnFrame() override;

    // Distance between the two slots (0 without both).
    float SlotDistance() const;
    // Hits every living enemy strictly within fDistance of the segment, ignoring armour,
    // reported as the tower kind.
    void HitEnemiesOnBarrier(float fDistance, float fDamage, eTowerType eTower) const;
    // The level's entry of a per-level array (the last one past its end; 0 when empty).
    float AtLevel(const std::vector<float>& afValues) const;

private:
    engine::Routine AttackRoutine();

    engine::Ref<IGameplayManager> m_kGameplayManager;
    std::array<engine::Ref<Slot>, 2> m_akSlots;
};

}  // namespace duskmere
