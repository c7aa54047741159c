#pragma once
// A place on a ring where a tower can stand. The slot turns with its ring, while its
// anchor (an empty child) keeps the world rotation it was created with.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/core/KeepUpright.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace duskmere {

class SlotsManager;

class Slot : public engine::Component {
public:
    // The tower standing here (towers are components of their own object), null when empty.
    engine::Component* Tower() const { return m_kTower.Get(); }
    SlotsManager* GetSlotsManager() const { return m_oSlotManager.Get(); }
    // The anchor's rotation is brought back to its base when it is asked for, not every frame:
    // nothing hangs under it, so only its readers see it.
    engine::Transform* Anchor() const;
    const std::vector<engine::Ref<Slot>>& Links() const { return m_aoSlotToLink; }
    engine::Quaternion BaseRotation() const { return m_qBaseRotation; }
    bool IsSelected() const { return m_bSelected; }

    // Wiring, done by the board's scene builder before the slot is created.
    void Setup(SlotsManager* oSlotManager, engine::Transform* tSlot, engine::SpriteRenderer* kRenderer,
               engine::ParticleSystem* kVFXSpawn, engine::ParticleSystem* kVFXLoop, engine::GameObject* kVFXSelected);
    void SetLinks(std::vector<engine::Ref<Slot>> aoLinks) { m_aoSlotToLink = std::move(aoLinks); }

    // Opens an empty slot: shows it, plays the opening burst and starts the idle loop.
    void Show();
    void SetTowerOnSlot(engine::Component* kTower);
    void RemoveTowerFromSlot();
    // Controller highlight.
    void Select();
    void Deselect();

protected:
    void OnCreate() override;

private:
    engine::Routine DeactivateWhenDead(engine::Ref<engine::ParticleSystem> kSystem);
    void StartEffectWatch(engine::ParticleSystem* kSystem);

    engine::Ref<engine::Component> m_kTower;
    engine::Ref<SlotsManager> m_oSlotManager;
    engine::Ref<engine::Transform> m_tSlot;
    engine::Ref<engine::SpriteRenderer> m_kRenderer;
    std::vector<engine::Ref<Slot>> m_aoSlotToLink;
    engine::Ref<engine::ParticleSystem> m_kVFXSpawn;
    engine::Ref<engine::ParticleSystem> m_kVFXLoop;
    engine::Ref<engine::GameObject> m_kVFXSelected;
    engine::Quaternion m_qBaseRotation;
    mutable WorldRotationKeeper m_kUpright;
    bool m_bSelected = false;
    bool m_bCreated = false;
};

}  // namespace duskmere
