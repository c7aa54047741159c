#pragma once
// What an enemy asks of the rings, the animation player, the audio facade, the effects and
// the haptics, in one place, so the enemy's own rules read without their plumbing.

#include <functional>

#include "engine/math/Math.h"
#include "framework/calyx/animation/SpriteAnimationData.h"
#include "framework/calyx/audio/AudioClipVariants.h"
#include "framework/calyx/fx/Haptic.h"
#include "game/enemies/BaseEnemy.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace duskmere {

class Circle;
class CirclesManager;

namespace EnemyLinks {

engine::Transform* TransformOf(Circle& kCircle);
// Entries of the ring array (inner ring first).
int RingCount(const CirclesManager& kCircles);
// Entry i of the ring array, or null.
Circle* Ring(const CirclesManager& kCircles, int iIndex);
int IndexOf(const Circle& kCircle);
// The ring's path element nearest to the enemy hands out the waypoints, and the enemy is
// re-parented beside it so it turns with the ring. False when the ring has no element.
bool TakeCloserPath(Circle& kCircle, BaseEnemy& kEnemy, WaypointPath& atOut);

void StopAndDisableAtDeath(engine::ParticleSystem& kVFX, float fSpeed);

void PlayLoop(BaseEnemy& kEnemy, const calyx::SpriteAnimationDataPtr& kClip);
// The callback always runs, at once for a clip that can't play.
void PlayOnce(BaseEnemy& kEnemy, const calyx::SpriteAnimationDataPtr& kClip, std::function<void()> kOnComplete);
void PauseAnimation(BaseEnemy& kEnemy);
void ResumeAnimation(BaseEnemy& kEnemy);

void PlaySFXAt(BaseEnemy& kEnemy, calyx::AudioClipVariants& kVariants, engine::Vector3 vPos);
void PlayHaptic(BaseEnemy& kEnemy, calyx::eHaptic eHaptic);

}  // namespace EnemyLinks
}  // namespace duskmere
