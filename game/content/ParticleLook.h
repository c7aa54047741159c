#pragma once
// How a particle effect of the game looks, in one table row: which sprite of the art, the
// palette colours, sizes in world units, rate and bursts, and whether it loops. Every
// effect object of the game is made through Apply, so none is left on the particle
// system's defaults (play on awake, big white dots).

#include "engine/math/Math.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {
class GameObject;
}

namespace duskmere {

struct ParticleLook {
    const char* sSprite = "fx/glow_dot";
    engine::Color cFrom = engine::Color::White();
    engine::Color cTo = engine::Color::White();
    engine::ParticleRange kSize{0.15f, 0.25f};
    engine::ParticleRange kSpeed{0.3f, 0.8f};
    engine::ParticleRange kLifetime{0.3f, 0.6f};
    float fRate = 0;       // per second while it plays
    int iBurst = 0;        // at the start of each cycle
    bool bLoop = false;
    float fDuration = 0.5f;
    bool bAdditive = false;
    float fBox = 0.2f;     // side of the square particles start in
    int iMaxParticles = 32;
    int iSortingOrder = 0;
    bool bWorldSpace = false;  // trails left behind a moving object
};

// Adds (or reuses) the object's ParticleSystem and renderer and sets them from the look.
// Never plays on awake: the owner plays it.
engine::ParticleSystem* ApplyParticleLook(engine::GameObject& kObject, const ParticleLook& kLook,
                                          int iSortingLayer);

// The game's effects.
namespace looks {
ParticleLook Hit();
ParticleLook Frozen();
ParticleLook SlowDown();
ParticleLook SpeedUp();
ParticleLook Shield();
ParticleLook Death();
ParticleLook SlotOpen();
ParticleLook SlotLoop();
ParticleLook Coin();
ParticleLook LivesLost();
ParticleLook LivesGained();
ParticleLook PowerTrail();
ParticleLook BubbleTrail();
ParticleLook Blast();
ParticleLook OilPuddle();
ParticleLook LaserSparks();
ParticleLook IceGlow();
ParticleLook IceShards();
}  // namespace looks

}  // namespace duskmere
