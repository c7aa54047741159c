#pragma once
// The barriers of one match: a pool per barrier kind (the level's slot count − 1 copies,
// one kind per frame at load), a barrier for every linked pair of slots that holds two ice
// or two laser towers, formed on placement and dissolved on removal. A ring of linked slots
// makes one pair more than a pool holds: a dry pool grows by one copy.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/calyx/pools/ElasticPool.h"
#include "game/core/BarrierType.h"
#include "game/core/BaseGameplayManager.h"
#include "game/core/TowerType.h"

namespace engine {
class GameObject;
}

namespace duskmere {

class BaseBarrier;
class BaseTower;
class CirclesManager;
class Slot;
class TowerManager;

class BarrierManager : public BaseGameplayManager {
public:
    BarrierManager();
    ~BarrierManager() override;

    // Template path of a barrier kind ("Barriers/Laser", "Barriers/Ice").
    static std::string GetTemplateLocation(eBarrierType eBarrier);
    // The barrier kind a tower kind spans; INVALID for kinds that make none.
    static eBarrierType BarrierTypeOf(eTowerType eTower);

    bool IsLoaded() const { return m_bIsLoaded; }
    // Barriers on the battleground in creation order (a fresh list).
    std::vector<BaseBarrier*> ActiveBarriers() const;
    // A free barrier of the kind the tower kind spans (the pool grows when dry); null for
    // other tower kinds.
    BaseBarrier* GetTowerBarrier(eTowerType eTower);
    // The kind's pool; null before it is built.
    const calyx::ElasticPool<BaseBarrier>* PoolOf(eBarrierType eBarrier) const;

    void OnTowerPlaced(BaseTower* kTower, Slot* kSlot);
    void OnTowerRemoved(BaseTower* kTower, Slot* kSlot);

    // ---- authored: templates by eBarrierType; a missing one is built from its template path ----
    std::array<engine::Ref<BaseBarrier>, kBarrierTypeCount> m_akBarriersMold;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnMatchEnd(bool bSuccess) override;

private:
    engine::Routine LoadRoutine();
    void SubscribeTowers();
    void UnsubscribeTowers();

    bool m_bIsLoaded = false;
    std::vector<engine::Ref<BaseBarrier>> m_akActiveBarriers;
    engine::Ref<duskmere::CirclesManager> m_kCirclesManager;
    engine::Ref<duskmere::TowerManager> m_kTowerManager;
    engine::Ref<duskmere::TowerManager> m_kSubscribedTowers;
    std::array<std::unique_ptr<calyx::ElasticPool<BaseBarrier>>, kBarrierTypeCount> m_apBarriers;
    // Inactive holder of templates loaded by path.
    engine::Ref<engine::GameObject> m_oTemplates;
};

}  // namespace duskmere
