#include "game/towers/TowerKindTemplates.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "framework/calyx/fx/Haptic.h"
#include "game/towers/BaseTower.h"
#include "game/towers/IceTower.h"
#include "game/towers/LaserTower.h"
#include "game/towers/MissileTower.h"
#include "game/towers/OilTower.h"
#include "game/towers/RadianTower.h"
#include "game/towers/SlowdownTower.h"
#include "game/towers/TowerDataManager.h"
#include "game/towers/ZapperTower.h"

namespace duskmere {

namespace {

// The towers' layer; the beam and rays draw over the tower, the wave ring under it.
constexpr int kTowersLayer = 20;
// Height of the tower's muzzle above its base.
constexpr float kMuzzleHeight = 0.35f;

engine::SpriteRenderer* AddSprite(engine::GameObject& o, const char* sSprite, engine::Vector2 vPivot,
                                  engine::Vector2 vSizePixels, int iOrder) {
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->SetSprite(engine::MakeSprite(sSprite, vPivot, 100.0f, vSizePixels));
    r->SetSortingLayer("Towers", kTowersLayer);
    r->SetSortingOrder(iOrder);
    return r;
}

void BuildLaser(engine::GameObject& oRoot, LaserTower& kTower) {
    engine::Engine& kEngine = oRoot.GetEngine();
    engine::GameObject* oBeam = kEngine.CreateGameObject("LaserBeam", oRoot.GetTransform());
    oBeam->GetTransform()->SetLocalPosition({0, kMuzzleHeight, 0});
    // The tower stretches the beam to 1.5 times the distance; the art sits at 1/1.5 so its
    // far end meets the target.
    engine::GameObject* oArt = kEngine.CreateGameObject("Sprite", oBeam->GetTransform());
    oArt->GetTransform()->SetLocalScale({1.0f / 1.5f, 1, 1});
    AddSprite(*oArt, "projectiles/laser_beam", {0, 0.5f}, {100, 24}, 5);
    oBeam->SetActive(false);
    kTower.m_oLaserBeam = oBeam;
}

void BuildWave(engine::GameObject& oRoot, RadianTower& kTower) {
    engine::Engine& kEngine = oRoot.GetEngine();
    engine::GameObject* oRotator = kEngine.CreateGameObject("WaveRotator", oRoot.GetTransform());
    engine::GameObject* oWave = kEngine.CreateGameObject("WaveVFX", oRotator->GetTransform());
    kTower.m_msWaveVFX = AddSprite(*oWave, "projectiles/wave_ring", {0.5f, 0.5f}, {200, 200}, -1);
    kTower.m_tWaveVFX = oWave->GetTransform();
    kTower.m_oParentRotator = oRotator;
    // The ring art is 2 units across: its edge lies 1 unit from its centre.
    kTower.m_vWaveEdgeLocal = {1, 0, 0};
    kTower.m_fWaveRotSpeed = 0.5f;
    oWave->SetActive(false);
}

void BuildZapper(engine::GameObject& oRoot, ZapperTower& kTower) {
    engine::Engine& kEngine = oRoot.GetEngine();
    // An inactive copy to instantiate from.
    engine::GameObject* oMold = kEngine.Instantiate(kZapperLightRayTemplate, oRoot.GetTransform());
    if (oMold) {
        oMold->SetActive(false);
        kTower.m_kLightRayMold = oMold->GetComponent<calyx::SpriteAnimation>();
    }
    auto kClip = std::make_shared<calyx::SpriteAnimationData>();
    for (int i = 0; i < 4; ++i)
        kClip->m_asFrames.push_back(
            engine::MakeSprite("projectiles/zapper_ray_" + std::to_string(i), {0, 0.5f}, 100.0f, {100, 40}));
    kClip->m_iFPS = 20;
    kTower.m_kLightRaysAnimation = kClip;
    // The muzzle rises with each level's taller art.
    const auto& akLevels = TowerDataManager::GetTower(eTowerType::Zapper).Levels();
    for (std::size_t i = 0; i < akLevels.size(); ++i) {
        engine::GameObject* o = kEngine.CreateGameObject("RayStart" + std::to_string(i), oRoot.GetTransform());
        o->GetTransform()->SetLocalPosition({0, kMuzzleHeight + 0.05f * static_cast<float>(i), 0});
        kTower.m_aoLightRayStartingPosition.emplace_back(o);
    }
    kTower.m_eZapperShootRayHitHaptic = calyx::eHaptic::LightImpact;
}

void BuildLightRay(engine::GameObject& oRoot) {
    // Depth scale 0.5: the ray is laid out at 2 × 0.5 × its length, and the art is 1 unit long.
    oRoot.GetTransform()->SetLocalScale({1, 1, 0.5f});
    engine::SpriteRenderer* r = AddSprite(oRoot, "projectiles/zapper_ray_0", {0, 0.5f}, {100, 40}, 5);
    auto* kAnim = oRoot.AddComponent<calyx::SpriteAnimation>();
    kAnim->SetTarget(r);
}

}  // namespace

BaseTower* AddTowerBehaviour(engine::GameObject& oRoot, eTowerType eKind) {
    switch (eKind) {
        case eTowerType::Bubble: return oRoot.AddComponent<SlowdownTower>();
        case eTowerType::Ice: return oRoot.AddComponent<IceTower>();
        case eTowerType::Wave: return oRoot.AddComponent<RadianTower>();
        case eTowerType::Oil: return oRoot.AddComponent<OilTower>();
        case eTowerType::Missile: return oRoot.AddComponent<MissileTower>();
        case eTowerType::Laser: return oRoot.AddComponent<LaserTower>();
        case eTowerType::Zapper: return oRoot.AddComponent<ZapperTower>();
        default: return oRoot.AddComponent<BaseTower>();
    }
}

void BuildTowerKindParts(engine::GameObject& oRoot, BaseTower& kTower) {
    if (auto* k = dynamic_cast<LaserTower*>(&kTower)) BuildLaser(oRoot, *k);
    if (auto* k = dynamic_cast<RadianTower*>(&kTower)) BuildWave(oRoot, *k);
    if (auto* k = dynamic_cast<ZapperTower*>(&kTower)) BuildZapper(oRoot, *k);
}

TowerBehaviourFactory TowerKindFactory(eTowerType eKind) {
    return [eKind](engine::GameObject& oRoot) {
        BaseTower* kTower = AddTowerBehaviour(oRoot, eKind);
        BuildTowerKindParts(oRoot, *kTower);
        return kTower;
    };
}

void RegisterTowerKindTemplates(engine::Engine& kEngine) {
    kEngine.Templates().Register(kZapperLightRayTemplate, BuildLightRay);
}

}  // namespace duskmere
