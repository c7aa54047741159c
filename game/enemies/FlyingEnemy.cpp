#include "game/enemies/FlyingEnemy.h"

#include "engine/render/SpriteRenderer.h"
#include "game/core/IGameplayManager.h"

namespace duskmere {

void FlyingEnemy::Spawn(const WaypointPath& atPathToFollow, Circle* kCircle, int iPathPosition) {
    BaseEnemy::Spawn(atPathToFollow, kCircle, iPathPosition);
    ClearPath();
    SetCurrentCircle(nullptr);
    GetTransform()->SetParent(nullptr, true);
    SetDistanceToCenter(ComputeCenterDistance());
}

engine::Vector3 FlyingEnemy::FlightTarget() const {
    const IGameplayManager* gm = GameplayManager();
    const engine::Vector3 vCentre = gm ? gm->EnemyTarget() : engine::Vector3::Zero();
    return vCentre + PathTargetError();
}

void FlyingEnemy::Move() {
    engine::Transform* t = GetTransform();
    const engine::Vector3 vTarget = FlightTarget();
    const engine::Vector3 vOffset = vTarget - t->Position();
    const float fRemaining = vOffset.Magnitude();
    SetDirection(vOffset.Normalized());
    const float fStep = StepLength();
    if (fRemaining > fStep) {
        t->SetPosition(t->Position() + Direction() * fStep);
        return;
    }
    t->SetPosition(vTarget);
    CenterReached();
}

void FlyingEnemy::ComputeDirection() {
    const engine::Vector3 vOffset = FlightTarget() - GetTransform()->Position();
    if (vOffset.SqrMagnitude() <= 0) return;
    SetDirection(vOffset.Normalized());
    if (engine::SpriteRenderer* sr = m_kSpriteRenderer.Get()) sr->SetFlipX(Direction().x < 0);
}

float FlyingEnemy::ComputeCenterDistance() {
    return engine::Vector3::Distance(GetTransform()->Position(), FlightTarget());
}

void FlyingEnemy::Die() {
    BaseEnemy::Die();
    AttachToRingUnder();
}

}  // namespace duskmere
