#pragma once
// How a particle effect of the game looks, in one row of content/particles.json: which sprite
// of the art, the palette colours, sizes in world units, rate and bursts, and whether it
// loops. Every effect object of the game is made through ApplyParticleLook, so none is left
// on the particle system's defaults (play on awake, big white dots).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/core/EnumNames.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace duskmere {

// The game's effects; each has exactly one row in the looks table.
enum class eParticleLook : std::int32_t {
    INVALID = -1,
    Hit = 0,
    Frozen,
    SlowDown,
    SpeedUp,
    Shield,
    Death,
    SlotOpen,
    SlotLoop,
    Coin,
    LivesLost,
    LivesGained,
    PowerTrail,
    BubbleTrail,
    Blast,
    OilPuddle,
    LaserSparks,
    IceGlow,
    IceShards,
    COUNT
};

inline constexpr int kParticleLookCount = static_cast<int>(eParticleLook::COUNT);

inline constexpr std::array<std::string_view, kParticleLookCount> kParticleLookNames = {
    "Hit",        "Frozen",     "SlowDown",    "SpeedUp",     "Shield", "Death",     "SlotOpen",
    "SlotLoop",   "Coin",       "LivesLost",   "LivesGained", "PowerTrail", "BubbleTrail", "Blast",
    "OilPuddle",  "LaserSparks", "IceGlow",    "IceShards"};

constexpr std::string_view ToString(eParticleLook e) { return EnumName(kParticleLookNames, e); }

struct ParticleLook {
    eParticleLook eLook = eParticleLook::INVALID;
    std::string sSprite = "fx/glow_dot";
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
// Same, with the look's sprite already looked up in the engine's art (builders that make
// many copies of one effect look it up once).
engine::ParticleSystem* ApplyParticleLook(engine::GameObject& kObject, const ParticleLook& kLook,
                                          int iSortingLayer, engine::SpritePtr kSprite);

// The look of that effect in the engine's content; the default row while no content is
// installed (tests that build objects in code).
const ParticleLook& ParticleLookOf(engine::Engine& kEngine, eParticleLook eLook);

}  // namespace duskmere
