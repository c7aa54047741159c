#include "game/enemies/EnemyTemplates.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "game/content/ArtManifest.h"
#include "game/content/GameContent.h"
#include "game/content/ParticleLook.h"
#include "game/core/KeepUpright.h"
#include "game/core/SortingLayers.h"
#include "game/enemies/BaseEnemy.h"
#include "game/enemies/EnemyDataManager.h"

namespace duskmere {

namespace {

// A kind's sequence from the art ("enemies/<Kind>/walk"), or its first frame held when the
// art has no such sequence.
calyx::SpriteAnimationDataPtr KindClip(const ArtManifest& kArt, const std::string& sFolder, const char* sName) {
    return kArt.ClipOrStill(sFolder + "/" + sName, sFolder + "/" + sName + "_0");
}

engine::ParticleSystem* MakeEffect(engine::Engine& kEngine, engine::Transform* tParent, const char* sName,
                                   const ParticleLook& kLook) {
    engine::GameObject* o = kEngine.CreateGameObject(sName, tParent);
    return ApplyParticleLook(*o, kLook, sorting::kEffects);
}

// The shared wiring of every kind; the numbers come from the kind's record.
void BuildEnemy(engine::GameObject& oRoot, eEnemyType eKind) {
    engine::Engine& kEngine = oRoot.GetEngine();
    const std::string sFolder = EnemyDataManager::GetTemplateLocation(eKind);
    const bool bBoss = IsBossKind(eKind);
    const float fScale = bBoss ? 1.6f : 1.0f;

    const ArtManifest& kArt = ArtManifest::Of(kEngine);

    engine::Transform* tRoot = oRoot.GetTransform();
    // Carried by a turning ring, the enemy still stands upright with its bar above its head.
    oRoot.AddComponent<KeepUpright>();
    engine::GameObject* oSprite = kEngine.CreateGameObject("Sprite", tRoot);
    oSprite->GetTransform()->SetLocalScale({fScale, fScale, 1});
    auto* kRenderer = oSprite->AddComponent<engine::SpriteRenderer>();
    kRenderer->SetSortingLayer("Enemies", sorting::kEnemies);

    engine::GameObject* oHit = kEngine.CreateGameObject("HitTarget", tRoot);
    oHit->GetTransform()->SetLocalPosition({0, 0.1f * fScale, 0});

    // The bar above the head: its back, and the fill stretched from its left edge.
    engine::GameObject* oLifeBar = kEngine.CreateGameObject("LifeBar", tRoot);
    oLifeBar->GetTransform()->SetLocalPosition({0, 0.42f * fScale, 0});
    oLifeBar->GetTransform()->SetLocalScale({0.7f, 0.7f, 1});
    auto* kBarBack = oLifeBar->AddComponent<engine::SpriteRenderer>();
    kBarBack->SetSprite(kArt.Sprite("ui/lifebar_back"));
    kBarBack->SetSortingLayer("Enemies", sorting::kEnemies);
    kBarBack->SetSortingOrder(5);
    const engine::SpritePtr kFillSprite = kArt.Sprite("ui/lifebar_fill");
    engine::GameObject* oFill = kEngine.CreateGameObject("Fill", oLifeBar->GetTransform());
    // The fill's pivot is its left edge: place that on the back's left edge.
    const float fBarWidth = kFillSprite->SizeUnits().x;
    oFill->GetTransform()->SetLocalPosition({-fBarWidth * 0.5f, 0, 0});
    auto* kBar = oFill->AddComponent<engine::SpriteRenderer>();
    kBar->SetSprite(kFillSprite);
    kBar->SetSortingLayer("Enemies", sorting::kEnemies);
    kBar->SetSortingOrder(6);

    auto* kAnimations = oRoot.AddComponent<calyx::SpriteAnimation>();
    kAnimations->SetTarget(kRenderer);

    auto* kEnemy = oRoot.AddComponent<BaseEnemy>();
    kEnemy->m_kAnimations = kAnimations;
    kEnemy->m_eEnemyType = eKind;
    kEnemy->m_tHitTarget = oHit->GetTransform();
    kEnemy->m_kSpriteRenderer = kRenderer;
    kEnemy->m_oLifeBar = oLifeBar;
    kEnemy->m_tLifeFill = oFill->GetTransform();
    kEnemy->m_kAnimIdle = KindClip(kArt, sFolder, "idle");
    kEnemy->m_kAnimWalk = KindClip(kArt, sFolder, "walk");
    kEnemy->m_kAnimDie = KindClip(kArt, sFolder, "death");
    kRenderer->SetSprite(kEnemy->m_kAnimWalk->m_asFrames.front());
    kEnemy->m_fDeathFadeDuration = bBoss ? 0.6f : 0.3f;
    kEnemy->m_kVFXFrozen = MakeEffect(kEngine, oHit->GetTransform(), "VFX_Frozen", looks::Frozen());
    kEnemy->m_kVFXSlowDown = MakeEffect(kEngine, tRoot, "VFX_SlowDown", looks::SlowDown());
    kEnemy->m_kVFXSpeedUp = MakeEffect(kEngine, oHit->GetTransform(), "VFX_SpeedUp", looks::SpeedUp());
    kEnemy->m_kVFXShield = MakeEffect(kEngine, oHit->GetTransform(), "VFX_Shield", looks::Shield());
    kEnemy->Battlecry() = GameContent::Sounds(kEngine, "Enemies/BattleCry");
    kEnemy->m_kSFXDeath = GameContent::Sounds(kEngine, "Enemies/Death");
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
