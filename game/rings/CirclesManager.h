#pragma once
// Owns the rings of the battleground: decides which ring a finger or the mouse grabs, lets
// go when fingers lift, holds the match in the Rotation pause while any ring turns (never
// while a tactical pause is in force), forwards pauses to the rings, offers the controller
// entry points for turning rings and moving the slot highlight, and answers which ring
// lies under a point.

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/core/BaseGameplayManager.h"
#include "game/core/CircleTypes.h"

namespace engine {
class Collider;
}  // namespace engine

namespace duskmere {

class Circle;
class Slot;

class CirclesManager : public BaseGameplayManager {
public:
    // Ring colliders sit on layer 9.
    static constexpr int mk_iCircleLayerIndex = 9;
    static constexpr std::uint32_t m_ciCircleLayer = 512;
    // Length of the ray cast from the near plane when picking a ring.
    static constexpr float mk_fPickDistance = 100.0f;

    engine::Event<Circle*> OnRotationStarted;
    // The last turning ring came to rest; the value is always 0.
    engine::Event<Circle*, float> OnRotationFinished;
    engine::Event<Slot*> OnSlotActivated;
    engine::Event<Slot*> OnSlotDeactivated;
    engine::Event<Slot*> OnSlotSelected;

    float m_fCircleRotationSpeed = 45.0f;
    // True on phones; the desktop grabs with the mouse (touches arrive as mouse emulation).
    bool m_bUseMultiTouch = false;

    // Ring i (1-based) at index i - 1; an entry is empty until that ring registers.
    const std::vector<engine::Ref<Circle>>& Circles() const { return m_akCircles; }
    // Ring by 1-based number, or null.
    Circle* GetCircle(int iCircleNumber) const;
    int CircleCount() const { return static_cast<int>(m_akCircles.size()); }
    const std::vector<int>& ActiveCircles() const { return m_aiActiveCircles; }
    const std::vector<int>& CircleTouchFingerIDs() const { return m_aiCircleTouchFingerID; }
    const std::vector<engine::Ref<Slot>>& AllSlots() const { return m_lSlots; }
    Slot* SelectedSlot() const { return m_kSelectedSlot.Get(); }
    Slot* LastSelectedSlot() const { return m_kLastSelectedSlot.Get(); }
    // Rings accept input (match started, no menu pause or power-up holding them).
    bool IsCheckingInput() const { return m_bCheckInput; }
    // Input is taken only after the ring-turning tutorial; tests and tools may lift that.
    void SetIgnoreTutorialLock(bool bIgnore) { m_bIgnoreTutorialLock = bIgnore; }
    // Sets the ring count before any ring registers (when there is no level record).
    void SetCircleCount(int iCount);

    void RegisterCircle(Circle* oCircle);

    // Lets go of every held ring and stops taking input (menu pause, match end, power-up).
    void DiscardTouch();
    void RestoreTouch();

    // Controller entry points; ring numbers are 1-based.
    void RotateCircle(int iCircleNumber, engine::Vector2 vAxis);
    void RotateCircleOneStep(int iCircleNumber, eRotationDirection eDirection);
    void StopCircle(int iCircleNumber);
    void StopCircles();

    // Slot highlight for controller navigation.
    void ActivateSlot();
    void DeactivateSlot();
    void ChangeSlot(engine::Vector2 vDirection, float fToleranceDegrees);
    void SelectSlot();

    bool IsAnyCircleRotating() const;
    bool HasCircleRotationChanged() const;
    // 0-based index of the ring under a screen point, -1 if none.
    int GetTouchedCircle(engine::Vector2 vScreenPosition) const;
    // The ring under a world point, or null.
    Circle* GetCircleByPosition(engine::Vector3 vWorldPosition) const;

    void OnCircleRotationStarted(Circle& oCircle);
    void OnCircleRotationFinished(Circle& oCircle, float fValue);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void OnMatchStart() override;
    void OnMatchEnd(bool bSuccess) override;
    void OnPause(eGameplayPauses ePause) override;
    void OnResume(eGameplayPauses ePause) override;

private:
    // GetCircleByPosition's hits, kept so the query does not allocate each call.
    mutable std::vector<engine::Collider*> m_akOverlaps;
    bool AcceptsInput() const;
    void CheckStopTouch();
    void CheckTouchOnCircle();
    void CheckMultiTouch();
    bool IsValidCircleNumber(int iCircleNumber) const;

    std::vector<engine::Ref<Circle>> m_akCircles;
    std::vector<int> m_aiActiveCircles;
    std::vector<int> m_aiCircleTouchFingerID;
    bool m_bCheckInput = false;
    bool m_bIgnoreTutorialLock = false;
    std::vector<engine::Ref<Slot>> m_lSlots;
    engine::Ref<Slot> m_kSelectedSlot;
    engine::Ref<Slot> m_kLastSelectedSlot;
};

}  // namespace duskmere
