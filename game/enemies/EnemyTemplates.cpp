#include "game/enemies/EnemyTemplates.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "game/enemies/BaseEnemy.h"
#include "game/enemies/EnemyDataManager.h"

namespace duskmere {

namespace {

bool IsBossKind(eEnemyType e) {
    switch (e) {
        case eEnemyType::SplitBoss:
        case eEnemyType::GhostBoss:
        case eEnemyType::GeneratorBoss:
        case eEnemyType::InhibitorBoss:
        case eEnemyType::DestroyerBoss:
        case eEnemyType::HeavyFootBoss: return true;
        default: return false;
    }
}

calyx::SpriteAnimationDataPtr MakeClip(const std::string& sFolder, const char* sName, int iFrames, int iFPS) {
    auto kClip = std::make_shared<calyx::SpriteAnimationData>();
    for (int i = 0; i < iFrames; ++i)
        kClip->m_asFrames.push_back(engine::MakeSprite(sFolder + "/" + sName + "_" + std::to_string(i)));
    kClip->m_iFPS = static_cast<std::int16_t>(iFPS);
    return kClip;
}

engine::ParticleSystem* MakeEffect(engine::Engine& kEngine, engine::Transform* tParent, const char* sName,
                                   engine::Color cColor, float fRate) {
    engine::GameObject* o = kEngine.CreateGameObject(sName, tParent);
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->SetPlayOnAwake(false);
    ps->SetLoop(true);
    ps->SetDuration(1.0f);
    ps->SetMaxParticles(24);
    ps->SetRateOverTime(fRate);
    ps->SetStartLifetime({0.4f, 0.7f});
    ps->SetStartSpeed({0.2f, 0.5f});
    ps->SetStartSize({0.08f, 0.15f});
    ps->SetStartColor(cColor);
    ps->SetBoxSize({0.4f, 0.4f, 0});
    ps->SetRandomDirection(true);
    return ps;
}

// The shared wiring of every kind; the numbers come from the kind's record.
void BuildEnemy(engine::GameObject& oRoot, eEnemyType eKind) {
    engine::Engine& kEngine = oRoot.GetEngine();
    const std::string sFolder = EnemyDataManager::GetTemplateLocation(eKind);
    const bool bBoss = IsBossKind(eKind);
    const float fScale = bBoss ? 1.6f : 1.0f;

    engine::Transform* tRoot = oRoot.GetTransform();
    engine::GameObject* oSprite = kEngine.CreateGameObject("Sprite", tRoot);
    oSprite->GetTransform()->SetLocalScale({fScale, fScale, 1});
    auto* kRenderer = oSprite->AddComponent<engine::SpriteRenderer>();
    kRenderer->SetSortingLayer("Enemies", 10);

    engine::GameObject* oHit = kEngine.CreateGameObject("HitTarget", tRoot);
    oHit->GetTransform()->SetLocalPosition({0, 0.3f * fScale, 0});

    engine::GameObject* oLifeBar = kEngine.CreateGameObject("LifeBar", tRoot);
    oLifeBar->GetTransform()->SetLocalPosition({0, 0.75f * fScale, 0});
    auto* kBar = oLifeBar->AddComponent<engine::SpriteRenderer>();
    kBar->SetSprite(engine::MakeSprite("UI/Match/LifeBarFill"));
    kBar->SetSortingLayer("Enemies", 10);
    kBar->SetSortingOrder(5);

    auto* kAnimations = oRoot.AddComponent<calyx::SpriteAnimation>();
    kAnimations->SetTarget(kRenderer);

    auto* kEnemy = oRoot.AddComponent<BaseEnemy>();
    kEnemy->m_kAnimations = kAnimations;
    kEnemy->m_eEnemyType = eKind;
    kEnemy->m_tHitTarget = oHit->GetTransform();
    kEnemy->m_kSpriteRenderer = kRenderer;
    kEnemy->m_oLifeBar = oLifeBar;
    kEnemy->m_kAnimIdle = MakeClip(sFolder, "idle", 2, 4);
    kEnemy->m_kAnimWalk = MakeClip(sFolder, "walk", 4, 8);
    kEnemy->m_kAnimDie = MakeClip(sFolder, "die", 4, 16);
    kRenderer->SetSprite(kEnemy->m_kAnimWalk->m_asFrames.front());
    kEnemy->m_fDeathFadeDuration = bBoss ? 0.6f : 0.3f;
    kEnemy->m_kVFXFrozen = MakeEffect(kEngine, oHit->GetTransform(), "VFX_Frozen", {0.6f, 0.85f, 1, 1}, 14);
    kEnemy->m_kVFXSlowDown = MakeEffect(kEngine, tRoot, "VFX_SlowDown", {0.55f, 0.9f, 0.4f, 1}, 10);
    kEnemy->m_kVFXSpeedUp = MakeEffect(kEngine, oHit->GetTransform(), "VFX_SpeedUp", {1, 0.8f, 0.2f, 1}, 12);
    kEnemy->m_kVFXShield = MakeEffect(kEngine, oHit->GetTransform(), "VFX_Shield", {0.7f, 0.5f, 1, 1}, 12);
    kEnemy->m_eHapticCenterReached = bBoss ? calyx::eHaptic::HeavyImpact : calyx::eHaptic::MediumImpact;
}

}  // namespace

void RegisterEnemyTemplates(engine::Engine& kEngine) {
    for (int i = 0; i < kEnemyTypeCount; ++i) {
        const auto eKind = static_cast<eEnemyType>(i);
        kEngine.Templates().Register(EnemyDataManager::GetTemplateLocation(eKind),
                                     [eKind](engine::GameObject& oRoot) { BuildEnemy(oRoot, eKind); });
    }
}

}  // namespace duskmere
