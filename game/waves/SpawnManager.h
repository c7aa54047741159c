#pragma once
// Turns the level's wave list into enemies: one routine on the match clock walks the waves,
// waits each lead-in, spawns the entries with their gaps, announces every step, opens the
// slots attached to each wave and records first sightings in the profile.

#include <map>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/BaseGameplayManager.h"
#include "game/core/EnemyType.h"
#include "game/core/LevelData.h"

namespace duskmere {

class EnemyManager;
class IMatchStore;
class Slot;
class SpawnPoint;

class SpawnManager final : public BaseGameplayManager {
public:
    // (wave index)
    engine::Event<int> OnWavePreparationStarted;
    engine::Event<int> OnWaveStarted;
    engine::Event<int> OnWaveFinished;
    engine::Event<eEnemyType, SpawnPoint*> OnEnemySpawn;
    engine::Event<> OnFinalWave;
    // Raised before the kind's first spawn ever in the player's profile.
    engine::Event<eEnemyType> OnEnemyUnlock;
    engine::Event<Slot*> OnSlotUnlock;

    void RegisterSpawnPoint(SpawnPoint* oPoint, int iID);
    // Null when no point has that id.
    SpawnPoint* GetSpawnPoint(int iID) const;

    // Ends the current wait now and pays the skipped seconds at the level's rate.
    void SkipWait();

    // The wave being run; null before the first.
    const LevelWaveData* CurrentWave() const { return m_kCurrentWave; }
    int CurrentWaveID() const { return m_iCurrentWaveID; }
    int TotalWaves() const { return m_iTotalWaves; }
    // Match-clock time at which the current wait ends.
    float TimeToWait() const { return m_fTimeToWait; }
    bool IsSpawning() const { return m_bIsSpawning; }

    // ---- authored ----
    engine::Ref<duskmere::EnemyManager> m_kEnemyManager;
    engine::Ref<IMatchStore> m_kMatchStoreManager;

protected:
    void OnCreate() override;
    void OnMatchStart() override;
    void OnMatchEnd(bool bSuccess) override;

private:
    engine::Routine SpawnRoutine();
    void CheckSlotUnlock();
    void SpawnEntry(int iWave, const LevelSpawnData& kEntry);
    float GameTimer() const;

    const LevelWaveData* m_kCurrentWave = nullptr;
    int m_iTotalWaves = 0;
    int m_iCurrentWaveID = 0;
    float m_fTimeToWait = 0;
    bool m_bIsSpawning = false;
    const LevelData* m_kLevelData = nullptr;
    std::map<int, engine::Ref<SpawnPoint>> m_dSpawnPoints;
};

}  // namespace duskmere
