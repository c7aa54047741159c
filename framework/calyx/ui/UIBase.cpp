/*
 * Runs the show and hide transitions as two routines that share one list of waiting conditions.
 * Show and Hide first cancel the opposite transition through ResetWait, then start their own. Each
 * routine lets one frame pass, polls the conditions until none holds, and then completes. A hide
 * can also end early through OnDisable, when the object is switched off under it.
 */
#include "framework/calyx/ui/UIBase.h"

#include <memory>

#include "engine/core/Log.h"
#include "framework/calyx/ui/UIAnimator.h"
#include "framework/calyx/ui/UIUtilities.h"

namespace calyx {

void UIBase::Show() {
    if (IsShowing()) return;
    engine::GameObject* self = GetGameObject();
    // An inactive object can be shown only if it is its own root, because ShowInternal then
    // activates it; otherwise its routine could not run.
    if (m_oRoot.Get() != self && !self->ActiveInHierarchy()) return;
    if (IsHiding()) ResetWait();
    ShowInternal();
}

void UIBase::Hide() {
    if (IsHiding() || !GetGameObject()->ActiveInHierarchy()) return;
    if (IsShowing()) ResetWait();
    HideInternal();
}

bool UIBase::IsShown() const {
    const engine::GameObject* root = m_oRoot.Get();
    return root ? root->ActiveInHierarchy() : GetGameObject()->ActiveInHierarchy();
}

bool UIBase::ShouldWait() const {
    // By index: a condition may add another while it is evaluated.
    for (std::size_t i = 0; i < m_lWaitingConditions.size(); ++i) {
        const WaitingCondition& c = m_lWaitingConditions[i];
        if (c && c()) return true;
    }
    return false;
}

bool UIBase::IsInAnimation() const {
    const UIAnimator* a = m_kAnimator.Get();
    return a && a->IsTransitioning();
}

void UIBase::OnAnimationEvent(int) {}

void UIBase::OnEnable() { ResetWait(); }
void UIBase::OnDisable() {
    // Switched off during its hide (its animator's out step does that): the hide is over.
    const bool bWasHiding = IsHiding();
    // Clears the hide handle, which is why the state is read beforehand.
    ResetWait();
    if (bWasHiding) HideCompleted();
}

void UIBase::ShowInternal() {
    // Activation comes before the routine starts: it may run OnEnable, whose ResetWait would stop
    // a show already under way.
    if (engine::GameObject* root = m_oRoot.Get()) root->SetActive(true);
    if (!IsActiveAndEnabled()) {
        engine::Log::Warning("UIBase - ShowInternal(). {} is not active in the hierarchy", GetGameObject()->Name());
        return;
    }
    m_cShow = StartRoutine(ShowRoutine());
    if (UIAnimator* a = m_kAnimator.Get()) {
        AddWaitingCondition([this] { return IsInAnimation(); });
        a->PlayIn();
    }
}

void UIBase::HideInternal() { StartHideRoutine(); }

void UIBase::StartHideRoutine() {
    if (!IsActiveAndEnabled()) return;
    m_cHide = StartRoutine(HideRoutine());
    // After the handle is stored: an out step that switches us off then ends the hide.
    if (UIAnimator* a = m_kAnimator.Get()) {
        // Added before the out step, so that if PlayOut switches this object off at once, the
        // reset in OnDisable clears the condition as well.
        AddWaitingCondition([this] { return IsInAnimation(); });
        a->PlayOut();
    }
}

void UIBase::ShowCompleted() { ResetWait(); }
void UIBase::HideCompleted() { ResetWait(); }

// Conditions belong to the transition that added them; one left over would delay the next.
void UIBase::ResetWait() {
    m_lWaitingConditions.clear();
    if (m_cShow.IsRunning()) StopRoutine(m_cShow);
    if (m_cHide.IsRunning()) StopRoutine(m_cHide);
    m_cShow.Reset();
    m_cHide.Reset();
}

engine::Routine UIBase::ShowRoutine() {
    // This frame gives overrides of ShowInternal time to add their conditions after the base call,
    // before the first poll.
    co_await engine::NextFrame();
    while (ShouldWait()) co_await engine::NextFrame();
    ShowCompleted();
}

engine::Routine UIBase::HideRoutine() {
    co_await engine::NextFrame();
    while (ShouldWait()) co_await engine::NextFrame();
    // Switching our own object off completes the hide from OnDisable.
    if (engine::GameObject* root = m_oRoot.Get()) root->SetActive(false);
    // If the root was our own object, OnDisable has already completed the hide and cleared the
    // handle, so this check prevents a second HideCompleted.
    if (IsHiding()) HideCompleted();
}

void UIBase::WaitAnimHorizzontal(engine::GameObject* oObject, const engine::AnimationCurve& crvCurve, bool bAbsolute) {
    WaitSlide(oObject, crvCurve, bAbsolute, false);
}

void UIBase::WaitAnimVertical(engine::GameObject* oObject, const engine::AnimationCurve& crvCurve, bool bAbsolute) {
    WaitSlide(oObject, crvCurve, bAbsolute, true);
}

void UIBase::WaitSlide(engine::GameObject* oObject, const engine::AnimationCurve& crvCurve, bool bAbsolute,
                       bool bVertical) {
    // The flag is shared because the slide's callback and the waiting condition both outlive this
    // call.
    auto done = std::make_shared<bool>(false);
    auto finish = [done] { *done = true; };
    engine::RoutineHandle h = bVertical ? UIUtilities::AnimateVertically(oObject, crvCurve, bAbsolute, finish)
                                        : UIUtilities::AnimateHorizzontally(oObject, crvCurve, bAbsolute, finish);
    // A slide that never started (no host) would hold the transition for ever.
    if (*done || !h.IsRunning()) return;
    // Holds the transition until the slide's callback sets the flag.
    AddWaitingCondition([done] { return !*done; });
}

}  // namespace calyx
