/*
 * Turns a wheel of menu slices by finger, mouse or code. Every frame the pressed pointers go
 * through Step, which hands them to the drag or the free spin, while turns to a given angle and
 * returns into the valid range run as tweens. All of these write m_fCurrentAngle and then call
 * ApplyAngle; m_fStartingAngle is the anchor the next drag counts from. The flags decide who owns
 * the wheel at a given moment, so a movement must leave them consistent when it ends. Listeners
 * hear of movement through the start and stop events.
 */
#include "game/menu/MenuSliceManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/tween/Tweens.h"
#include "framework/calyx/audio/AudioManager.h"
#include "framework/calyx/fx/HapticManager.h"

namespace duskmere {

void MenuSliceManager::OnCreate() { m_fCurrentMoveAngleRatio = m_fNormalMoveAngleRatio; }

// At least 1, because pointer positions are divided by the screen size and a window may report
// zero.
float MenuSliceManager::ScreenWidth() const { return std::max(1.0f, static_cast<float>(GetEngine().Screen().Width())); }
float MenuSliceManager::ScreenHeight() const { return std::max(1.0f, static_cast<float>(GetEngine().Screen().Height())); }

std::vector<MenuSliceManager::Pointer> MenuSliceManager::CurrentPointers() const {
    std::vector<Pointer> out;
    const engine::InputState& input = GetEngine().Services().Get<engine::InputState>();
    // Lifted and cancelled touches are left out, so a finger's absence from the list is what
    // DragStep takes as its release. The mouse comes last and leads just when no touch is down.
    for (const engine::Touch& t : input.Touches())
        if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled)
            out.push_back({t.fingerId, t.position});
    if (input.GetMouseButton(engine::MouseButton::Left)) out.push_back({kMouseFinger, input.MousePosition()});
    return out;
}

void MenuSliceManager::Activate(bool) {
    m_bMoving = m_bSpinning = m_bSpinningToAngle = m_bSpinningAtSpeed = m_bTouching = false;
    m_bActive = true;
    // Starts from the anchor, not from the angle last shown: a spin cut short by Deactivate is not
    // resumed.
    m_fCurrentAngle = m_fStartingAngle;
    ApplyAngle();
}

void MenuSliceManager::Deactivate() {
    m_bMoving = m_bSpinning = m_bSpinningToAngle = m_bSpinningAtSpeed = m_bTouching = false;
    m_bActive = false;
    m_bGoingBackToValidAngle = m_bMustBackToValidAngle = false;
    m_kTween.Kill();
}

void MenuSliceManager::ApplyAngle() {
    if (engine::Transform* t = GetTransform()) t->SetLocalEulerAngles({0, 0, m_fCurrentAngle});
}

void MenuSliceManager::OnFrame() {
    if (!m_bActive) return;
    const std::vector<Pointer> pointers = CurrentPointers();
    // Unscaled time keeps the wheel turning while the game's time scale is zero.
    Step(pointers, GetEngine().Time().UnscaledDeltaTime());
}

void MenuSliceManager::Step(std::span<const Pointer> akPointers, float fDelta) {
    if (!m_bActive) return;
    // A tween is driving the wheel to a chosen angle; pointers are ignored until it completes.
    if (m_bSpinningToAngle && !m_bSpinningAtSpeed) return;
    if (m_bSpinningAtSpeed)
        SpinStep(akPointers, fDelta);
    else
        InteractionStep(akPointers, fDelta);
}

const MenuSliceManager::Pointer* MenuSliceManager::FindPointer(std::span<const Pointer> akPointers, int iFinger) const {
    for (const Pointer& p : akPointers)
        if (p.fingerId == iFinger) return &p;
    return nullptr;
}

void MenuSliceManager::InteractionStep(std::span<const Pointer> akPointers, float fDelta) {
    // Touching and spinning together mean the wheel runs on after a flick, with the finger already
    // lifted.
    if (m_bTouching && m_bSpinning) {
        SpinStep(akPointers, fDelta);
    } else if (m_bTouching) {
        DragStep(akPointers, fDelta);
    } else if (!akPointers.empty()) {
        m_iTouchFingerID = akPointers.front().fingerId;
        TouchTest(akPointers.front().position);
    }
}

void MenuSliceManager::TouchTest(engine::Vector2 p) {
    // The top strip holds the back button and the titles: it never grabs the wheel.
    if (p.y / ScreenHeight() > 0.87f) return;
    m_bTouching = true;
    m_bMoving = m_bSpinning = m_bSpinningAtSpeed = false;
    // A finger can catch the wheel on its way back into the range. The tween has to stop first, or
    // it would go on overwriting the angle during the drag.
    if (m_bGoingBackToValidAngle) {
        m_kTween.Kill();
        m_bGoingBackToValidAngle = false;
        m_fStartingAngle = m_fCurrentAngle;
    }
    m_fStarting_X = p.x / ScreenWidth();
}

void MenuSliceManager::DragStep(std::span<const Pointer> akPointers, float fDelta) {
    const Pointer* finger = FindPointer(akPointers, m_iTouchFingerID);
    // The finger is gone. After a real drag FinishDrag decides between spinning on, returning and
    // stopping; a mere tap ends here and leaves the angle as it was.
    if (!finger) {
        if (m_bMoving) {
            FinishDrag();
        } else {
            m_bTouching = false;
            m_fStartingAngle = m_fCurrentAngle;
            OnStopMovingSlices.Raise();
        }
        m_iTouchFingerID = -1;
        return;
    }
    const float x = finger->position.x / ScreenWidth();
    if (!m_bMoving) {
        if (std::fabs(x - m_fStarting_X) < m_fMinMovement) return;
        m_bMoving = true;
        // The anchor moves to where the dead zone ended, so the wheel starts smoothly instead of
        // jumping by the distance already covered.
        m_fStarting_X = x;
        m_fDegreeElapsedSinceLastSound = m_fTimeElapsedSinceLastSound = 0;
        OnStartMovingSlices.Raise();
        m_iCurrentTouchIndex = 0;
        m_afMoveList.fill(0);
        m_afTimeList.fill(0);
        m_fTotalDistance = m_fTotalMoveTime = 0;
    }
    if (IsBeyondRange()) {
        m_bMustBackToValidAngle = true;
        const float beyond = m_fCurrentAngle < m_fMinAngle ? m_fMinAngle - m_fCurrentAngle : m_fCurrentAngle - m_fMaxAngle;
        // Resistance grows evenly with the distance beyond the limit. If the ratios were 60 and 10
        // and the full distance 20 degrees, 10 degrees beyond would give t = 0.5 and a ratio of
        // 35.
        const float t = beyond / m_fMaxDistanceForMinAngleRatio;
        m_fCurrentMoveAngleRatio =
            t > 1 ? m_fMinMoveAngleRatio : m_fNormalMoveAngleRatio + (m_fMinMoveAngleRatio - m_fNormalMoveAngleRatio) * t;
    } else {
        m_bMustBackToValidAngle = false;
        m_fCurrentMoveAngleRatio = m_fNormalMoveAngleRatio;
    }
    // The ratio is in degrees per screen width, and moving left raises the angle: with a ratio of
    // 60, going from 0.5 to 0.4 adds 6 degrees.
    const float angle = m_fStartingAngle + (m_fStarting_X - x) * m_fCurrentMoveAngleRatio;
    m_fLastAngle = m_fCurrentAngle;
    m_fCurrentAngle = angle;
    // Beyond the range every increment meets the resistance of where it starts.
    if (m_fCurrentMoveAngleRatio != m_fNormalMoveAngleRatio) {
        m_fStarting_X = x;
        m_fStartingAngle = angle;
    }
    ApplyAngle();
    Tick(std::fabs(m_fCurrentAngle - m_fLastAngle), fDelta, false);
    const auto i = static_cast<std::size_t>(m_iCurrentTouchIndex);
    // Running totals over the last three frames: the sample in this slot goes out as the new one
    // comes in. After moves of 1, 2 and 3 degrees, a move of 4 replaces the 1 and the total is 9.
    m_fTotalDistance += (m_fCurrentAngle - m_fLastAngle) - m_afMoveList[i];
    m_fTotalMoveTime += fDelta - m_afTimeList[i];
    m_afMoveList[i] = m_fCurrentAngle - m_fLastAngle;
    m_afTimeList[i] = fDelta;
    m_iCurrentTouchIndex = (m_iCurrentTouchIndex + 1) % 3;
}

bool MenuSliceManager::IsBeyondRange() const { return m_fCurrentAngle < m_fMinAngle || m_fCurrentAngle > m_fMaxAngle; }

void MenuSliceManager::Settle() {
    m_bTouching = m_bMoving = false;
    m_fStartingAngle = m_fCurrentAngle;
    OnStopMovingSlices.Raise();
}

void MenuSliceManager::FinishDrag() {
    if (!m_bMustBackToValidAngle) {
        // Three frames of 2 degrees, each lasting 1/60 second, give 6 / 0.05 = 120 degrees a
        // second. At 15 or less the wheel stops where it is.
        const float speed = m_fTotalMoveTime > 0 ? m_fTotalDistance / m_fTotalMoveTime : 0;
        if (std::fabs(speed) > 15) {
            m_fSpinSpeed = speed;
            m_bSpinning = true;
            // m_bTouching stays set on purpose: InteractionStep needs it together with m_bSpinning
            // to keep calling SpinStep.
            return;
        }
        Settle();
        return;
    }
    m_bGoingBackToValidAngle = true;
    // The wheel can be grabbed again during the return, but m_bMoving stays set, so SpinAtSpeed
    // and SpinToAngle refuse until it is over.
    m_bTouching = false;
    const float target = m_fCurrentAngle < m_fMinAngle ? m_fMinAngle : m_fMaxAngle;
    const float duration = std::fabs(m_fCurrentAngle - target) / m_fBackToValidPositionSpeed;
    m_kTween = engine::Tweens::Of(GetEngine())
                   .FloatTween(m_fCurrentAngle, target, duration, engine::Ease::OutQuad,
                               [this](float v) {
                                   m_fCurrentAngle = v;
                                   ApplyAngle();
                               },
                               this)
                   .SetIgnoreTimeScale()
                   .OnComplete([this] {
                       m_bGoingBackToValidAngle = m_bMustBackToValidAngle = false;
                       m_bTouching = m_bMoving = m_bSpinning = false;
                       m_fStartingAngle = m_fCurrentAngle;
                       OnStopMovingSlices.Raise();
                   });
}

void MenuSliceManager::SpinStep(std::span<const Pointer> akPointers, float fDelta) {
    if (!akPointers.empty()) {
        m_iTouchFingerID = akPointers.front().fingerId;
        // A press in the top strip changes no flag, so the spin goes on; anywhere else TouchTest
        // clears m_bSpinning and the code falls through to the end of this method.
        TouchTest(akPointers.front().position);
    }
    if (m_bSpinning) {
        // Friction rises in a straight line with speed, from the minimum at m_fMinSpeed to the
        // maximum at m_fMaxSpeed. Fast spins therefore brake harder than slow ones.
        const float friction =
            fDelta * (m_fMinSpinFriction + (std::fabs(m_fSpinSpeed) - m_fMinSpeed) / (m_fMaxSpeed - m_fMinSpeed) *
                                               (m_fMaxSpinFriction - m_fMinSpinFriction));
        const float before = m_fSpinSpeed;
        m_fSpinSpeed = before > 0 ? before - friction : before + friction;
        // Friction larger than the remaining speed would turn the wheel backwards; a change of
        // sign counts as standing still.
        if (m_fSpinSpeed == 0 || (before > 0) != (m_fSpinSpeed > 0)) {
            m_fSpinSpeed = 0;
            m_bSpinning = m_bSpinningAtSpeed = false;
        } else {
            m_fLastAngle = m_fCurrentAngle;
            m_fCurrentAngle += m_fSpinSpeed * fDelta;
            if (IsBeyondRange()) {
                m_fCurrentAngle = std::clamp(m_fCurrentAngle, m_fMinAngle, m_fMaxAngle);
                // Bounces off the limit at half speed: 100 degrees a second come back as -50. The
                // clamp before it keeps the next step from starting outside the range.
                m_fSpinSpeed *= -0.5f;
                ++m_iBounces;
                if (m_sndCircleBounce) calyx::AudioManager::PlaySFX(m_sndCircleBounce, 1.0f);
            }
            ApplyAngle();
            Tick(std::fabs(m_fCurrentAngle - m_fLastAngle), fDelta, true);
            return;
        }
        // Stopped by friction.
        Settle();
        return;
    }
    // Caught by a finger: the touch test has already anchored the drag.
    m_bMoving = false;
    m_fStartingAngle = m_fCurrentAngle;
    OnStopMovingSlices.Raise();
}

void MenuSliceManager::Tick(float fDegrees, float fDelta, bool bHaptic) {
    m_fDegreeElapsedSinceLastSound += fDegrees;
    m_fTimeElapsedSinceLastSound += fDelta;
    // Both distance and time must be reached, which limits the rate on fast turns. With 10 degrees
    // between sounds, two frames of 6 tick at 12, and the surplus 2 is dropped.
    if (m_fDegreeElapsedSinceLastSound >= m_fDegreesBetweenSounds && m_fTimeElapsedSinceLastSound >= m_fMinTimeBetweenSounds) {
        ++m_iTicks;
        if (m_sndCircleRotation) calyx::AudioManager::PlaySFX(m_sndCircleRotation, 1.0f);
        // While dragging, the haptic goes along with the sound; a free spin passes bHaptic and
        // uses the separate thresholds below. A negative value means no haptic.
        if (m_eHapticCircleRotation >= 0 && !bHaptic) calyx::HapticManager::Haptic(static_cast<calyx::eHaptic>(m_eHapticCircleRotation));
        m_fDegreeElapsedSinceLastSound = m_fTimeElapsedSinceLastSound = 0;
    }
    if (!bHaptic) return;
    m_fDegreeElapsedSinceLastHaptic += fDegrees;
    m_fTimeElapsedSinceLastHaptic += fDelta;
    if (m_fDegreeElapsedSinceLastHaptic >= m_fDegreesBetweenHaptic && m_fTimeElapsedSinceLastHaptic >= m_fMinTimeBetweenHaptic) {
        if (m_eHapticCircleRotation >= 0) calyx::HapticManager::Haptic(static_cast<calyx::eHaptic>(m_eHapticCircleRotation));
        m_fDegreeElapsedSinceLastHaptic = m_fTimeElapsedSinceLastHaptic = 0;
    }
}

void MenuSliceManager::SpinAtSpeed(float fSpeed) {
    if (m_bSpinning || m_bTouching || m_bMoving || m_bSpinningToAngle) return;
    m_fSpinSpeed = fSpeed;
    // The second flag sends Step straight to SpinStep, since no touch is there to lead
    // InteractionStep to it. Friction, bounces and a catching finger then work as after a flick.
    m_bSpinning = m_bSpinningAtSpeed = true;
    OnStartMovingSlices.Raise();
}

void MenuSliceManager::SpinToAngle(float fAngle, bool bAnimated) {
    if (m_bSpinning || m_bSpinningAtSpeed || m_bMoving) return;
    const float target = std::clamp(fAngle, m_fMinAngle, m_fMaxAngle);
    if (target == m_fCurrentAngle) return;
    // Without animation the start and stop events still come as a pair, around the jump.
    if (!bAnimated) {
        OnStartMovingSlices.Raise();
        m_fCurrentAngle = m_fStartingAngle = target;
        ApplyAngle();
        OnStopMovingSlices.Raise();
        return;
    }
    // A new target during a turn replaces the old tween and goes on from the current angle,
    // without a second start event.
    if (m_bSpinningToAngle) {
        m_kTween.Kill();
    } else {
        m_bSpinningToAngle = true;
        OnStartMovingSlices.Raise();
    }
    // The time follows the distance, 50 degrees at 100 a second taking 0.5 seconds, but has a
    // lower bound so that a tiny turn does not snap.
    const float duration = std::max(std::fabs(m_fCurrentAngle - target) / m_fSpinToAngleSpeed, 1.0f / m_fMinSpeed);
    m_kTween = engine::Tweens::Of(GetEngine())
                   .FloatTween(m_fCurrentAngle, target, duration, engine::Ease::OutQuad,
                               [this](float v) {
                                   m_fCurrentAngle = v;
                                   ApplyAngle();
                               },
                               this)
                   .SetIgnoreTimeScale()
                   .OnComplete([this] {
                       m_fStartingAngle = m_fCurrentAngle;
                       OnStopMovingSlices.Raise();
                       m_bMoving = m_bSpinning = m_bTouching = m_bSpinningToAngle = false;
                   });
}

}  // namespace duskmere
