#include "framework/calyx/animation/ContinousCurveBased.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace calyx {

void ContinousCurveBased::OnCreate() {
    m_fDuration = m_crvAnimation.Empty() ? 0.0f : m_crvAnimation.Keys().back().time;
    m_bCanCycleContine = true;
    m_bPaused = false;
}

void ContinousCurveBased::OnEnable() {
    if (m_fDuration <= 0) {
        // A curve without length has no cycle to run: show its one value and stay.
        engine::Log::Warning("ContinousCurveBased - OnEnable(). The curve of {} has no length", GetGameObject()->Name());
        OnTick(0);
        return;
    }
    m_cRoutine = StartRoutine(Cycle());
}

void ContinousCurveBased::OnDisable() {
    StopRoutine(m_cRoutine);
    m_cRoutine = {};
}

engine::Routine ContinousCurveBased::Cycle() {
    float fElapsed = 0;
    for (;;) {
        while (m_bPaused) co_await engine::NextFrame();
        OnTick(fElapsed / m_fDuration);
        co_await engine::NextFrame();
        fElapsed += GetEngine().Time().DeltaTime();
        if (fElapsed > m_fDuration) {
            fElapsed -= m_fDuration;
            OnCycleEnd();
            while (!CanCycleContine()) co_await engine::NextFrame();
        }
    }
}

// ---- delay between cycles ----

void ContinuousCurveWithDelay::OnDisable() {
    StopRoutine(m_cDelay);
    m_cDelay = {};
    // A rest cut short by disabling must not hold the next enable's first cycle.
    SetCanCycleContine(true);
    ContinousCurveBased::OnDisable();
}

void ContinuousCurveWithDelay::OnCycleEnd() {
    if (!m_bHasDelay) return;
    m_cDelay = StartRoutine(Delay());
}

engine::Routine ContinuousCurveWithDelay::Delay() {
    SetCanCycleContine(false);
    const float fRest = GetEngine().Random().Range(m_vDelayInterval.x, m_vDelayInterval.y);
    co_await engine::Seconds(fRest);
    SetCanCycleContine(true);
}

// ---- scale ----

void ContinuosScale::OnCreate() {
    ContinuousCurveWithDelay::OnCreate();
    m_vOriginalLocalScale = GetTransform()->LocalScale();
}

void ContinuosScale::ResetOriginalScale() { m_vOriginalLocalScale = GetTransform()->LocalScale(); }

void ContinuosScale::OnDisable() {
    ContinuousCurveWithDelay::OnDisable();
    GetTransform()->SetLocalScale(m_vOriginalLocalScale);
}

void ContinuosScale::OnTick(float t) {
    const float v = Evaluate(t);
    GetTransform()->SetLocalScale(m_vOriginalLocalScale + engine::Vector3{v, v, v});
}

// ---- floating ----

void ContinuosFloating::OnCreate() {
    ContinuousCurveWithDelay::OnCreate();
    m_kTransform = GetTransform();
    m_vOriginalLocalPosition = GetTransform()->LocalPosition();
}

void ContinuosFloating::ResetOriginalPosition() {
    if (engine::Transform* t = m_kTransform.Get()) m_vOriginalLocalPosition = t->LocalPosition();
}

void ContinuosFloating::OnDisable() {
    ContinuousCurveWithDelay::OnDisable();
    if (engine::Transform* t = m_kTransform.Get()) t->SetLocalPosition(m_vOriginalLocalPosition);
}

void ContinuosFloating::OnTick(float fT) {
    engine::Transform* t = m_kTransform.Get();
    if (!t) return;
    engine::Vector3 p = t->LocalPosition();
    p.y = m_vOriginalLocalPosition.y + Evaluate(fT);
    t->SetLocalPosition(p);
}

// ---- horizontal translation ----

void ContinuosHorizontalTranslation::OnEnable() {
    m_vOriginalLocalPosition = GetTransform()->LocalPosition();
    ContinuousCurveWithDelay::OnEnable();
}

void ContinuosHorizontalTranslation::ResetOriginalPosition() {
    m_vOriginalLocalPosition = GetTransform()->LocalPosition();
}

void ContinuosHorizontalTranslation::OnDisable() {
    ContinuousCurveWithDelay::OnDisable();
    GetTransform()->SetLocalPosition(m_vOriginalLocalPosition);
}

void ContinuosHorizontalTranslation::OnTick(float fT) {
    engine::Vector3 p = GetTransform()->LocalPosition();
    p.x = m_vOriginalLocalPosition.x + Evaluate(fT);
    GetTransform()->SetLocalPosition(p);
}

// ---- alpha ----

void ContinuosAlpha::OnCreate() {
    ContinousCurveBased::OnCreate();
    m_matToChange = GetGameObject()->GetComponent<engine::MeshRenderer>();
    // Our mesh material carries one colour, "_Color"; the tint and additive channels of
    // other shaders have nothing to drive here.
    if (m_eColor == eColor::INVALID)
        engine::Log::Warning("ContinuosAlpha - OnCreate(). No colour property chosen on {}", GetGameObject()->Name());
    else if (m_eColor != eColor::_Color)
        engine::Log::Warning("ContinuosAlpha - OnCreate(). The material of {} has only _Color", GetGameObject()->Name());
    else if (!m_matToChange)
        engine::Log::Warning("ContinuosAlpha - OnCreate(). {} has no mesh renderer", GetGameObject()->Name());
    m_bUsable = m_eColor == eColor::_Color && m_matToChange;
}

void ContinuosAlpha::OnTick(float t) {
    if (!m_bUsable) return;
    if (engine::MeshRenderer* r = m_matToChange.Get()) r->SetAlpha(Evaluate(t));
}

// ---- sprite alpha ----

void ContinuosSpriteAlpha::OnTick(float t) {
    engine::SpriteRenderer* r = m_kSpriteRenderer.Get();
    if (!r) return;
    engine::Color c = r->GetColor();
    c.a = Evaluate(t);
    r->SetColor(c);
}

}  // namespace calyx
