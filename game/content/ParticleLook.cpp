#include "game/content/ParticleLook.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "game/content/ArtManifest.h"
#include "game/content/ContentLibrary.h"
#include "game/content/GameContent.h"

namespace duskmere {

engine::ParticleSystem* ApplyParticleLook(engine::GameObject& kObject, const ParticleLook& kLook, int iSortingLayer) {
    return ApplyParticleLook(kObject, kLook, iSortingLayer, ArtManifest::Of(kObject.GetEngine()).Sprite(kLook.sSprite));
}

engine::ParticleSystem* ApplyParticleLook(engine::GameObject& kObject, const ParticleLook& kLook, int iSortingLayer,
                                          engine::SpritePtr kSprite) {
    auto* ps = kObject.GetComponent<engine::ParticleSystem>();
    if (!ps) ps = kObject.AddComponent<engine::ParticleSystem>();
    ps->SetPlayOnAwake(false);
    ps->SetLoop(kLook.bLoop);
    ps->SetDuration(kLook.fDuration);
    ps->SetMaxParticles(kLook.iMaxParticles);
    ps->SetRateOverTime(kLook.fRate);
    ps->ClearBursts();
    if (kLook.iBurst > 0) ps->AddBurst(0, kLook.iBurst);
    ps->SetStartLifetime(kLook.kLifetime);
    ps->SetStartSpeed(kLook.kSpeed);
    ps->SetStartSize(kLook.kSize);
    ps->SetStartColor(kLook.cFrom, kLook.cTo);
    ps->SetBoxSize({kLook.fBox, kLook.fBox, 0});
    ps->SetRandomDirection(true);
    ps->SetSimulationSpace(kLook.bWorldSpace ? engine::SimulationSpace::World : engine::SimulationSpace::Local);

    auto* look = kObject.GetComponent<engine::ParticleSystemRenderer>();
    if (!look) look = kObject.AddComponent<engine::ParticleSystemRenderer>();
    look->SetSprite(std::move(kSprite));
    look->SetAdditive(kLook.bAdditive);
    look->SetSortingLayer(iSortingLayer);
    look->SetSortingOrder(kLook.iSortingOrder);
    return ps;
}

const ParticleLook& ParticleLookOf(engine::Engine& kEngine, eParticleLook eLook) {
    static const ParticleLook kDefault;
    const ContentLibrary* kContent = GameContent::Of(kEngine);
    const auto i = static_cast<std::size_t>(eLook);
    if (!kContent || eLook == eParticleLook::INVALID || i >= kContent->ParticleLooks().size()) return kDefault;
    return kContent->ParticleLooks()[i];
}

}  // namespace duskmere
