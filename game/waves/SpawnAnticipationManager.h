#pragma once
// The sector warnings of a wave: at its start, one warning per sector its entries come
// from (the friendly-creature warning where a Misstep will come); each warning fades once
// the first enemy of its kind has come out of its sector, and all go when the wave's last
// entry is out. Pauses of the match hold the warnings' pulse.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/core/EnemyType.h"
#include "game/core/eGameplayPauses.h"
#include "game/waves/SpawnAnticipationCardinal.h"

namespace engine {
class Transform;
}

namespace duskmere {

class IGameplayManager;
class SpawnAnticipation;
class SpawnManager;
class SpawnPoint;

class SpawnAnticipationManager final : public engine::Component {
public:
    static constexpr std::size_t mk_iSectors = static_cast<std::size_t>(SpawnAnticipationCardinal::COUNT);

    // The world point both warnings of a sector mark; NONE is ignored.
    void SetPosition(SpawnAnticipationCardinal eCardinal, engine::Vector3 vPos);

    // The warning of a sector (null for NONE or before creation).
    SpawnAnticipation* Anticipation(SpawnAnticipationCardinal eCardinal, bool bMisstep) const;

    // ---- authored ----
    engine::Ref<duskmere::SpawnManager> m_kSpawnManager;
    engine::Ref<IGameplayManager> m_kGameplayManager;
    engine::Ref<engine::Transform> m_kAnticipationParent;
    engine::Ref<SpawnAnticipation> m_kAnticipationMold;
    engine::Ref<SpawnAnticipation> m_kAnticipationMisstepMold;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnWaveStarted(int iWaveID);
    void OnWaveFinished(int iWaveID);
    void OnEnemySpawn(eEnemyType eEnemy, SpawnPoint* kSpawnpoint);
    void OnPause(eGameplayPauses ePause);
    void OnResume(eGameplayPauses ePause);
    void DeactivateAll();

    std::array<engine::Ref<SpawnAnticipation>, mk_iSectors> m_akAnticipations;
    std::array<engine::Ref<SpawnAnticipation>, mk_iSectors> m_akAnticipationsMisstep;
    // Handlers subscribed to these, if any.
    engine::Ref<duskmere::SpawnManager> m_kSubscribedSpawner;
    engine::Ref<IGameplayManager> m_kSubscribedController;
};

}  // namespace duskmere
