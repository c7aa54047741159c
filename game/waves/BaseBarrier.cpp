#include "game/waves/BaseBarrier.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "game/core/IGameplayManager.h"
#include "game/enemies/BaseEnemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/rings/Slot.h"
#include "game/towers/BaseTower.h"

namespace duskmere {

namespace {

const BaseTower* TowerOn(const Slot* kSlot) {
    return kSlot ? dynamic_cast<const BaseTower*>(kSlot->Tower()) : nullptr;
}

}  // namespace

void BaseBarrier::Init(IGameplayManager* kGameplayManager) { m_kGameplayManager = kGameplayManager; }

bool BaseBarrier::IsBarrierValid() const {
    const BaseTower* a = TowerOn(FirstSlot());
    const BaseTower* b = TowerOn(SecondSlot());
    return a && b && a->TowerType() == b->TowerType();
}

int BaseBarrier::Level() const {
    const BaseTower* a = TowerOn(FirstSlot());
    const BaseTower* b = TowerOn(SecondSlot());
    if (!a || !b) return 0;
    const int iSum = std::max(a->CurrentUpgrade(), 0) + std::max(b->CurrentUpgrade(), 0);
    const int iLow = iSum / 2;
    // An odd sum is a half: it goes to whichever neighbour is even.
    return (iSum % 2 == 0 || iLow % 2 == 0) ? iLow : iLow + 1;
}

float BaseBarrier::AtLevel(const std::vector<float>& afValues) const {
    if (afValues.empty()) return 0;
    const std::size_t i = std::min(static_cast<std::size_t>(Level()), afValues.size() - 1);
    return afValues[i];
}

float BaseBarrier::AttackDelay() const { return AtLevel(m_afAttackDelay); }

void BaseBarrier::Activate(SlotPair akSlots) {
    GetGameObject()->SetActive(true);
    m_akSlots[0] = akSlots[0];
    m_akSlots[1] = akSlots[1];
    engine::Transform* t = GetTransform();
    if (Slot* kFirst = FirstSlot()) t->SetParent(kFirst->GetTransform()->Parent(), true);
    t->SetLocalScale(engine::Vector3::One());
    ComputePosition();
    StartRoutine(AttackRoutine());
}

void BaseBarrier::Deactivate() {
    m_akSlots[0].Reset();
    m_akSlots[1].Reset();
    GetGameObject()->SetActive(false);
}

void BaseBarrier::OnFrame() { ComputePosition(); }

void BaseBarrier::ComputePosition() {
    const Slot* a = FirstSlot();
    const Slot* b = SecondSlot();
    if (!a || !b) return;
    const engine::Vector3 vA = a->GetTransform()->Position();
    const engine::Vector3 vB = b->GetTransform()->Position();
    engine::Transform* t = GetTransform();
    t->SetPosition((vA + vB) * 0.5f);
    const engine::Vector3 vRight = vB - vA;
    // Slots on one spot give no direction: keep the last one.
    if (vRight.SqrMagnitude() > 1e-12f)
        t->SetRotation(engine::Quaternion::Euler(0, 0, std::atan2(vRight.y, vRight.x) * engine::kRad2Deg));
}

float BaseBarrier::SlotDistance() const {
    const Slot* a = FirstSlot();
    const Slot* b = SecondSlot();
    if (!a || !b) return 0;
    return engine::Vector3::Distance(a->GetTransform()->Position(), b->GetTransform()->Position());
}

void BaseBarrier::HitEnemiesOnBarrier(float fDistance, float fDamage, eTowerType eTower) const {
    const IGameplayManager* gm = GameplayManager();
    const duskmere::EnemyManager* kEnemies = gm ? gm->EnemyManager() : nullptr;
    const Slot* a = FirstSlot();
    const Slot* b = SecondSlot();
    if (!kEnemies || !a || !b) return;
    for (BaseEnemy* e :
         kEnemies->GetEnemiesInPlaneRange(a->GetTransform()->Position(), b->GetTransform()->Position(), fDistance))
        e->Hit(fDamage, true, eTower);
}

engine::Routine BaseBarrier::AttackRoutine() {
    // Ends with the object: deactivating the barrier stops it.
    for (;;) {
        // Read anew each cycle, so an upgrade changes the rhythm from the next attack on.
        float fLeft = AttackDelay();
        // At least a frame per cycle, whatever the authored delay.
        do {
            co_await engine::NextFrame();
            const IGameplayManager* gm = GameplayManager();
            if (!gm || !gm->IsPaused()) fLeft -= GetEngine().Time().DeltaTime();
        } while (fLeft > 1e-6f);
        Attack();
    }
}

}  // namespace duskmere
