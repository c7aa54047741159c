#pragma once
// The short bursts of the battle that belong to no one object: a spark where an enemy is
// hit, a puff where one dies and the coins it pays. Each kind is a small pool of effect
// objects made when created; a burst takes an inactive one and gives it back when its
// particles have died, and is skipped when all are playing.

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/core/BaseGameplayManager.h"

namespace engine {
class ParticleSystem;
}

namespace duskmere {

class BaseEnemy;
class EnemyManager;
struct ParticleLook;

class MatchEffects : public BaseGameplayManager {
public:
    int m_iHitPoolSize = 24;
    int m_iDeathPoolSize = 12;

    // The burst of each kind at a world position; false when its pool had none free.
    bool PlayHit(engine::Vector3 vPosition);
    bool PlayDeath(engine::Vector3 vPosition);
    bool PlayCoins(engine::Vector3 vPosition);
    // Effects of the kind now playing.
    int PlayingHits() const { return Playing(m_akHits); }
    int PlayingDeaths() const { return Playing(m_akDeaths); }
    int PlayingCoins() const { return Playing(m_akCoins); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPause(eGameplayPauses ePause) override;
    void OnResume(eGameplayPauses ePause) override;
    void OnMatchEnd(bool bSuccess) override;

private:
    using Pool = std::vector<engine::Ref<engine::ParticleSystem>>;
    void Build(Pool& akPool, int iSize, const ParticleLook& kLook, const char* sName);
    bool Play(Pool& akPool, engine::Vector3 vPosition);
    static int Playing(const Pool& akPool);
    void OnEnemyHit(BaseEnemy* kEnemy);
    void OnEnemyKilled(BaseEnemy* kEnemy);

    Pool m_akHits;
    Pool m_akDeaths;
    Pool m_akCoins;
    engine::Ref<duskmere::EnemyManager> m_kSubscribed;
};

}  // namespace duskmere
