#pragma once
// Where enemies enter the battleground, and the waypoints that lead them to the outer ring.
// Registers itself with the scene's spawner under its id when first active.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/enemies/BaseEnemy.h"
#include "game/waves/SpawnAnticipationCardinal.h"

namespace duskmere {

class SpawnManager;

class SpawnPoint : public engine::Component {
public:
    const WaypointPath& Path() const { return m_atPath; }
    int ID() const { return m_iID; }
    SpawnAnticipationCardinal Cardinal() const { return m_eAnticipation; }
    SpawnManager* Spawner() const { return m_kSpawnManager.Get(); }

    // ---- authored ----
    WaypointPath m_atPath;
    int m_iID = 0;
    SpawnAnticipationCardinal m_eAnticipation = SpawnAnticipationCardinal::NONE;

protected:
    void OnFirstFrame() override;

private:
    engine::Ref<SpawnManager> m_kSpawnManager;
};

}  // namespace duskmere
