#pragma once
// The wheel of slices the level menu and the wiki present their items on. A horizontal
// drag anywhere below the top strip turns it in proportion to the travel; a quick release
// flings it with friction; beyond its range it resists (rubber band), returns on release
// and bounces off the bounds during a fling; code can turn it to an exact angle. The mouse
// counts as one more finger. Real (unscaled) time throughout.

#include <array>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

namespace duskmere {

class MenuSliceManager : public engine::Component {
public:
    // The mouse's finger id among the touches.
    static constexpr int kMouseFinger = -2;

    struct Pointer {
        int fingerId;
        engine::Vector2 position;  // screen pixels
    };

    engine::Event<> OnStartMovingSlices;
    engine::Event<> OnStopMovingSlices;

    // Authored.
    engine::AudioClipPtr m_sndCircleRotation;
    engine::AudioClipPtr m_sndCircleBounce;
    float m_fStartingAngle = 15;
    float m_fMinAngle = 15, m_fMaxAngle = 175;
    float m_fBackToValidPositionSpeed = 45;
    float m_fSpinToAngleSpeed = 90;
    float m_fNormalMoveAngleRatio = 100;
    float m_fMinMoveAngleRatio = 0;
    float m_fMaxDistanceForMinAngleRatio = 15;
    float m_fMinMovement = 0.01f;
    float m_fMaxSpinFriction = 50, m_fMinSpinFriction = 20;
    float m_fMaxSpeed = 10, m_fMinSpeed = 2;
    float m_fDegreesBetweenSounds = 5, m_fMinTimeBetweenSounds = 0.33f;
    float m_fDegreesBetweenHaptic = 45, m_fMinTimeBetweenHaptic = 0.1f;
    int m_eHapticCircleRotation = -1;

    virtual void Activate(bool bReset);
    void Deactivate();
    void SpinToAngle(float fAngle, bool bAnimated);
    void SpinAtSpeed(float fSpeed);

    float CurrentAngle() const { return m_fCurrentAngle; }
    bool IsActive() const { return m_bActive; }
    bool IsTouching() const { return m_bTouching; }
    bool IsMoving() const { return m_bMoving; }
    bool IsSpinning() const { return m_bSpinning; }
    bool IsSpinningToAngle() const { return m_bSpinningToAngle; }
    bool IsGoingBackToValidAngle() const { return m_bGoingBackToValidAngle; }
    float SpinSpeed() const { return m_fSpinSpeed; }
    int TickCount() const { return m_iTicks; }
    int BounceCount() const { return m_iBounces; }

    // The fingers (and the held mouse) of this frame.
    std::vector<Pointer> CurrentPointers() const;

protected:
    void OnCreate() override;
    void OnFrame() override;
    // Applies the angle to the wheel object; subclasses may add to it.
    virtual void ApplyAngle();
    void Step(std::span<const Pointer> akPointers, float fDelta);

private:
    void InteractionStep(std::span<const Pointer> akPointers, float fDelta);
    void TouchTest(engine::Vector2 p);
    void DragStep(std::span<const Pointer> akPointers, float fDelta);
    void FinishDrag();
    bool IsBeyondRange() const;
    // Stops a drag or spin where it is and tells the listeners.
    void Settle();
    void SpinStep(std::span<const Pointer> akPointers, float fDelta);
    void Tick(float fDegrees, float fDelta, bool bHaptic);
    const Pointer* FindPointer(std::span<const Pointer> akPointers, int iFinger) const;
    float ScreenWidth() const;
    float ScreenHeight() const;

    float m_fCurrentAngle = 0, m_fLastAngle = 0;
    bool m_bTouching = false, m_bActive = false, m_bMoving = false, m_bSpinning = false, m_bSpinningToAngle = false,
         m_bSpinningAtSpeed = false;
    float m_fStarting_X = 0;
    float m_fDegreeElapsedSinceLastSound = 0, m_fTimeElapsedSinceLastSound = 0;
    float m_fDegreeElapsedSinceLastHaptic = 0, m_fTimeElapsedSinceLastHaptic = 0;
    float m_fCurrentMoveAngleRatio = 100;
    bool m_bMustBackToValidAngle = false, m_bGoingBackToValidAngle = false;
    float m_fTotalMoveTime = 0, m_fTotalDistance = 0;
    std::array<float, 3> m_afMoveList{}, m_afTimeList{};
    int m_iCurrentTouchIndex = 0;
    int m_iTouchFingerID = -1;
    float m_fSpinSpeed = 0;
    engine::Tween m_kTween;
    int m_iTicks = 0, m_iBounces = 0;
};

}  // namespace duskmere
