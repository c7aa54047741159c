#include "game/rings/Circle.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/tween/Tweens.h"
#include "framework/calyx/audio/AudioManager.h"
#include "game/core/IGameplayManager.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/PathElement.h"
#include "game/rings/SlotsManager.h"

namespace duskmere {

engine::Quaternion Circle::RotationForAngle(float fAngle) { return engine::Quaternion::Euler(fAngle, 90.0f, -90.0f); }

float Circle::AxisToAngle(engine::Vector2 vAxis) { return std::atan2(vAxis.y, vAxis.x) * 57.29578f; }

float Circle::SnapTarget(float fAngle, float fSnapAngle, float* pfNormalised) {
    // Whole degrees only: the fraction is dropped before the grid is looked at.
    int a = static_cast<int>(std::trunc(fAngle)) % 360;
    if (a < 0) a += 360;
    if (pfNormalised) *pfNormalised = static_cast<float>(a);
    int grid = static_cast<int>(std::trunc(fSnapAngle));
    float lower = grid == 0 ? 0.0f : fSnapAngle * static_cast<float>(a / grid);
    return static_cast<float>(a) - lower >= fSnapAngle * 0.5f ? lower + fSnapAngle : lower;
}

void Circle::SetSlotsManager(duskmere::SlotsManager* oSlots) { m_oMySlotManager = oSlots; }

void Circle::OnCreate() {
    auto& scenes = GetEngine().Scenes();
    m_kGameplayManager = scenes.FindFirst<IGameplayManager>();
    duskmere::CirclesManager* manager = m_kGameplayManager ? m_kGameplayManager->CirclesManager() : nullptr;
    if (!manager) manager = scenes.FindFirst<duskmere::CirclesManager>();
    m_kCircleManager = manager;
    if (!manager) {
        engine::Log::Warning("Circle - OnCreate(). No CirclesManager for ring {}", m_iCircleIndex);
        return;
    }
    manager->RegisterCircle(this);
}

void Circle::OnDestroy() { m_kSnapTween.Kill(); }

void Circle::Init(StartedCallback kOnStarted, FinishedCallback kOnFinished) {
    m_kOnRotationStarted = std::move(kOnStarted);
    m_kOnRotationFinished = std::move(kOnFinished);
}

engine::Vector3 Circle::PointerPosition() const {
    engine::Engine& e = GetEngine();
    const auto& input = e.Services().Get<engine::InputState>();
    engine::Vector2 px;
    if (m_iCurrentTouchID == -1) px = input.MousePosition();
    else if (const engine::Touch* t = input.FindTouch(m_iCurrentTouchID)) px = t->position;
    float w = static_cast<float>(e.Screen().Width()), h = static_cast<float>(e.Screen().Height());
    return {px.x / w - 0.5f, px.y / h - 0.5f, 0.0f};
}

float Circle::TouchAngle(engine::Vector3 vPoint) { return std::atan2(vPoint.y, vPoint.x) * engine::kRad2Deg; }

void Circle::ApplyAngle(float fAngle) { GetTransform()->SetLocalRotation(RotationForAngle(fAngle)); }

void Circle::ResetSoundAccumulators() {
    m_fDegreesMovedSinceLastSound = 0;
    m_fTimeElapsedSinceLastSound = 0;
}

bool Circle::StartTouchingCircle(int iTouchId) {
    if (CircleInputType == eCircleInputType::CONTROLLER_ANGLE || CircleInputType == eCircleInputType::CONTROLLER_STEP ||
        CircleStatus != eCircleStatus::ACTIVE)
        return false;
    m_iCurrentTouchID = iTouchId;
    CircleStatus = eCircleStatus::TOUCHING;
    CircleInputType = eCircleInputType::TOUCH;
    m_vStartMousePosition = PointerPosition();
    m_fInitialAngle = m_fLastAngle = m_fCurrentAngle;
    return true;
}

void Circle::StopTouchingCircle() {
    if (CircleInputType == eCircleInputType::TOUCH) StopCircleRotation();
}

void Circle::Rotate(engine::Vector2 vAxis) {
    if (CircleInputType == eCircleInputType::TOUCH) return;
    CircleInputType = eCircleInputType::CONTROLLER_ANGLE;
    if (CircleStatus == eCircleStatus::TOUCHING || CircleStatus == eCircleStatus::MOVING) {
        m_vControllerAxis = vAxis;
    } else if (CircleStatus == eCircleStatus::ACTIVE) {
        m_vControllerAxis = vAxis;
        m_fControllerAngle = AxisToAngle(vAxis);
        CircleStatus = eCircleStatus::TOUCHING;
        m_fInitialAngle = m_fLastAngle = m_fCurrentAngle;
        ResetSoundAccumulators();
    }
}

void Circle::RotateOneStep(eRotationDirection eDirection, float fSpeed) {
    if (CircleInputType == eCircleInputType::TOUCH) return;
    CircleInputType = eCircleInputType::CONTROLLER_STEP;
    if (CircleStatus != eCircleStatus::ACTIVE) return;
    m_fStepRotationSpeed = fSpeed;
    CircleStatus = eCircleStatus::MOVING;
    ResetSoundAccumulators();
    m_fStepRotationDirection = eDirection;
    m_fInitialAngle = m_fLastAngle = m_fCurrentAngle;
    m_fTargetStepAngle =
        m_fCurrentAngle + (eDirection == eRotationDirection::Clockwise ? m_fSnapAngle : -m_fSnapAngle);
    if (m_kOnRotationStarted) m_kOnRotationStarted(*this);
}

void Circle::Stop() {
    if (CircleInputType != eCircleInputType::TOUCH) StopCircleRotation();
}

void Circle::OnFrame() {
    if (CircleStatus != eCircleStatus::TOUCHING && CircleStatus != eCircleStatus::MOVING) return;
    switch (CircleInputType) {
        case eCircleInputType::TOUCH: UpdateTouch(); break;
        case eCircleInputType::CONTROLLER_ANGLE: UpdateControllerAngle(); break;
        case eCircleInputType::CONTROLLER_STEP: UpdateControllerStep(); break;
        default: break;
    }
}

void Circle::UpdateTouch() {
    engine::Vector3 p = PointerPosition();
    float delta = TouchAngle(m_vStartMousePosition) - TouchAngle(p);
    if (CircleStatus == eCircleStatus::TOUCHING) {
        if (std::fabs(delta) >= m_cfMinAngleForMove) {
            ResetSoundAccumulators();
            // Start from where the finger is now, so the ring does not jump by the dead zone.
            m_vStartMousePosition = p;
            CircleStatus = eCircleStatus::MOVING;
            if (m_kOnRotationStarted) m_kOnRotationStarted(*this);
        }
        return;
    }
    float angle = delta + m_fCurrentAngle;
    ApplyAngle(angle);
    UpdateMoveSounds(m_fLastAngle - angle);
    m_fLastAngle = angle;
}

void Circle::UpdateControllerAngle() {
    float delta = m_fControllerAngle - AxisToAngle(m_vControllerAxis);
    if (CircleStatus == eCircleStatus::TOUCHING) {
        if (std::fabs(delta) >= m_cfMinAngleForMove) {
            ResetSoundAccumulators();
            CircleStatus = eCircleStatus::MOVING;
            if (m_kOnRotationStarted) m_kOnRotationStarted(*this);
        }
        return;
    }
    float angle = delta + m_fCurrentAngle;
    ApplyAngle(angle);
    UpdateMoveSounds(m_fLastAngle - angle);
    m_fLastAngle = angle;
}

void Circle::UpdateControllerStep() {
    if (CircleStatus != eCircleStatus::MOVING) return;
    bool clockwise = m_fStepRotationDirection == eRotationDirection::Clockwise;
    float d = GetEngine().Time().UnscaledDeltaTime() * m_fStepRotationSpeed * (clockwise ? 1.0f : -1.0f);
    m_fLastAngle += d;
    bool reached = clockwise ? m_fLastAngle >= m_fTargetStepAngle : m_fLastAngle <= m_fTargetStepAngle;
    if (reached) m_fLastAngle = m_fTargetStepAngle;
    // Relative turn about the ring's own up axis; the snap that follows corrects any overshoot.
    GetTransform()->Rotate(engine::Vector3::Up(), d, engine::Space::Self);
    UpdateMoveSounds(d);
    if (reached && CircleInputType != eCircleInputType::TOUCH) StopCircleRotation();
}

void Circle::StopCircleRotation() {
    if (CircleStatus != eCircleStatus::MOVING) {
        CircleStatus = eCircleStatus::ACTIVE;
        CircleInputType = eCircleInputType::NONE;
        m_fCurrentAngle = m_fInitialAngle;
        HasCircleRotationChanged = false;
        return;
    }
    float a = 0;
    float target = SnapTarget(m_fLastAngle, m_fSnapAngle, &a);
    m_fCurrentAngle = a;
    m_fActualSnapAngle = target;
    if (target == a) {
        CircleStatus = eCircleStatus::ACTIVE;
        CircleInputType = eCircleInputType::NONE;
        HasCircleRotationChanged = m_fInitialAngle != a;
        m_fInitialAngle = a;
        ApplyAngle(m_fCurrentAngle);
        if (m_kOnRotationFinished) m_kOnRotationFinished(*this, m_fInitialAngle - m_fCurrentAngle);
        return;
    }
    m_kSnapTween.Kill();
    engine::Ref<Circle> self(this);
    float last = a;
    m_kSnapTween = engine::Tweens::Of(GetEngine())
                       .FloatTween(
                           a, target, mk_fSnapDuration, engine::Ease::Linear,
                           [self, last](float v) mutable {
                               if (Circle* c = self.Get()) {
                                   c->UpdateSnapRotation(v);
                                   // Ticks follow the degrees actually turned this step.
                                   c->UpdateMoveSounds(v - last);
                               }
                               last = v;
                           },
                           GetGameObject())
                       .SetIgnoreTimeScale(true)
                       .OnComplete([self]() {
                           if (Circle* c = self.Get()) c->SnapFinished();
                       });
    CircleStatus = eCircleStatus::SNAPPING;
}

void Circle::UpdateSnapRotation(float fAngle) { ApplyAngle(fAngle); }

void Circle::SnapFinished() {
    float r = static_cast<float>(static_cast<int>(std::trunc(m_fActualSnapAngle)) % 360);
    HasCircleRotationChanged = m_fInitialAngle != r;
    m_fCurrentAngle = m_fInitialAngle = r;
    if (CircleStatus == eCircleStatus::MOVING || CircleStatus == eCircleStatus::SNAPPING) {
        CircleStatus = eCircleStatus::ACTIVE;
        if (m_kOnRotationFinished) m_kOnRotationFinished(*this, m_fInitialAngle - m_fCurrentAngle);
    }
    CircleStatus = eCircleStatus::ACTIVE;
    CircleInputType = eCircleInputType::NONE;
}

void Circle::UpdateMoveSounds(float fValue) {
    m_fDegreesMovedSinceLastSound += std::fabs(fValue);
    m_fTimeElapsedSinceLastSound += GetEngine().Time().UnscaledDeltaTime();
    if (m_fDegreesMovedSinceLastSound >= m_fDegreesBetweenSounds &&
        m_fTimeElapsedSinceLastSound >= m_fMinTimeBetweenSounds) {
        ResetSoundAccumulators();
        PlayMoveSound();
    }
}

void Circle::PlayMoveSound() {
    calyx::AudioManager::PlaySFX(m_oCircleMovementSound, 1.0f);
    OnMoveSound.Raise(*this);
}

void Circle::OnPause(eGameplayPauses ePause) {
    switch (ePause) {
        case eGameplayPauses::Tactic:
            if (CircleStatus == eCircleStatus::ACTIVE) CheckHasCircleRotationChanged();
            break;
        case eGameplayPauses::Pause:
            if (CircleInputType == eCircleInputType::TOUCH) StopCircleRotation();
            break;
        default: break;
    }
}

void Circle::OnResume(eGameplayPauses) {}

void Circle::CheckHasCircleRotationChanged() {
    HasCircleRotationChanged = m_fCurrentAngle != m_fInitialAngle;
    m_fInitialAngle = m_fCurrentAngle;
}

void Circle::ResetCircleRotation() {
    ApplyAngle(0);
    m_fLastAngle = m_fCurrentAngle = 0;
}

PathElement* Circle::CloserPathElement(const engine::GameObject* oObject) const {
    if (!oObject) return nullptr;
    return CloserPathElement(oObject->GetTransform()->Position());
}

PathElement* Circle::CloserPathElement(engine::Vector3 vPosition) const {
    PathElement* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : m_aoPathElements) {
        PathElement* element = ref.Get();
        if (!element || element->Path().empty() || !element->Path().front()) continue;
        float d = engine::Vector3::Distance(element->FirstWaypointPosition(), vPosition);
        // Strictly nearer only: on a tie the earlier element keeps it.
        if (!best || d < bestDistance) {
            best = element;
            bestDistance = d;
        }
    }
    return best;
}

PathElement* Circle::GetPathElement(int iIndex) const {
    if (m_aoPathElements.empty()) return nullptr;
    if (iIndex >= 0 && iIndex < static_cast<int>(m_aoPathElements.size())) return m_aoPathElements[iIndex].Get();
    return m_aoPathElements.front().Get();
}

}  // namespace duskmere
