#include "framework/calyx/animation/ContinuousToggler.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace calyx {

namespace {
void SetItemActive(const engine::Ref<engine::GameObject>& kItem, bool bActive) {
    if (engine::GameObject* o = kItem.Get()) o->SetActive(bActive);
}
}  // namespace

void ContinuousToggler::OnCreate() { m_bPaused = false; }

void ContinuousToggler::OnEnable() { Play(); }

void ContinuousToggler::OnDisable() { Stop(); }

void ContinuousToggler::Play() {
    const auto iCount = static_cast<std::int32_t>(m_akItems.size());
    if (iCount == 0 || m_iInitialItemIndex < 0 || m_iInitialItemIndex >= iCount) return;
    m_iCurrentItemIndex = m_iInitialItemIndex;
    for (std::int32_t i = 0; i < iCount; ++i)
        SetItemActive(m_akItems[static_cast<std::size_t>(i)], i == m_iCurrentItemIndex);
    if (iCount < 2) return;
    OnCycleBegin();
    StopRoutine(m_cRoutine);
    if (m_fInterval > 0) m_cRoutine = StartRoutine(Cycle());
}

void ContinuousToggler::Stop() {
    StopRoutine(m_cRoutine);
    m_cRoutine = {};
}

void ContinuousToggler::OnToggle(std::int32_t iIndex) {
    SetItemActive(m_akItems[static_cast<std::size_t>(m_iCurrentItemIndex)], false);
    SetItemActive(m_akItems[static_cast<std::size_t>(iIndex)], true);
}

engine::Routine ContinuousToggler::Cycle() {
    float fElapsed = 0;
    for (;;) {
        co_await engine::NextFrame();
        if (m_bPaused) {
            while (m_bPaused) co_await engine::NextFrame();
            co_await engine::NextFrame();
        }
        fElapsed += GetEngine().Time().UnscaledDeltaTime();
        if (fElapsed > m_fInterval) {
            fElapsed -= m_fInterval;
            const auto iCount = static_cast<std::int32_t>(m_akItems.size());
            if (iCount == 0) continue;
            const std::int32_t iNext = (m_iCurrentItemIndex + 1) % iCount;
            OnToggle(iNext);
            m_iCurrentItemIndex = iNext;
        }
    }
}

}  // namespace calyx
