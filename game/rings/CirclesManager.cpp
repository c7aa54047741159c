#include "game/rings/CirclesManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/IGameplayManager.h"
#include "game/core/LevelData.h"
#include "game/profile/DataManager.h"
#include "game/rings/Circle.h"
#include "game/rings/Slot.h"
#include "game/rings/SlotsManager.h"

namespace duskmere {
namespace {

// Phones grab one ring per finger; this build runs on the desktop.
constexpr bool kIsMobilePlatform = false;

template <class T>
void EraseFirst(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

}  // namespace

void CirclesManager::OnCreate() {
    BaseGameplayManager::OnCreate();
    if (IGameplayManager* gm = GameplayManager()) SetCircleCount(gm->LevelData().Circles());
    // Ring lookups by position run on every hit; a few rings overlap at most.
    m_akOverlaps.reserve(32);
}

void CirclesManager::OnFirstFrame() {
    BaseGameplayManager::OnFirstFrame();
    m_bUseMultiTouch = kIsMobilePlatform;
}

void CirclesManager::SetCircleCount(int iCount) {
    if (iCount < 0) iCount = 0;
    m_akCircles.resize(static_cast<std::size_t>(iCount));
}

Circle* CirclesManager::GetCircle(int iCircleNumber) const {
    if (!IsValidCircleNumber(iCircleNumber)) return nullptr;
    return m_akCircles[static_cast<std::size_t>(iCircleNumber - 1)].Get();
}

bool CirclesManager::IsValidCircleNumber(int iCircleNumber) const {
    return iCircleNumber >= 1 && iCircleNumber <= CircleCount();
}

void CirclesManager::RegisterCircle(Circle* oCircle) {
    if (!oCircle) return;
    int index = oCircle->CircleIndex();
    if (index < 1) {
        engine::Log::Error("CirclesManager - RegisterCircle(). Ring index {} is not a ring number (1 or more)", index);
        return;
    }
    if (index > CircleCount()) {
        // A board with more rings than the level names; keep the ring rather than lose it.
        if (CircleCount() > 0)
            engine::Log::Warning("CirclesManager - RegisterCircle(). Ring {} beyond the level's {} ring(s)", index,
                                 CircleCount());
        SetCircleCount(index);
    }
    m_akCircles[static_cast<std::size_t>(index - 1)] = oCircle;
    oCircle->GetTransform()->SetParent(GetTransform(), true);
    engine::Ref<CirclesManager> self(this);
    oCircle->Init(
        [self](Circle& c) {
            if (CirclesManager* m = self.Get()) m->OnCircleRotationStarted(c);
        },
        [self](Circle& c, float v) {
            if (CirclesManager* m = self.Get()) m->OnCircleRotationFinished(c, v);
        });
    if (duskmere::SlotsManager* slots = oCircle->SlotsManager()) {
        for (const auto& s : slots->Slots())
            if (s) m_lSlots.push_back(s);
        m_kLastSelectedSlot = slots->InitialSelectedSlot();
    }
}

// ---- match handlers -----------------------------------------------------------------------

void CirclesManager::OnMatchStart() {
    BaseGameplayManager::OnMatchStart();
    m_bCheckInput = true;
}

void CirclesManager::OnMatchEnd(bool bSuccess) {
    BaseGameplayManager::OnMatchEnd(bSuccess);
    DiscardTouch();
}

void CirclesManager::OnPause(eGameplayPauses ePause) {
    BaseGameplayManager::OnPause(ePause);
    for (const auto& c : m_akCircles)
        if (Circle* ring = c.Get()) ring->OnPause(ePause);
    if (ePause == eGameplayPauses::Pause) DiscardTouch();
}

void CirclesManager::OnResume(eGameplayPauses ePause) {
    BaseGameplayManager::OnResume(ePause);
    for (const auto& c : m_akCircles)
        if (Circle* ring = c.Get()) ring->OnResume(ePause);
    if (ePause == eGameplayPauses::Pause) m_bCheckInput = true;
}

// ---- touch ------------------------------------------------------------------------------

bool CirclesManager::AcceptsInput() const {
    return m_bCheckInput && (m_bIgnoreTutorialLock || DataManager::CanTurnBattleground());
}

void CirclesManager::OnFrame() {
    if (!AcceptsInput()) return;
    CheckStopTouch();
    if (static_cast<int>(m_aiActiveCircles.size()) < CircleCount()) CheckTouchOnCircle();
}

void CirclesManager::CheckStopTouch() {
    const auto& input = GetEngine().Services().Get<engine::InputState>();
    if (m_bUseMultiTouch && !m_aiActiveCircles.empty()) {
        for (std::size_t i = 0; i < m_aiCircleTouchFingerID.size() && i < m_aiActiveCircles.size(); ++i) {
            int finger = m_aiCircleTouchFingerID[i];
            if (input.FindTouch(finger)) continue;
            int ring = m_aiActiveCircles[i];
            EraseFirst(m_aiCircleTouchFingerID, finger);
            if (Circle* c = GetCircle(ring + 1)) c->StopTouchingCircle();
            EraseFirst(m_aiActiveCircles, ring);
            // The next entry moved into position i; it is looked at on a later frame.
        }
        return;
    }
    if (input.GetMouseButtonUp(engine::MouseButton::Left) && !m_aiActiveCircles.empty()) {
        if (Circle* c = GetCircle(m_aiActiveCircles.front() + 1)) c->StopTouchingCircle();
        m_aiActiveCircles.clear();
    }
}

void CirclesManager::CheckTouchOnCircle() {
    if (m_bUseMultiTouch) {
        CheckMultiTouch();
        return;
    }
    const auto& input = GetEngine().Services().Get<engine::InputState>();
    if (!input.GetMouseButtonDown(engine::MouseButton::Left)) return;
    int i = GetTouchedCircle(input.MousePosition());
    if (i == -1 || i >= CircleCount() || IsAnyCircleRotating()) return;
    Circle* c = m_akCircles[static_cast<std::size_t>(i)].Get();
    if (c && c->StartTouchingCircle()) m_aiActiveCircles.push_back(i);
}

void CirclesManager::CheckMultiTouch() {
    const auto& input = GetEngine().Services().Get<engine::InputState>();
    auto touches = input.Touches();
    if (m_aiActiveCircles.size() >= touches.size()) return;
    const engine::Touch* free = nullptr;
    for (std::size_t t = touches.size(); t-- > 0;) {
        if (std::find(m_aiCircleTouchFingerID.begin(), m_aiCircleTouchFingerID.end(), touches[t].fingerId) ==
            m_aiCircleTouchFingerID.end()) {
            free = &touches[t];
            break;
        }
    }
    if (!free) return;
    int i = GetTouchedCircle(free->position);
    if (i == -1 || i >= CircleCount() || IsAnyCircleRotating()) return;
    if (std::find(m_aiActiveCircles.begin(), m_aiActiveCircles.end(), i) != m_aiActiveCircles.end()) return;
    Circle* c = m_akCircles[static_cast<std::size_t>(i)].Get();
    if (c && c->StartTouchingCircle(free->fingerId)) {
        m_aiActiveCircles.push_back(i);
        m_aiCircleTouchFingerID.push_back(free->fingerId);
    }
}

void CirclesManager::DiscardTouch() {
    for (int ring : m_aiActiveCircles)
        if (Circle* c = GetCircle(ring + 1)) c->StopTouchingCircle();
    m_aiActiveCircles.clear();
    m_aiCircleTouchFingerID.clear();
    m_bCheckInput = false;
}

void CirclesManager::RestoreTouch() { m_bCheckInput = true; }

// ---- controller -------------------------------------------------------------------------

void CirclesManager::RotateCircle(int iCircleNumber, engine::Vector2 vAxis) {
    if (!AcceptsInput()) return;
    if (Circle* c = GetCircle(iCircleNumber)) c->Rotate(vAxis);
}

void CirclesManager::RotateCircleOneStep(int iCircleNumber, eRotationDirection eDirection) {
    if (!AcceptsInput()) return;
    if (Circle* c = GetCircle(iCircleNumber)) c->RotateOneStep(eDirection, m_fCircleRotationSpeed);
}

void CirclesManager::StopCircle(int iCircleNumber) {
    if (!AcceptsInput()) return;
    if (Circle* c = GetCircle(iCircleNumber); c && (c->IsMoving() || c->IsTouching())) c->Stop();
}

void CirclesManager::StopCircles() {
    if (!AcceptsInput()) return;
    for (const auto& ref : m_akCircles)
        if (Circle* c = ref.Get(); c && (c->IsMoving() || c->IsTouching())) c->Stop();
}

// ---- rotation pause ---------------------------------------------------------------------

void CirclesManager::OnCircleRotationStarted(Circle& oCircle) {
    IGameplayManager* gm = GameplayManager();
    // A tactical pause survives ring turning: it is never replaced by Rotation.
    if (gm && gm->CurrentPause() != eGameplayPauses::Tactic) gm->Pause(eGameplayPauses::Rotation);
    OnRotationStarted.Raise(&oCircle);
}

void CirclesManager::OnCircleRotationFinished(Circle& oCircle, float fValue) {
    if (IsAnyCircleRotating()) return;
    if (IGameplayManager* gm = GameplayManager()) gm->Resume(eGameplayPauses::Rotation);
    OnRotationFinished.Raise(&oCircle, fValue);
}

// ---- slot highlight ---------------------------------------------------------------------

void CirclesManager::ActivateSlot() {
    Slot* s = m_kLastSelectedSlot.Get();
    if (!s || s == m_kSelectedSlot.Get()) return;
    DeactivateSlot();
    m_kSelectedSlot = s;
    s->Select();
    OnSlotActivated.Raise(s);
}

void CirclesManager::DeactivateSlot() {
    Slot* s = m_kSelectedSlot.Get();
    if (!s) return;
    OnSlotDeactivated.Raise(s);
    s->Deselect();
    m_kSelectedSlot.Reset();
}

void CirclesManager::ChangeSlot(engine::Vector2 vDirection, float fToleranceDegrees) {
    Slot* current = m_kSelectedSlot.Get();
    if (!current) return;
    engine::Vector3 from = current->GetTransform()->Position();
    Slot* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& ref : m_lSlots) {
        Slot* s = ref.Get();
        if (!s || s == current || !s->GetGameObject()->ActiveInHierarchy()) continue;
        engine::Vector3 v = s->GetTransform()->Position() - from;
        float a = engine::Vector3::Angle(engine::Vector3(vDirection), engine::Vector3(v.xy().Normalized()));
        if (a <= fToleranceDegrees && (!best || v.SqrMagnitude() < bestDistance)) {
            best = s;
            bestDistance = v.SqrMagnitude();
        }
    }
    if (best) {
        m_kLastSelectedSlot = best;
        ActivateSlot();
    }
}

void CirclesManager::SelectSlot() {
    Slot* s = m_kSelectedSlot.Get();
    if (!s) return;
    OnSlotSelected.Raise(s);
    DeactivateSlot();
}

// ---- queries ----------------------------------------------------------------------------

bool CirclesManager::IsAnyCircleRotating() const {
    for (const auto& ref : m_akCircles)
        if (Circle* c = ref.Get(); c && c->IsRotating()) return true;
    return false;
}

bool CirclesManager::HasCircleRotationChanged() const {
    for (const auto& ref : m_akCircles)
        if (Circle* c = ref.Get(); c && c->HasCircleRotationChanged) return true;
    return false;
}

int CirclesManager::GetTouchedCircle(engine::Vector2 vScreenPosition) const {
    engine::Engine& e = GetEngine();
    engine::Camera* cam = engine::Camera::Main(e);
    if (!cam) return -1;
    engine::Vector3 nearPoint = cam->ScreenPointOnNearPlane(vScreenPosition);
    engine::Vector3 farPoint = cam->ScreenPointOnFarPlane(vScreenPosition);
    engine::Ray ray(nearPoint, farPoint - nearPoint);
    auto hits = engine::Physics::RaycastAll(e, ray, mk_fPickDistance, m_ciCircleLayer);
    engine::Vector3 camPos = cam->GetTransform()->Position();
    Circle* best = nullptr;
    float bestDistance = 0;
    for (const auto& hit : hits) {
        Circle* c = hit.collider ? hit.collider->GetComponent<Circle>() : nullptr;
        if (!c) continue;
        float d = engine::Vector3::Distance(c->GetTransform()->Position(), camPos);
        if (!best || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    if (!best) return -1;
    for (std::size_t i = 0; i < m_akCircles.size(); ++i)
        if (m_akCircles[i].Get() == best) return static_cast<int>(i);
    return -1;
}

Circle* CirclesManager::GetCircleByPosition(engine::Vector3 vWorldPosition) const {
    // The ring colliders are flat shapes in the battleground's plane, so the ring under a
    // point is the one whose shape holds it; the front-most (smallest z) wins.
    Circle* best = nullptr;
    float bestZ = 0;
    engine::Physics::OverlapPoint(GetEngine(), vWorldPosition.xy(), m_ciCircleLayer, m_akOverlaps);
    for (engine::Collider* col : m_akOverlaps) {
        Circle* c = col->GetComponent<Circle>();
        if (!c) continue;
        float z = c->GetTransform()->Position().z;
        if (!best || z < bestZ) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

}  // namespace duskmere
