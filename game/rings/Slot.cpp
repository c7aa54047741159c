#include "game/rings/Slot.h"

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/calyx/fx/FXManager.h"
#include "game/rings/SlotsManager.h"

namespace duskmere {

void Slot::Setup(SlotsManager* oSlotManager, engine::Transform* tSlot, engine::SpriteRenderer* kRenderer,
                 engine::ParticleSystem* kVFXSpawn, engine::ParticleSystem* kVFXLoop, engine::GameObject* kVFXSelected) {
    m_oSlotManager = oSlotManager;
    m_tSlot = tSlot;
    m_kRenderer = kRenderer;
    m_kVFXSpawn = kVFXSpawn;
    m_kVFXLoop = kVFXLoop;
    m_kVFXSelected = kVFXSelected;
}

void Slot::OnCreate() {
    if (m_kRenderer && m_oSlotManager) m_kRenderer->SetSprite(m_oSlotManager->SlotTexture());
    // The anchor must be a child of its own: the slot's object carries the sprites, which turn with the ring.
    if (!m_tSlot) m_tSlot = GetEngine().CreateGameObject("Anchor", GetTransform())->GetTransform();
    m_qBaseRotation = m_tSlot->Rotation();
    m_bCreated = true;
    if (m_kVFXSpawn) m_kVFXSpawn->GetGameObject()->SetActive(false);
    if (m_kVFXLoop) m_kVFXLoop->GetGameObject()->SetActive(false);
    if (m_kVFXSelected) m_kVFXSelected->SetActive(false);
}

engine::Transform* Slot::Anchor() const {
    engine::Transform* t = m_tSlot.Get();
    if (t && m_bCreated) m_kUpright.Apply(*t, m_qBaseRotation);
    return t;
}

engine::Routine Slot::DeactivateWhenDead(engine::Ref<engine::ParticleSystem> kSystem) {
    // A plain frame loop: no temporaries live across the suspension, so destroying the
    // routine mid-wait (the slot dies with its scene) frees nothing twice.
    while (kSystem && kSystem->IsAlive()) co_await engine::NextFrame();
    if (engine::ParticleSystem* ps = kSystem.Get()) ps->GetGameObject()->SetActive(false);
}

void Slot::StartEffectWatch(engine::ParticleSystem* kSystem) {
    if (kSystem && IsActiveAndEnabled()) StartRoutine(DeactivateWhenDead(kSystem));
}

void Slot::Show() {
    if (m_kTower) return;
    GetGameObject()->SetActive(true);
    if (engine::ParticleSystem* spawn = m_kVFXSpawn.Get()) {
        spawn->GetGameObject()->SetActive(true);
        if (calyx::FXManager::Instance()) {
            calyx::FXManager::PlayAndDisableAtDeath(spawn);
        } else {
            spawn->Play();
            StartEffectWatch(spawn);
        }
    }
    if (engine::ParticleSystem* loop = m_kVFXLoop.Get()) {
        loop->GetGameObject()->SetActive(true);
        loop->SetSimulationSpeed(1.0f);
        loop->Play();
    }
}

void Slot::SetTowerOnSlot(engine::Component* kTower) {
    if (m_kRenderer) m_kRenderer->SetEnabled(false);
    m_kTower = kTower;
    if (engine::ParticleSystem* loop = m_kVFXLoop.Get(); loop && loop->GetGameObject()->ActiveInHierarchy()) {
        // Let the idle sparks fade out quickly instead of cutting them.
        if (calyx::FXManager::Instance()) {
            calyx::FXManager::StopAndDisableAtDeath(loop, 2.0f);
        } else {
            loop->SetSimulationSpeed(loop->SimulationSpeed() * 2.0f);
            loop->Stop();
            StartEffectWatch(loop);
        }
    }
}

void Slot::RemoveTowerFromSlot() {
    m_kTower.Reset();
    if (m_kRenderer) m_kRenderer->SetEnabled(true);
    if (engine::ParticleSystem* loop = m_kVFXLoop.Get()) {
        loop->GetGameObject()->SetActive(true);
        loop->SetSimulationSpeed(1.0f);
        loop->Play();
    }
}

void Slot::Select() {
    m_bSelected = true;
    if (m_kVFXSelected) m_kVFXSelected->SetActive(true);
}

void Slot::Deselect() {
    m_bSelected = false;
    if (m_kVFXSelected) m_kVFXSelected->SetActive(false);
}

}  // namespace duskmere
