#pragma once
// The one controller of a match: picks the level, loads its board scene, holds the lives,
// the match clock, the single pause slot and fast forward, decides success and game over
// and writes a win into the profile.
//
// Pause slot (one kind, no stack): from NONE every kind is taken; while a kind is in force
// Pause and Rotation replace it and Tactic is refused; Resume lifts only the kind in force.
// A pause never touches the time scale, except that Pause switches fast forward off.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/scene/AsyncLoad.h"
#include "game/core/EnemyType.h"
#include "game/core/IGameplayManager.h"
#include "game/core/LevelData.h"
#include "game/core/TowerType.h"
#include "game/core/eGameplayPauses.h"
#include "game/match/MatchStoreManager.h"

namespace engine {
class Transform;
}

namespace duskmere {

class CirclesManager;
class EnemyManager;
class SpawnManager;
class PlayerBase;
class TowerManager;
// Next issue; each joins the loading wait (IsLoaded) when it lands.
class BarrierManager;
class PowerUpManager;

class GameplayManager : public IGameplayManager {
public:
    GameplayManager();

    // floor(Level * 0.25): four levels per world.
    int World() const override { return m_iWorld; }
    int Level() const override { return m_iLevel; }
    // The level's record; an empty one when the level index was not in the list.
    const duskmere::LevelData& LevelData() const override;
    bool IsLoading() const override { return m_bIsLoading; }
    // From StartMatch until the match ends; screens shown after the start ask this, as they
    // may have missed OnMatchStart.
    bool IsMatchRunning() const { return m_bMatchRunning; }
    // How the match ended, for the same screens; None while it runs or before it starts.
    enum class eMatchEnd { None, Success, GameOver };
    eMatchEnd MatchEnd() const { return m_eEnded; }
    eGameplayPauses CurrentPause() const override { return m_eCurrentPause; }
    // Seconds of scaled time the match has run unpaused.
    float GameTimer() const override { return m_fGameTimer; }
    // The player base's transform once loading is done; null before.
    engine::Transform* Center() const override { return m_tCenter.Get(); }
    // World position of Center (origin while there is none).
    engine::Vector3 EnemyTarget() const override;
    // The tower this win unlocked, INVALID when none.
    eTowerType TowerToUnlock() const { return m_eTowerToUnlock; }
    int Lives() const override { return m_iLives; }
    int Stars() const { return m_iStars; }
    bool IsInFastForward() const override;

    float FastForwardTimeScale() const { return m_fFastForwardTimeScale; }
    void SetFastForwardTimeScale(float fScale) { m_fFastForwardTimeScale = fScale; }
    // Ascending fractions of the starting lives, one per star.
    const std::vector<float>& StarsLimits() const { return m_afStarsLimits; }
    void SetStarsLimits(std::vector<float> afLimits) { m_afStarsLimits = std::move(afLimits); }

    // The match managers of the scene, linked by the scene builder.
    duskmere::TowerManager* TowerManager() const override { return m_kTowerManager.Get(); }
    duskmere::BarrierManager* BarrierManager() const override { return m_kBarrierManager.Get(); }
    duskmere::PowerUpManager* PowerUpManager() const override { return m_kPowerUpManager.Get(); }
    duskmere::EnemyManager* EnemyManager() const override { return m_kEnemyManager.Get(); }
    duskmere::SpawnManager* SpawnManager() const override { return m_kSpawnManager.Get(); }
    duskmere::CirclesManager* CirclesManager() const override { return m_kCircleManager.Get(); }
    duskmere::MatchStoreManager* MatchStoreManager() const override { return m_kMatchStoreManager.Get(); }
    duskmere::PlayerBase* PlayerBase() const override { return m_kPlayerBase.Get(); }
    void SetTowerManager(duskmere::TowerManager* kManager);
    void SetEnemyManager(duskmere::EnemyManager* kManager);
    void SetSpawnManager(duskmere::SpawnManager* kManager);
    void SetCirclesManager(duskmere::CirclesManager* kManager);
    void SetMatchStoreManager(duskmere::MatchStoreManager* kManager);
    void SetPlayerBase(duskmere::PlayerBase* kPlayerBase);
    void SetBarrierManager(duskmere::BarrierManager* kManager);
    void SetPowerUpManager(duskmere::PowerUpManager* kManager);

    // Sets the lives and raises OnMatchStart, then runs the match routine (its first step now).
    void StartMatch();
    // Lives = the level's lives, as StartMatch does.
    void InitialSetup();
    void Pause(eGameplayPauses ePause) override;
    void Resume(eGameplayPauses ePause) override;
    void ChangeLife(int iChange) override;
    // An enemy of that kind reached Bodrin: bosses take every life, a Misstep gives lives.
    void EnemyReachedCenter(eEnemyType eEnemy) override;
    void ToggleFastForward();
    void FastTimeScale();
    void NormalTimeScale();
    void GameOver();
    void Success();

protected:
    void OnCreate() override;

private:
    engine::Routine BackgroundLoading();
    engine::Routine MatchRoutine();

    // What the controller asks of the other managers (GameplayManagerLinks.cpp).
    bool AreManagersLoaded() const;
    bool IsSpawnerSpawning() const;
    bool HasActiveEnemies() const;
    // Ring 1 has registered (or the scene has no rings manager).
    bool IsInnerRingReady() const;
    // Ring 1's transform and monster position; null when there is none.
    engine::Transform* InnerRing() const;
    engine::Transform* InnerRingMonsterPos() const;
    engine::GameObject* PlayerBaseObject() const;

    int m_iWorld = 0;
    int m_iLevel = 0;
    const duskmere::LevelData* m_kLevelData = nullptr;
    bool m_bIsLoading = false;
    bool m_bMatchRunning = false;
    eMatchEnd m_eEnded = eMatchEnd::None;
    eGameplayPauses m_eCurrentPause = eGameplayPauses::NONE;
    float m_fGameTimer = 0;
    engine::Ref<engine::Transform> m_tCenter;
    eTowerType m_eTowerToUnlock = eTowerType::INVALID;
    int m_iLives = 0;
    int m_iStars = 3;
    float m_fFastForwardTimeScale = 4.0f;
    engine::Ref<duskmere::TowerManager> m_kTowerManager;
    engine::Ref<duskmere::BarrierManager> m_kBarrierManager;
    engine::Ref<duskmere::PowerUpManager> m_kPowerUpManager;
    engine::Ref<duskmere::EnemyManager> m_kEnemyManager;
    engine::Ref<duskmere::SpawnManager> m_kSpawnManager;
    engine::Ref<duskmere::CirclesManager> m_kCircleManager;
    engine::Ref<duskmere::MatchStoreManager> m_kMatchStoreManager;
    engine::Ref<duskmere::PlayerBase> m_kPlayerBase;
    std::vector<float> m_afStarsLimits;  // scene data
    std::shared_ptr<engine::AsyncLoad> m_kAsyncOperation;
};

}  // namespace duskmere
