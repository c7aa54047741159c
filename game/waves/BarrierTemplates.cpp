#include "game/waves/BarrierTemplates.h"

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/ArtManifest.h"
#include "game/content/ParticleLook.h"
#include "game/core/SortingLayers.h"
#include "game/waves/BarrierManager.h"
#include "game/waves/IceBarrier.h"
#include "game/waves/LaserBarrier.h"

namespace duskmere {

namespace {

// Beams sit just under the towers.
constexpr int kBeamOrder = 4;

engine::ParticleSystem* MakeEffect(engine::Engine& kEngine, engine::Transform* tParent, const char* sName,
                                   ParticleLook kLook, engine::Vector3 vBox) {
    engine::GameObject* o = kEngine.CreateGameObject(sName, tParent);
    auto* ps = ApplyParticleLook(*o, kLook, sorting::kEffects);
    ps->SetBoxSize(vBox);
    // The base glow runs as long as the barrier stands.
    ps->SetPlayOnAwake(kLook.bLoop);
    return ps;
}

engine::SpriteRenderer* MakeBeam(engine::Engine& kEngine, engine::Transform* tParent, const char* sName,
                                 const char* sSprite, int iOrder) {
    engine::GameObject* o = kEngine.CreateGameObject(sName, tParent);
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(ArtManifest::Of(kEngine).Sprite(sSprite));
    r->SetSortingLayer("Towers", sorting::kTowers);
    r->SetSortingOrder(iOrder - 10);
    return r;
}

void BuildLaser(engine::GameObject& oRoot) {
    engine::Engine& kEngine = oRoot.GetEngine();
    engine::Transform* t = oRoot.GetTransform();
    auto* b = oRoot.AddComponent<LaserBarrier>();
    b->m_afAttackDelay = {2.0f, 1.75f, 1.5f};
    b->m_afDamage = {20.0f, 30.0f, 45.0f};
    b->m_kSprite = MakeBeam(kEngine, t, "Beam", "barriers/laser_beam", kBeamOrder);
    b->m_kSpriteBlink = MakeBeam(kEngine, t, "Blink", "barriers/laser_blink", kBeamOrder + 1);
    b->m_kVFXAttack = MakeEffect(kEngine, t, "VFXAttack", ParticleLookOf(kEngine, eParticleLook::LaserSparks), {1.0f, 0.05f, 0});
}

void BuildIce(engine::GameObject& oRoot) {
    engine::Engine& kEngine = oRoot.GetEngine();
    engine::Transform* t = oRoot.GetTransform();
    auto* b = oRoot.AddComponent<IceBarrier>();
    b->m_afAttackDelay = {2.5f, 2.25f, 2.0f};
    b->m_afDamage = {10.0f, 16.0f, 24.0f};
    MakeBeam(kEngine, t, "Beam", "barriers/ice_beam", kBeamOrder);
    b->m_kVFXBase = MakeEffect(kEngine, t, "VFXBase", ParticleLookOf(kEngine, eParticleLook::IceGlow), {1.0f, 0.08f, 0});
    b->m_kVFXAttack = MakeEffect(kEngine, t, "VFXAttack", ParticleLookOf(kEngine, eParticleLook::IceShards), {1.0f, 0.1f, 0});
    b->m_kVFXAttackExplosion = MakeEffect(kEngine, b->m_kVFXAttack.Get()->GetTransform(), "VFXAttackExplosion",
                                          ParticleLookOf(kEngine, eParticleLook::Frozen), {1.0f, 0.1f, 0});
}

}  // namespace

void RegisterBarrierTemplates(engine::Engine& kEngine) {
    kEngine.Templates().Register(BarrierManager::GetTemplateLocation(eBarrierType::LASER), BuildLaser);
    kEngine.Templates().Register(BarrierManager::GetTemplateLocation(eBarrierType::ICE), BuildIce);
}

}  // namespace duskmere
