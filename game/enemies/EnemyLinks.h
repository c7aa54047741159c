#pragma once
// What an enemy asks of the rings, the animation player, the audio facade, the effects and
// the haptics, in one place, so the enemy's own rules read without their plumbing.

#include <functional>
#include <initializer_list>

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
class PathElement;

namespace EnemyLinks {

engine::Transform* TransformOf(Circle& kCircle);
// Room on every ring of the match for uEnemies more children, as enemies step onto them.
void MakeRoomOnRings(const IGameplayManager& kMatch, std::size_t uEnemies);
// Entries of the ring array (inner ring first).
int RingCount(const CirclesManager& kCircles);
// Entry i of the ring array, or null.
Circle* Ring(const CirclesManager& kCircles, int iIndex);
int IndexOf(const Circle& kCircle);
// The ring's path element nearest to the enemy hands out the waypoints, and the enemy is
// re-parented beside it so it turns with the ring. False when the ring has no element.
bool TakeCloserPath(Circle& kCircle, BaseEnemy& kEnemy, WaypointPath& atOut);
// The ring's element whose first waypoint is nearest to vPos (ties: the first listed).
PathElement* CloserElement(Circle& kCircle, engine::Vector3 vPos);
// Element i of the ring (element 0 past the end); null for a ring without elements.
PathElement* ElementAt(Circle& kCircle, int iIndex);
// What the element hands out for one walk (main or alternative path).
WaypointPath PathFrom(PathElement& kElement);
// The element's main path.
WaypointPath MainPathOf(PathElement& kElement);
// Where an enemy walking the element is attached, so it turns with the ring.
engine::Transform* HolderOf(PathElement& kElement);

void StopAndDisableAtDeath(engine::ParticleSystem& kVFX, float fSpeed);
// Activates and plays a one-shot visual, deactivated once its last particle has died; null
// is allowed. The detached form plays it where it stands, left behind by its owner.
void PlayOnceAndDisable(engine::ParticleSystem* kVFX);
// tHome: where it starts, back under its owner for pooled reuse.
void PlayDetachedAndDisable(engine::ParticleSystem* kVFX, engine::Transform* tHome);
// Activates and plays a visual that runs until stopped.
void PlayLooping(engine::ParticleSystem* kVFX);
void PauseEffects(std::initializer_list<engine::ParticleSystem*> akVFX);
void ResumeEffects(std::initializer_list<engine::ParticleSystem*> akVFX);

void PlayLoop(BaseEnemy& kEnemy, const calyx::SpriteAnimationDataPtr& kClip);
// The callback always runs, at once for a clip that can't play.
void PlayOnce(BaseEnemy& kEnemy, const calyx::SpriteAnimationDataPtr& kClip, std::function<void()> kOnComplete);
void PauseAnimation(BaseEnemy& kEnemy);
void ResumeAnimation(BaseEnemy& kEnemy);

void PlaySFXAt(BaseEnemy& kEnemy, calyx::AudioClipVariants& kVariants, engine::Vector3 vPos);
void PlayHaptic(BaseEnemy& kEnemy, calyx::eHaptic eHaptic);

}  // namespace EnemyLinks
}  // namespace duskmere
