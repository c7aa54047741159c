#pragma once
// Marks the loading screen that the loaders look for. Shows and hides with a transition
// that completes once every waiting condition has cleared; the root is active from the
// start of a show to the end of a hide.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace calyx {

class UI_LoadingBase : public engine::Component {
public:
    using Condition = std::function<bool()>;

    engine::GameObject* Root() const;
    void SetRoot(engine::GameObject* oRoot) { m_oRoot = engine::Ref<engine::GameObject>(oRoot); }

    void Show();
    void Hide();
    bool IsShowing() const { return static_cast<bool>(m_cShow); }
    bool IsHiding() const { return static_cast<bool>(m_cHide); }
    bool IsShown() const;
    bool IsInTransition() const { return IsShowing() || IsHiding(); }

protected:
    virtual void ShowInternal();
    virtual void HideInternal();
    void AddWaitingCondition(Condition fnCondition) { m_lWaitingConditions.push_back(std::move(fnCondition)); }
    void ResetWait();
    void OnEnable() override { ResetWait(); }
    void OnDisable() override { ResetWait(); }

private:
    bool ShouldWait() const;
    engine::Routine ShowRoutine();
    engine::Routine HideRoutine();

    engine::Ref<engine::GameObject> m_oRoot;
    std::vector<Condition> m_lWaitingConditions;
    engine::RoutineHandle m_cShow;
    engine::RoutineHandle m_cHide;
};

}  // namespace calyx
