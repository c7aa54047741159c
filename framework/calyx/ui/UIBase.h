#pragma once
// An element that is shown and hidden with a transition. A transition completes only when
// every waiting condition registered for it has cleared: its in/out clip, the transitions of
// its sub-elements, slides. Show during a hide (and Hide during a show) cancels the running
// transition and starts the other one.
//
// The root is what Show activates and the end of a hide deactivates; it may be the
// element's own object. Transitions are routines on this component, stepped once a frame.

#include <functional>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/calyx/ui/UIAnimator.h"

namespace calyx {

class UIBase : public engine::Component {
public:
    using WaitingCondition = std::function<bool()>;

    void Show();
    void Hide();
    // The root is active.
    bool IsShown() const;
    bool IsInTransition() const { return IsShowing() || IsHiding(); }
    // True while any waiting condition holds (evaluated in the order added, stopping at the
    // first true one; empty ones are skipped).
    bool ShouldWait() const;
    bool IsInAnimation() const;
    virtual bool IsShowing() const { return m_cShow.IsRunning(); }
    virtual bool IsHiding() const { return m_cHide.IsRunning(); }

    void AddWaitingCondition(WaitingCondition fnCondition) { m_lWaitingConditions.push_back(std::move(fnCondition)); }
    std::size_t WaitingConditionCount() const { return m_lWaitingConditions.size(); }

    // Slides the object along the curve (relative to its start unless absolute) and holds
    // the running transition until the slide ends.
    void WaitAnimHorizzontal(engine::GameObject* oObject, const engine::AnimationCurve& crvCurve, bool bAbsolute = true);
    void WaitAnimVertical(engine::GameObject* oObject, const engine::AnimationCurve& crvCurve, bool bAbsolute = true);

    // Clip events of the element's animation arrive here.
    virtual void OnAnimationEvent(int iId);

    engine::GameObject* Root() const { return m_oRoot.Get(); }
    void SetRoot(engine::GameObject* oRoot) { m_oRoot = oRoot; }
    UIAnimator* Animator() const { return m_kAnimator.Get(); }
    void SetAnimator(UIAnimator* kAnimator) { m_kAnimator = kAnimator; }

protected:
    void OnCreate() override {}
    void OnFirstFrame() override {}
    void OnEnable() override;
    void OnDisable() override;

    virtual void ShowInternal();
    virtual void ShowCompleted();
    virtual void HideInternal();
    virtual void HideCompleted();
    // Forgets the waiting conditions and stops both transitions.
    virtual void ResetWait();

    // The hide's start without the menu's extras, for subclasses that replace HideInternal.
    void StartHideRoutine();

    engine::Ref<engine::GameObject> m_oRoot;
    engine::Ref<UIAnimator> m_kAnimator;
    std::vector<WaitingCondition> m_lWaitingConditions;
    engine::RoutineHandle m_cShow;
    engine::RoutineHandle m_cHide;

private:
    engine::Routine ShowRoutine();
    engine::Routine HideRoutine();
    void WaitSlide(engine::GameObject* oObject, const engine::AnimationCurve& crvCurve, bool bAbsolute, bool bVertical);
};

}  // namespace calyx
