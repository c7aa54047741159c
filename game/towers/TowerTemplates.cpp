#include "game/towers/TowerTemplates.h"

#include <memory>
#include <vector>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "game/content/ArtManifest.h"
#include "game/content/ParticleLook.h"
#include "game/core/SortingLayers.h"
#include "game/towers/BaseTower.h"
#include "game/towers/Projectile.h"
#include "game/towers/TowerDataManager.h"
#include "game/towers/TowerKindTemplates.h"

namespace duskmere {

namespace {

std::string ArtFolder(eTowerType eKind) { return "towers/" + std::string(ToString(eKind)); }

engine::AudioClipPtr Clip(engine::Engine& kEngine, const std::string& sName) {
    engine::AudioSystem& kAudio = engine::AudioSystem::Of(kEngine);
    return kAudio.HasClip(sName) ? kAudio.FindClip(sName) : nullptr;
}

engine::SpriteRenderer* AddSprite(engine::Engine& kEngine, engine::Transform* tParent, const char* sName,
                                  const std::string& sSprite, int iOrder, int iLayer = sorting::kTowers) {
    engine::GameObject* o = kEngine.CreateGameObject(sName, tParent);
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    if (!sSprite.empty()) r->SetSprite(ArtManifest::Of(kEngine).Sprite(sSprite));
    r->SetSortingLayer(iLayer == sorting::kTowers ? "Towers" : "Projectiles", iLayer);
    r->SetSortingOrder(iOrder);
    return r;
}

engine::ParticleSystem* AddEffect(engine::Engine& kEngine, engine::Transform* tParent, const char* sName,
                                  const ParticleLook& kLook) {
    engine::GameObject* o = kEngine.CreateGameObject(sName, tParent);
    auto* ps = ApplyParticleLook(*o, kLook, sorting::kEffects);
    o->SetActive(false);
    return ps;
}

// Up from the flight line and back down, peaking at half the flight.
engine::AnimationCurve Arc(float fPeak) {
    return engine::AnimationCurve({{0, 0, 0, 4 * fPeak}, {0.5f, fPeak, 0, 0}, {1, 0, -4 * fPeak, 0}});
}

// The projectile's sprite, looked up by name once for its pool's copies rather than once per
// copy; looked up again when the engine's art is no longer what it was resolved from.
struct ProjectileArt {
    ArtManifest::Stamp kStamp;
    engine::SpritePtr kSprite;

    const engine::SpritePtr& For(engine::Engine& kEngine, const char* sName) {
        const ArtManifest& kNow = ArtManifest::Of(kEngine);
        if (!kSprite || kStamp != kNow.CurrentStamp()) {
            kStamp = kNow.CurrentStamp();
            kSprite = kNow.Sprite(sName);
        }
        return kSprite;
    }
};

engine::SpriteRenderer* AddProjectileSprite(engine::Engine& kEngine, engine::Transform* tParent, ProjectileArt& kArt,
                                            const char* sSprite) {
    engine::GameObject* o = kEngine.CreateGameObject("Sprite", tParent);
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(kArt.For(kEngine, sSprite));
    r->SetSortingLayer("Projectiles", sorting::kProjectiles);
    r->SetSortingOrder(0);
    return r;
}

void BuildProjectile(engine::GameObject& oRoot, eTowerType eKind, ProjectileArt& kArt) {
    engine::Engine& kEngine = oRoot.GetEngine();
    engine::Transform* tRoot = oRoot.GetTransform();
    auto sprite = [&](const char* sSprite) { return AddProjectileSprite(kEngine, tRoot, kArt, sSprite); };
    switch (eKind) {
        case eTowerType::Base: {
            sprite("projectiles/base_pellet");
            oRoot.AddComponent<Projectile>();
            break;
        }
        case eTowerType::Ice: {
            sprite("projectiles/ice_shard");
            oRoot.AddComponent<IceProjectile>();
            break;
        }
        case eTowerType::Power: {
            auto* p = oRoot.AddComponent<PowerProjectile>();
            p->m_rSprite = sprite("projectiles/power_orb");
            p->m_kVFXTrail = AddEffect(kEngine, tRoot, "VFX_Trail", ParticleLookOf(kEngine, eParticleLook::PowerTrail));
            p->m_crvHeigh = Arc(0.4f);
            p->m_ePowerHitHaptic = calyx::eHaptic::LightImpact;
            break;
        }
        case eTowerType::Bubble: {
            sprite("projectiles/bubble");
            auto* p = oRoot.AddComponent<SlowdownProjectile>();
            p->m_kVFXTrail = AddEffect(kEngine, tRoot, "VFX_Trail", ParticleLookOf(kEngine, eParticleLook::BubbleTrail));
            p->m_crvHeigh = Arc(0.5f);
            p->m_crvScale = engine::AnimationCurve::Linear(0, 0.6f, 1, 1);
            break;
        }
        case eTowerType::Missile: {
            auto* p = oRoot.AddComponent<MissileProjectile>();
            p->m_rSprite = sprite("projectiles/missile");
            p->m_kVFXExplosion = AddEffect(kEngine, tRoot, "VFX_Explosion", ParticleLookOf(kEngine, eParticleLook::Blast));
            p->m_crvHeigh = Arc(1.0f);
            // Full damage at the centre, a third at the edge.
            p->m_oRatioDamage = engine::AnimationCurve::Linear(0, 1, 1, 0.33f);
            p->m_oMissileHitAudio = Clip(kEngine, "Towers/Missile/Blast");
            p->m_eMissileHitHaptic = calyx::eHaptic::MediumImpact;
            break;
        }
        case eTowerType::Oil: {
            auto* p = oRoot.AddComponent<OilProjectile>();
            p->m_spProj = sprite("projectiles/oil_drop");
            p->m_kVFXExplosion = AddEffect(kEngine, tRoot, "VFX_Puddle", ParticleLookOf(kEngine, eParticleLook::OilPuddle));
            p->m_crvHeigh = Arc(0.6f);
            break;
        }
        default: break;
    }
}

// The art's shot sequence of that level, which ends on the level's resting image.
calyx::SpriteAnimationDataPtr ShotClip(engine::Engine& kEngine, eTowerType eKind, int iLevel) {
    const std::string sLevel = std::to_string(iLevel);
    return ArtManifest::Of(kEngine).ClipOrStill(ArtFolder(eKind) + "/shot_" + sLevel, ArtFolder(eKind) + "/level_" + sLevel,
                                                16);
}

// The kind's shot clips, one per level, looked up once for the kind's pool rather than once per
// copy; looked up again when the engine's art is no longer what they were resolved from.
struct TowerArt {
    ArtManifest::Stamp kStamp;
    std::vector<calyx::SpriteAnimationDataPtr> akShots;

    const std::vector<calyx::SpriteAnimationDataPtr>& Shots(engine::Engine& kEngine, eTowerType eKind, std::size_t uLevels) {
        const ArtManifest& kNow = ArtManifest::Of(kEngine);
        if (akShots.size() != uLevels || kStamp != kNow.CurrentStamp()) {
            kStamp = kNow.CurrentStamp();
            akShots.clear();
            for (std::size_t i = 0; i < uLevels; ++i) akShots.push_back(ShotClip(kEngine, eKind, static_cast<int>(i)));
        }
        return akShots;
    }
};

void BuildTower(engine::GameObject& oRoot, eTowerType eKind, const TowerBehaviourFactory& fnBehaviour, TowerArt& kArt) {
    engine::Engine& kEngine = oRoot.GetEngine();
    engine::Transform* tRoot = oRoot.GetTransform();
    engine::SpriteRenderer* kRear = AddSprite(kEngine, tRoot, "CrackRear", "", 0);
    engine::SpriteRenderer* kFront = AddSprite(kEngine, tRoot, "CrackFront", "", 2);
    engine::SpriteRenderer* kSprite = AddSprite(kEngine, tRoot, "Sprite", "", 1);
    engine::SpriteRenderer* kDome = AddSprite(kEngine, tRoot, "InhibitDome", "rings/inhibit_dome_0", 3);
    kDome->SetEnabled(false);
    auto* kAnimator = oRoot.AddComponent<calyx::SpriteAnimation>();
    kAnimator->SetTarget(kSprite);

    BaseTower* kTower = fnBehaviour ? fnBehaviour(oRoot) : oRoot.AddComponent<BaseTower>();
    if (!kTower) return;
    kTower->m_eTowerType = eKind;
    kTower->m_rCrackImage = kFront;
    kTower->m_rCrackImageRear = kRear;
    kTower->m_rInhibitDome = kDome;
    kTower->m_kAnimator = kAnimator;
    const std::size_t uLevels = std::max<std::size_t>(TowerDataManager::GetTower(eKind).Levels().size(), 1);
    kTower->m_akAnimationShot = kArt.Shots(kEngine, eKind, uLevels);
    kSprite->SetSprite(kTower->m_akAnimationShot.front()->m_asFrames.back());
    if (auto sndShot = Clip(kEngine, "Towers/" + std::string(ToString(eKind)) + "/Shot"))
        kTower->ma_sndTowerShot.m_akVariants = {sndShot};
    kTower->m_sndTowerBuild = Clip(kEngine, "Towers/Build");
    kTower->m_sndTowerDestroy = Clip(kEngine, "Towers/Destroy");
    kTower->m_sndTowerUpgrade = Clip(kEngine, "Towers/Upgrade");

    const std::string sProjectile = GetProjectileTemplateLocation(eKind);
    if (!sProjectile.empty()) {
        engine::GameObject* oMold = kEngine.Instantiate(sProjectile, tRoot, false);
        if (oMold) {
            oMold->SetActive(false);
            kTower->m_kPorjectileMold = oMold->GetComponent<Projectile>();
        }
    }
}

}  // namespace

std::string GetProjectileTemplateLocation(eTowerType eTower) {
    if (!HasProjectile(eTower)) return {};
    const std::string sName(ToString(eTower));
    return "Towers/" + sName + "/" + sName + "Projectile";
}

void RegisterTowerTemplate(engine::Engine& kEngine, eTowerType eTower, TowerBehaviourFactory fnBehaviour) {
    const std::string sProjectile = GetProjectileTemplateLocation(eTower);
    if (!sProjectile.empty())
        kEngine.Templates().Register(sProjectile, [eTower, kArt = std::make_shared<ProjectileArt>()](engine::GameObject& o) {
            BuildProjectile(o, eTower, *kArt);
        });
    kEngine.Templates().Register(TowerDataManager::GetTemplateLocation(eTower),
                                 [eTower, fnBehaviour, kArt = std::make_shared<TowerArt>()](engine::GameObject& o) {
                                     BuildTower(o, eTower, fnBehaviour, *kArt);
                                 });
}

void RegisterTowerTemplates(engine::Engine& kEngine) {
    RegisterTowerKindTemplates(kEngine);
    for (int i = 0; i < kTowerTypeCount; ++i)
        RegisterTowerTemplate(kEngine, static_cast<eTowerType>(i), TowerKindFactory(static_cast<eTowerType>(i)));
}

}  // namespace duskmere
