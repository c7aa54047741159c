#pragma once
// The enemies of one match: a pool per kind the level needs (built one kind per frame),
// spawning on request, the list of enemies on the battleground, the target queries of
// towers, projectiles and barriers, the payment for kills, and pauses forwarded to enemies.

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "framework/calyx/pools/ElasticPool.h"
#include "game/core/BaseGameplayManager.h"
#include "game/core/EnemyType.h"
#include "game/enemies/BaseEnemy.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
}

namespace duskmere {

class Circle;
class IMatchStore;
class ITowerField;

class EnemyManager : public BaseGameplayManager {
public:
    EnemyManager();
    ~EnemyManager() override;

    // A hit that took life from a living enemy (at most one every kfHitEventInterval of
    // match time per enemy, so beams do not raise one per frame), and a kill that paid.
    engine::Event<BaseEnemy*> OnEnemyHit;
    engine::Event<BaseEnemy*> OnEnemyKilled;
    static constexpr float kfHitEventInterval = 0.2f;

    // Spawns at the start of the spawn point's path. A template over the spawner's `SpawnPoint`
    // so that the enemies need not include the spawner's folder.
    template <class Point>
        requires requires(const Point& p) {
            { p.Path() } -> std::convertible_to<const WaypointPath&>;
        }
    BaseEnemy* SpawnEnemyOnPoint(const Point& oPoint, eEnemyType eEnemy) {
        return SpawnEnemyOnPath(oPoint.Path(), nullptr, eEnemy);
    }
    // Spawns at waypoint 0 of the path, which belongs to kCircle (null for a spawn path).
    // Null when the kind has no pool.
    BaseEnemy* SpawnEnemyOnPath(const WaypointPath& atPath, Circle* kCircle, eEnemyType eEnemy);
    // One part of a split boss, from the SplitBoss pool; no battle cry.
    BaseEnemy* SpawnSplitBoss(int iSplit, int iID, const WaypointPath& atPath);

    // Nearest living enemy strictly inside fMinDistanceForDetect; on equal distances the
    // earlier spawned wins.
    BaseEnemy* GetNearestEnemy(engine::Vector3 vPos, float fMinDistanceForDetect) const;
    BaseEnemy* GetNearestEnemy(engine::Vector3 vPos, float fMinDistanceForDetect,
                               std::span<BaseEnemy* const> aoEnemyToExclude) const;
    BaseEnemy* GetNearestEnemy(std::span<const eEnemyType> aeType, engine::Vector3 vPos, float fMinDistanceForDetect,
                               std::span<BaseEnemy* const> aoEnemyToExclude) const;
    // Living enemies strictly within the distance of vPos (a circle test), in spawn order.
    std::vector<BaseEnemy*> GetAllEnemyInRay(engine::Vector3 vPos, float fMinDistanceForDetect) const;
    // The same into out (cleared first), which keeps its storage between calls.
    void GetAllEnemyInRay(engine::Vector3 vPos, float fMinDistanceForDetect, std::vector<BaseEnemy*>& out) const;
    // The same in a list of the manager's, sized for every enemy of the level at load; valid
    // until the next call.
    const std::vector<BaseEnemy*>& EnemiesInRay(engine::Vector3 vPos, float fMinDistanceForDetect);
    // Living enemies strictly within the distance of the segment vA-vB, in spawn order.
    std::vector<BaseEnemy*> GetEnemiesInPlaneRange(engine::Vector3 vA, engine::Vector3 vB,
                                                   float fMinDistanceForDetect) const;
    // Living enemies near the line from vStartPoint along vLaserDirection (x and y only).
    std::vector<BaseEnemy*> GetAllEnemyDistanFromRay(engine::Vector3 vStartPoint, engine::Vector3 vLaserDirection,
                                                     float fMinDistanceForDetect) const;
    // Instances of the kind in use and not dead.
    int AliveEnemiesOfType(eEnemyType eEnemy) const;

    bool IsLoaded() const { return m_bIsLoaded; }
    // Enemies on the battleground in spawn order, dying and fading ones included.
    const std::vector<BaseEnemy*>& ActiveEnemies() const { return m_akActiveEnemies; }
    float MaxOffset() const { return m_fMaxOffset; }
    // Spawns left before the next battle cry.
    int MissingSpawnsPerBattlecry() const { return m_iMissingSpawnsPerBattlecry; }
    // The kind's pool; null for kinds the level does not use.
    const calyx::ElasticPool<BaseEnemy>* PoolOf(eEnemyType eEnemy) const;

    // The towers on the battleground, as the tower manager installs them; null without one.
    ITowerField* TowerField() const { return m_kTowerField; }
    void SetTowerField(ITowerField* kField) { m_kTowerField = kField; }
    // Every enemy that entered the battleground this match: spawned, generated or split off.
    int SpawnedCount() const { return m_iSpawned; }

    // Callbacks handed to every enemy.
    void OnEnemyDeath(BaseEnemy* kEnemy);
    void OnEnemyRemoved(BaseEnemy* kEnemy);

    // ---- authored ----
    engine::Ref<IMatchStore> m_kMatchStoreManager;
    std::vector<float> m_afLevelMaxOffset;
    int m_iSpawnsPerBattleCry = 4;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnMatchEnd(bool bSuccess) override;
    void OnPause(eGameplayPauses ePause) override;
    void OnResume(eGameplayPauses ePause) override;

private:
    friend class BaseEnemy;
    engine::Routine LoadRoutine();
    // A destroyed enemy leaves the list, so the list never holds a dead pointer.
    void Forget(BaseEnemy* kEnemy);
    void PlayBattlecry(BaseEnemy& kEnemy);

    bool m_bIsLoaded = false;
    std::vector<BaseEnemy*> m_akActiveEnemies;
    std::vector<BaseEnemy*> m_akInRay;  // EnemiesInRay's list
    float m_fMaxOffset = 0;
    std::array<std::unique_ptr<calyx::ElasticPool<BaseEnemy>>, kEnemyTypeCount> m_apEnemies;
    int m_iMissingSpawnsPerBattlecry = 0;
    int m_iSpawned = 0;
    ITowerField* m_kTowerField = nullptr;
    // Inactive holder of the loaded templates the pools copy from.
    engine::Ref<engine::GameObject> m_oTemplates;
};

}  // namespace duskmere
