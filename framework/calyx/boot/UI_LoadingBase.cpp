#include "framework/calyx/boot/UI_LoadingBase.h"

#include "engine/core/GameObject.h"

namespace calyx {

engine::GameObject* UI_LoadingBase::Root() const {
    engine::GameObject* o = m_oRoot.Get();
    return o ? o : GetGameObject();
}

bool UI_LoadingBase::IsShown() const { return Root()->ActiveSelf(); }

void UI_LoadingBase::Show() {
    if (IsShowing()) return;
    if (IsHiding()) ResetWait();
    ShowInternal();
}

void UI_LoadingBase::Hide() {
    if (IsHiding() || !GetGameObject()->ActiveInHierarchy()) return;
    if (IsShowing()) ResetWait();
    HideInternal();
}

void UI_LoadingBase::ShowInternal() {
    Root()->SetActive(true);
    m_cShow = StartRoutine(ShowRoutine());
}

void UI_LoadingBase::HideInternal() { m_cHide = StartRoutine(HideRoutine()); }

void UI_LoadingBase::ResetWait() {
    m_lWaitingConditions.clear();
    StopRoutine(m_cShow);
    StopRoutine(m_cHide);
    m_cShow.Reset();
    m_cHide.Reset();
}

bool UI_LoadingBase::ShouldWait() const {
    for (const Condition& c : m_lWaitingConditions)
        if (c && c()) return true;
    return false;
}

engine::Routine UI_LoadingBase::ShowRoutine() {
    co_await engine::NextFrame();
    co_await engine::While([this] { return ShouldWait(); });
    m_lWaitingConditions.clear();
    m_cShow.Reset();
}

engine::Routine UI_LoadingBase::HideRoutine() {
    co_await engine::NextFrame();
    co_await engine::While([this] { return ShouldWait(); });
    m_lWaitingConditions.clear();
    m_cHide.Reset();
    Root()->SetActive(false);
}

}  // namespace calyx
