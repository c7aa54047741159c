#pragma once
// One ring of the battleground. It turns under a finger (or the mouse) dragged around the
// screen centre, under a stick, or one grid step at a time, and when let go it snaps to
// the nearest multiple of its snap angle. It carries its slots and waypoint lists, so
// turning it moves towers and paths with it. Rotation and snapping run on real time.

#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "game/core/CircleTypes.h"
#include "game/core/eGameplayPauses.h"

namespace duskmere {

class CirclesManager;
class IGameplayManager;
class PathElement;
class SlotsManager;

class Circle : public engine::Component {
public:
    using StartedCallback = std::function<void(Circle&)>;
    using FinishedCallback = std::function<void(Circle&, float)>;

    static constexpr int CircleIndex_Internal = 1;
    static constexpr int CircleIndex_External = 2;
    static constexpr float m_cfMinAngleForMove = 5.0f;
    // Length of the snap to the resting angle, real seconds.
    static constexpr float mk_fSnapDuration = 0.33f;

    // The local rotation that shows a ring angle: Euler (angle, 90, -90), which turns the
    // ring about the axis from the battleground toward the camera, clockwise on screen.
    static engine::Quaternion RotationForAngle(float fAngle);
    // Stick vector to degrees, counter-clockwise from +x.
    static float AxisToAngle(engine::Vector2 vAxis);
    // The resting angle a release at fAngle snaps to (may be 360), and the truncated,
    // normalised angle in [0, 360) it starts from.
    static float SnapTarget(float fAngle, float fSnapAngle, float* pfNormalised = nullptr);

    // --- authored values (set by the scene builder before the ring is created) ---
    bool HasCircleRotationChanged = false;
    eCircleStatus CircleStatus = eCircleStatus::ACTIVE;
    eCircleInputType CircleInputType = eCircleInputType::NONE;

    float m_fSnapAngle = 45.0f;
    int m_iCircleIndex = 1;
    engine::AudioClipPtr m_oCircleMovementSound;
    float m_fDegreesBetweenSounds = 2.0f;
    float m_fMinTimeBetweenSounds = 0.1f;
    float m_fStepRotationSpeed = 180.0f;

    void SetSlotsManager(duskmere::SlotsManager* oSlots);
    void SetMonsterPos(engine::Transform* tMonsterPos) { m_tMonsterPos = tMonsterPos; }
    void SetPathElements(std::vector<engine::Ref<PathElement>> aoElements) { m_aoPathElements = std::move(aoElements); }

    // --- properties ---
    duskmere::SlotsManager* SlotsManager() const { return m_oMySlotManager.Get(); }
    int CircleIndex() const { return m_iCircleIndex; }
    // Null when the ring has none.
    engine::Transform* MonsterPos() const { return m_tMonsterPos.Get(); }
    const std::vector<engine::Ref<PathElement>>& PathElements() const { return m_aoPathElements; }
    duskmere::CirclesManager* CirclesManager() const { return m_kCircleManager.Get(); }

    bool IsTouching() const { return CircleStatus == eCircleStatus::TOUCHING; }
    bool IsMoving() const { return CircleStatus == eCircleStatus::MOVING; }
    bool IsSnapping() const { return CircleStatus == eCircleStatus::SNAPPING; }
    bool IsRotating() const { return IsMoving() || IsSnapping(); }

    float CurrentAngle() const { return m_fCurrentAngle; }
    float InitialAngle() const { return m_fInitialAngle; }
    float LastAngle() const { return m_fLastAngle; }
    float TargetStepAngle() const { return m_fTargetStepAngle; }
    float ActualSnapAngle() const { return m_fActualSnapAngle; }
    int CurrentTouchID() const { return m_iCurrentTouchID; }
    engine::Vector3 StartMousePosition() const { return m_vStartMousePosition; }

    // --- operations ---
    void Init(StartedCallback kOnStarted, FinishedCallback kOnFinished);
    // -1 is the mouse; otherwise a finger id. False when busy or driven by a controller.
    bool StartTouchingCircle(int iTouchId = -1);
    void StopTouchingCircle();
    void Rotate(engine::Vector2 vAxis);
    void RotateOneStep(eRotationDirection eDirection, float fSpeed);
    void Stop();
    void StopCircleRotation();
    void UpdateSnapRotation(float fAngle);
    void SnapFinished();
    void OnPause(eGameplayPauses ePause);
    void OnResume(eGameplayPauses ePause);
    void CheckHasCircleRotationChanged();
    void ResetCircleRotation();

    // The element whose first main waypoint is nearest to the object (ties: the earlier).
    PathElement* CloserPathElement(const engine::GameObject* oObject) const;
    PathElement* CloserPathElement(engine::Vector3 vPosition) const;
    // Element i, or element 0 past the end; null for a ring without elements.
    PathElement* GetPathElement(int iIndex) const;

    // A tick of the movement sound was played (through the audio facade).
    engine::Event<Circle&> OnMoveSound;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    // Pointer position in centred screen units: (px / width - 0.5, py / height - 0.5, 0).
    engine::Vector3 PointerPosition() const;
    static float TouchAngle(engine::Vector3 vPoint);
    void UpdateTouch();
    void UpdateControllerAngle();
    void UpdateControllerStep();
    void ApplyAngle(float fAngle);
    void UpdateMoveSounds(float fValue);
    void ResetSoundAccumulators();
    void PlayMoveSound();

    engine::Ref<duskmere::SlotsManager> m_oMySlotManager;
    engine::Ref<engine::Transform> m_tMonsterPos;
    std::vector<engine::Ref<PathElement>> m_aoPathElements;
    engine::Ref<IGameplayManager> m_kGameplayManager;
    engine::Ref<duskmere::CirclesManager> m_kCircleManager;
    StartedCallback m_kOnRotationStarted;
    FinishedCallback m_kOnRotationFinished;
    float m_fDegreesMovedSinceLastSound = 0;
    float m_fTimeElapsedSinceLastSound = 0;
    engine::Vector3 m_vStartMousePosition;
    engine::Vector2 m_vControllerAxis;
    float m_fControllerAngle = 0;
    float m_fCurrentAngle = 0;
    float m_fInitialAngle = 0;
    float m_fLastAngle = 0;
    float m_fTargetStepAngle = 0;
    eRotationDirection m_fStepRotationDirection = eRotationDirection::Clockwise;
    float m_fActualSnapAngle = 0;
    int m_iCurrentTouchID = -1;
    engine::Tween m_kSnapTween;
};

}  // namespace duskmere
