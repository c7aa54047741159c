#include "game/match/MatchEffects.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "game/content/ParticleLook.h"
#include "game/core/SortingLayers.h"
#include "game/enemies/BaseEnemy.h"
#include "game/core/EnemyData.h"
#include "game/enemies/EnemyManager.h"
#include "game/match/GameplayManager.h"

namespace duskmere {

void MatchEffects::OnCreate() {
    BaseGameplayManager::OnCreate();
    Build(m_akHits, m_iHitPoolSize, ParticleLookOf(GetEngine(), eParticleLook::Hit), "VFX Hit");
    Build(m_akDeaths, m_iDeathPoolSize, ParticleLookOf(GetEngine(), eParticleLook::Death), "VFX Death");
    Build(m_akCoins, m_iDeathPoolSize, ParticleLookOf(GetEngine(), eParticleLook::Coin), "VFX Coins");
}

void MatchEffects::Build(Pool& akPool, int iSize, const ParticleLook& kLook, const char* sName) {
    akPool.reserve(static_cast<std::size_t>(iSize));
    for (int i = 0; i < iSize; ++i) {
        engine::GameObject* o = GetEngine().CreateGameObject(sName, GetTransform());
        engine::ParticleSystem* p = ApplyParticleLook(*o, kLook, sorting::kEffects);
        o->SetActive(false);
        akPool.emplace_back(p);
    }
}

void MatchEffects::OnEnable() {
    BaseGameplayManager::OnEnable();
    IGameplayManager* gm = GameplayManager();
    duskmere::EnemyManager* kEnemies = gm ? gm->EnemyManager() : nullptr;
    if (!kEnemies) return;
    kEnemies->OnEnemyHit.Subscribe(this, &MatchEffects::OnEnemyHit);
    kEnemies->OnEnemyKilled.Subscribe(this, &MatchEffects::OnEnemyKilled);
    m_kSubscribed = kEnemies;
}

void MatchEffects::OnDisable() {
    BaseGameplayManager::OnDisable();
    if (duskmere::EnemyManager* kEnemies = m_kSubscribed.Get()) {
        kEnemies->OnEnemyHit.Unsubscribe(this, &MatchEffects::OnEnemyHit);
        kEnemies->OnEnemyKilled.Unsubscribe(this, &MatchEffects::OnEnemyKilled);
    }
    m_kSubscribed = nullptr;
}

bool MatchEffects::Play(Pool& akPool, engine::Vector3 vPosition) {
    // Finished bursts go back first, so a busy battle reuses them at once.
    for (auto& r : akPool) {
        engine::ParticleSystem* p = r.Get();
        if (p && p->GetGameObject()->ActiveSelf() && !p->IsAlive()) p->GetGameObject()->SetActive(false);
    }
    for (auto& r : akPool) {
        engine::ParticleSystem* p = r.Get();
        if (!p || p->GetGameObject()->ActiveSelf()) continue;
        p->GetTransform()->SetPosition({vPosition.x, vPosition.y, vPosition.z - 0.1f});
        p->GetGameObject()->SetActive(true);
        p->Clear();
        p->Play();
        return true;
    }
    return false;
}

int MatchEffects::Playing(const Pool& akPool) {
    int n = 0;
    for (const auto& r : akPool)
        if (const engine::ParticleSystem* p = r.Get(); p && p->GetGameObject()->ActiveSelf() && p->IsAlive()) ++n;
    return n;
}

bool MatchEffects::PlayHit(engine::Vector3 v) { return Play(m_akHits, v); }
bool MatchEffects::PlayDeath(engine::Vector3 v) { return Play(m_akDeaths, v); }
bool MatchEffects::PlayCoins(engine::Vector3 v) { return Play(m_akCoins, v); }

void MatchEffects::OnEnemyHit(BaseEnemy* kEnemy) {
    if (!kEnemy) return;
    engine::Transform* t = kEnemy->HitTarget();
    PlayHit(t ? t->Position() : kEnemy->GetTransform()->Position());
}

void MatchEffects::OnEnemyKilled(BaseEnemy* kEnemy) {
    if (!kEnemy) return;
    const engine::Vector3 v = kEnemy->GetTransform()->Position();
    PlayDeath(v);
    if (kEnemy->EnemyData().MoneyGenerated() > 0) PlayCoins(v);
}

void MatchEffects::OnPause(eGameplayPauses) {
    for (Pool* akPool : {&m_akHits, &m_akDeaths, &m_akCoins})
        for (auto& r : *akPool)
            if (engine::ParticleSystem* p = r.Get(); p && p->GetGameObject()->ActiveSelf()) p->Pause();
}

void MatchEffects::OnResume(eGameplayPauses) {
    for (Pool* akPool : {&m_akHits, &m_akDeaths, &m_akCoins})
        for (auto& r : *akPool)
            if (engine::ParticleSystem* p = r.Get(); p && p->GetGameObject()->ActiveSelf() && p->IsPaused()) p->Play();
}

void MatchEffects::OnMatchEnd(bool) {
    for (Pool* akPool : {&m_akHits, &m_akDeaths, &m_akCoins})
        for (auto& r : *akPool)
            if (engine::ParticleSystem* p = r.Get()) p->GetGameObject()->SetActive(false);
}

}  // namespace duskmere
