#include "game/waves/SpawnPoint.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/waves/SpawnManager.h"

namespace duskmere {

void SpawnPoint::OnFirstFrame() {
    m_kSpawnManager = GetEngine().Scenes().FindFirst<SpawnManager>();
    if (SpawnManager* kSpawner = m_kSpawnManager.Get())
        kSpawner->RegisterSpawnPoint(this, m_iID);
    else
        engine::Log::Error("SpawnPoint - OnFirstFrame(). There is no spawner for point {}", m_iID);
}

}  // namespace duskmere
