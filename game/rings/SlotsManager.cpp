#include "game/rings/SlotsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/rings/Circle.h"
#include "game/rings/Slot.h"

namespace duskmere {

void SlotsManager::SetSlotTowerTextures(std::vector<engine::SpritePtr> aoFront, std::vector<engine::SpritePtr> aoRear,
                                        std::vector<engine::SpritePtr> aoInhibit) {
    m_aoSlotTowerFrontTextures = std::move(aoFront);
    m_aoSlotTowerRearTextures = std::move(aoRear);
    m_aoSlotTowerInhibitTextures = std::move(aoInhibit);
}

void SlotsManager::SetCircle(duskmere::Circle* oCircle) { m_oCircle = oCircle; }

void SlotsManager::SetInitialSelectedSlot(Slot* oSlot) { m_oInitialSelectedSlot = oSlot; }

void SlotsManager::OnFirstFrame() {
    BaseGameplayManager::OnFirstFrame();
    // Every slot starts hidden; the spawner opens them wave by wave.
    for (const auto& slot : m_akSlots)
        if (Slot* s = slot.Get()) s->GetGameObject()->SetActive(false);
}

Slot* SlotsManager::GetSlot(int iIndex) const {
    if (iIndex < 0 || iIndex >= static_cast<int>(m_akSlots.size())) return nullptr;
    return m_akSlots[static_cast<std::size_t>(iIndex)].Get();
}

void SlotsManager::UnlockSlot(int iIndex) {
    Slot* slot = GetSlot(iIndex);
    if (!slot) {
        engine::Log::Warning("SlotsManager - UnlockSlot(). No slot {} on this ring ({} slots)", iIndex, m_akSlots.size());
        return;
    }
    slot->Show();
}

}  // namespace duskmere
