#pragma once
// The tower slots of one ring, in the order the level records number them. Every slot is
// hidden when the match scene starts; the wave spawner opens them by wave.

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "game/core/BaseGameplayManager.h"

namespace duskmere {

class Circle;
class Slot;

class SlotsManager : public BaseGameplayManager {
public:
    duskmere::Circle* Circle() const { return m_oCircle.Get(); }
    // Position = slot id of the level records.
    const std::vector<engine::Ref<Slot>>& Slots() const { return m_akSlots; }
    Slot* InitialSelectedSlot() const { return m_oInitialSelectedSlot.Get(); }
    const engine::SpritePtr& SlotTexture() const { return m_oSlotTexture; }
    // Per tower upgrade level.
    const std::vector<engine::SpritePtr>& SlotTowerFrontTextures() const { return m_aoSlotTowerFrontTextures; }
    const std::vector<engine::SpritePtr>& SlotTowerRearTextures() const { return m_aoSlotTowerRearTextures; }
    const std::vector<engine::SpritePtr>& SlotTowerInhibitTextures() const { return m_aoSlotTowerInhibitTextures; }

    // Wiring, done by the board's scene builder.
    void SetCircle(duskmere::Circle* oCircle);
    void SetSlots(std::vector<engine::Ref<Slot>> akSlots) { m_akSlots = std::move(akSlots); }
    void SetInitialSelectedSlot(Slot* oSlot);
    void SetSlotTexture(engine::SpritePtr oTexture) { m_oSlotTexture = std::move(oTexture); }
    void SetSlotTowerTextures(std::vector<engine::SpritePtr> aoFront, std::vector<engine::SpritePtr> aoRear,
                              std::vector<engine::SpritePtr> aoInhibit);

    // Opens slot index (Show); an index off the list is logged and ignored.
    void UnlockSlot(int iIndex);
    // The slot with that id, or null.
    Slot* GetSlot(int iIndex) const;

protected:
    void OnFirstFrame() override;

private:
    engine::Ref<duskmere::Circle> m_oCircle;
    std::vector<engine::Ref<Slot>> m_akSlots;
    engine::Ref<Slot> m_oInitialSelectedSlot;
    engine::SpritePtr m_oSlotTexture;
    std::vector<engine::SpritePtr> m_aoSlotTowerFrontTextures;
    std::vector<engine::SpritePtr> m_aoSlotTowerRearTextures;
    std::vector<engine::SpritePtr> m_aoSlotTowerInhibitTextures;
};

}  // namespace duskmere
