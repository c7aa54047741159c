#pragma once
// What the match's managers and actors see of the match controller: its events, its state and
// the managers it links. They hold this rather than the controller, so that the folders below
// the match never include it; `GameplayManager` is the one implementation.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "game/core/EnemyType.h"
#include "game/core/eGameplayPauses.h"

namespace engine {
class Transform;
}

namespace duskmere {

class BarrierManager;
class CirclesManager;
class EnemyManager;
class IMatchStore;
class LevelData;
class PlayerBase;
class PowerUpManager;
class SpawnManager;
class TowerManager;

class IGameplayManager : public engine::Component {
public:
    engine::Event<> OnMatchStart;
    engine::Event<bool> OnMatchEnd;
    engine::Event<eGameplayPauses> OnPause;
    engine::Event<eGameplayPauses> OnResume;
    engine::Event<int> OnLifeChanged;
    engine::Event<> OnStartFastForward;
    engine::Event<> OnFinishFastForward;
    // An arrival the lives rule applied to, raised before the lives change (for counters
    // such as the headless runner's summary).
    engine::Event<eEnemyType> OnEnemyReachedCenter;

    virtual int World() const = 0;
    virtual int Level() const = 0;
    // The level's record; an empty one when the level index was not in the list.
    virtual const duskmere::LevelData& LevelData() const = 0;
    virtual bool IsLoading() const = 0;
    virtual eGameplayPauses CurrentPause() const = 0;
    bool IsPaused() const { return CurrentPause() != eGameplayPauses::NONE; }
    // Seconds of scaled time the match has run unpaused.
    virtual float GameTimer() const = 0;
    // The player base's transform once loading is done; null before.
    virtual engine::Transform* Center() const = 0;
    // World position of Center (origin while there is none).
    virtual engine::Vector3 EnemyTarget() const = 0;
    virtual int Lives() const = 0;
    virtual bool IsInFastForward() const = 0;

    // The match managers of the scene; null where the scene has none.
    virtual duskmere::TowerManager* TowerManager() const = 0;
    virtual duskmere::BarrierManager* BarrierManager() const = 0;
    virtual duskmere::PowerUpManager* PowerUpManager() const = 0;
    virtual duskmere::EnemyManager* EnemyManager() const = 0;
    virtual duskmere::SpawnManager* SpawnManager() const = 0;
    virtual duskmere::CirclesManager* CirclesManager() const = 0;
    virtual IMatchStore* MatchStoreManager() const = 0;
    virtual duskmere::PlayerBase* PlayerBase() const = 0;

    virtual void Pause(eGameplayPauses ePause) = 0;
    virtual void Resume(eGameplayPauses ePause) = 0;
    virtual void ChangeLife(int iChange) = 0;
    // An enemy of that kind reached Bodrin: bosses take every life, a Misstep gives lives.
    virtual void EnemyReachedCenter(eEnemyType eEnemy) = 0;

protected:
    IGameplayManager() = default;
};

}  // namespace duskmere
