#include "game/content/ParticleLook.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "game/content/ArtManifest.h"
#include "game/core/Palette.h"

namespace duskmere {

engine::ParticleSystem* ApplyParticleLook(engine::GameObject& kObject, const ParticleLook& kLook, int iSortingLayer) {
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
    look->SetSprite(ArtManifest::Of(kObject.GetEngine()).Sprite(kLook.sSprite));
    look->SetAdditive(kLook.bAdditive);
    look->SetSortingLayer(iSortingLayer);
    look->SetSortingOrder(kLook.iSortingOrder);
    return ps;
}

namespace looks {

using namespace palette;

ParticleLook Hit() {
    ParticleLook l;
    l.sSprite = "fx/spark";
    l.cFrom = Spark;
    l.cTo = Amber;
    l.kSize = {0.1f, 0.2f};
    l.kSpeed = {0.8f, 1.6f};
    l.kLifetime = {0.15f, 0.3f};
    l.iBurst = 6;
    l.fDuration = 0.3f;
    l.bAdditive = true;
    l.fBox = 0.1f;
    return l;
}

ParticleLook Frozen() {
    ParticleLook l;
    l.sSprite = "fx/frost";
    l.cFrom = Ice;
    l.cTo = Sky;
    l.kSize = {0.12f, 0.22f};
    l.kSpeed = {0.05f, 0.2f};
    l.kLifetime = {0.5f, 0.9f};
    l.fRate = 8;
    l.bLoop = true;
    l.fDuration = 1;
    l.fBox = 0.45f;
    return l;
}

ParticleLook SlowDown() {
    ParticleLook l;
    l.sSprite = "fx/slow_drop";
    l.cFrom = Leaf;
    l.cTo = Teal;
    l.kSize = {0.1f, 0.18f};
    l.kSpeed = {0.05f, 0.15f};
    l.kLifetime = {0.5f, 0.8f};
    l.fRate = 6;
    l.bLoop = true;
    l.fDuration = 1;
    l.fBox = 0.4f;
    return l;
}

ParticleLook SpeedUp() {
    ParticleLook l;
    l.sSprite = "fx/speed_up";
    l.cFrom = Gold;
    l.cTo = Ember;
    l.kSize = {0.1f, 0.18f};
    l.kSpeed = {0.2f, 0.4f};
    l.kLifetime = {0.3f, 0.5f};
    l.fRate = 8;
    l.bLoop = true;
    l.fDuration = 1;
    l.fBox = 0.35f;
    return l;
}

ParticleLook Shield() {
    ParticleLook l;
    l.sSprite = "fx/shield";
    l.cFrom = Lilac;
    l.cTo = Haze;
    l.kSize = {0.3f, 0.4f};
    l.kSpeed = {0.0f, 0.05f};
    l.kLifetime = {0.6f, 0.9f};
    l.fRate = 3;
    l.bLoop = true;
    l.fDuration = 1;
    l.fBox = 0.05f;
    l.bAdditive = true;
    return l;
}

ParticleLook Death() {
    ParticleLook l;
    l.sSprite = "fx/puff";
    l.cFrom = Haze;
    l.cTo = Lilac;
    l.kSize = {0.15f, 0.3f};
    l.kSpeed = {0.3f, 0.7f};
    l.kLifetime = {0.3f, 0.6f};
    l.iBurst = 8;
    l.fDuration = 0.6f;
    l.fBox = 0.2f;
    return l;
}

ParticleLook SlotOpen() {
    ParticleLook l;
    l.sSprite = "fx/glow_dot";
    l.cFrom = Gold;
    l.cTo = Lantern;
    l.kSize = {0.08f, 0.16f};
    l.kSpeed = {0.6f, 1.2f};
    l.kLifetime = {0.3f, 0.5f};
    l.iBurst = 12;
    l.fDuration = 0.5f;
    l.bAdditive = true;
    l.fBox = 0.3f;
    return l;
}

ParticleLook SlotLoop() {
    ParticleLook l;
    l.sSprite = "fx/glow_dot";
    l.cFrom = Hex(0xf2a93b, 0.7f);
    l.cTo = Hex(0xffe3a3, 0.5f);
    l.kSize = {0.05f, 0.1f};
    l.kSpeed = {0.1f, 0.25f};
    l.kLifetime = {0.8f, 1.2f};
    l.fRate = 3;
    l.bLoop = true;
    l.fDuration = 1;
    l.bAdditive = true;
    l.fBox = 0.5f;
    l.iMaxParticles = 8;
    return l;
}

ParticleLook Coin() {
    ParticleLook l;
    l.sSprite = "fx/coin_spin_0";
    l.cFrom = Gold;
    l.cTo = Lantern;
    l.kSize = {0.18f, 0.24f};
    l.kSpeed = {0.6f, 1.0f};
    l.kLifetime = {0.4f, 0.6f};
    l.iBurst = 4;
    l.fDuration = 0.6f;
    l.fBox = 0.1f;
    return l;
}

ParticleLook LivesLost() {
    ParticleLook l;
    l.sSprite = "fx/spark";
    l.cFrom = Ember;
    l.cTo = Wine;
    l.kSize = {0.15f, 0.3f};
    l.kSpeed = {0.8f, 1.5f};
    l.kLifetime = {0.3f, 0.6f};
    l.iBurst = 14;
    l.fDuration = 0.7f;
    l.bAdditive = true;
    l.fBox = 0.4f;
    return l;
}

ParticleLook LivesGained() {
    ParticleLook l = LivesLost();
    l.sSprite = "fx/glow_dot";
    l.cFrom = Rose;
    l.cTo = Mint;
    l.kSpeed = {0.3f, 0.8f};
    return l;
}

ParticleLook PowerTrail() {
    ParticleLook l;
    l.sSprite = "projectiles/power_trail";
    l.cFrom = Gold;
    l.cTo = Amber;
    l.kSize = {0.12f, 0.2f};
    l.kSpeed = {0.0f, 0.1f};
    l.kLifetime = {0.2f, 0.35f};
    l.fRate = 30;
    l.bLoop = true;
    l.fDuration = 1;
    l.bAdditive = true;
    l.fBox = 0.05f;
    l.bWorldSpace = true;
    return l;
}

ParticleLook BubbleTrail() {
    ParticleLook l = PowerTrail();
    l.sSprite = "fx/slow_drop";
    l.cFrom = Leaf;
    l.cTo = Mint;
    l.kSize = {0.08f, 0.14f};
    l.fRate = 20;
    l.bAdditive = false;
    return l;
}

ParticleLook Blast() {
    ParticleLook l;
    l.sSprite = "projectiles/blast_2";
    l.cFrom = Gold;
    l.cTo = Ember;
    l.kSize = {0.5f, 0.9f};
    l.kSpeed = {0.1f, 0.4f};
    l.kLifetime = {0.25f, 0.4f};
    l.iBurst = 4;
    l.fDuration = 0.5f;
    l.bAdditive = true;
    l.fBox = 0.3f;
    return l;
}

ParticleLook OilPuddle() {
    ParticleLook l;
    l.sSprite = "projectiles/oil_puddle";
    l.cFrom = Hex(0xffffff, 0.85f);
    l.cTo = Hex(0xffffff, 0.7f);
    l.kSize = {0.9f, 1.1f};
    l.kSpeed = {0.0f, 0.0f};
    l.kLifetime = {1.0f, 1.4f};
    l.fRate = 2;
    l.iBurst = 1;
    l.bLoop = true;
    l.fDuration = 1;
    l.fBox = 0.1f;
    l.iMaxParticles = 6;
    l.iSortingOrder = -5;
    return l;
}

ParticleLook LaserSparks() {
    ParticleLook l;
    l.sSprite = "fx/spark";
    l.cFrom = Rose;
    l.cTo = Ember;
    l.kSize = {0.06f, 0.14f};
    l.kSpeed = {0.05f, 0.2f};
    l.kLifetime = {0.25f, 0.5f};
    l.fRate = 80;
    l.fDuration = 0.3f;
    l.bAdditive = true;
    l.iMaxParticles = 64;
    return l;
}

ParticleLook IceGlow() {
    ParticleLook l;
    l.sSprite = "fx/frost";
    l.cFrom = Hex(0xc8f2ff, 0.8f);
    l.cTo = Hex(0x7fc8f2, 0.6f);
    l.kSize = {0.06f, 0.12f};
    l.kSpeed = {0.05f, 0.2f};
    l.kLifetime = {0.25f, 0.5f};
    l.fRate = 6;
    l.bLoop = true;
    l.fDuration = 1;
    l.iMaxParticles = 64;
    return l;
}

ParticleLook IceShards() {
    ParticleLook l = IceGlow();
    l.cFrom = Ice;
    l.cTo = Sky;
    l.fRate = 80;
    l.bLoop = false;
    l.fDuration = 0.3f;
    return l;
}

}  // namespace looks
}  // namespace duskmere
