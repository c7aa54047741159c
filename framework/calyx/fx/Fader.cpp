#include "framework/calyx/fx/Fader.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace calyx {

namespace {
float LastKey(const engine::AnimationCurve& c) { return c.Keys().empty() ? 0.0f : c.Keys().back().time; }
}  // namespace

void Fader::OnCreate() {
    m_fFadeInDuration = LastKey(m_crvFadeIn);
    m_fFadeOutDuration = LastKey(m_crvFadeOut);
    if (!m_matFade.Get()) m_matFade = GetComponent<engine::MeshRenderer>();
    if (engine::MeshRenderer* m = m_matFade.Get()) m_cFade = m->GetColor();
}

void Fader::Show() {
    if (m_cHide.IsRunning()) StopRoutine(m_cHide);
    m_bIsFadingOut = false;
    if (!IsActiveAndEnabled()) return;
    if (m_cShow.IsRunning()) StopRoutine(m_cShow);
    m_cShow = StartRoutine(FadeRoutine(true));
}

void Fader::Hide() {
    if (m_cShow.IsRunning()) StopRoutine(m_cShow);
    m_bIsFadingIn = false;
    if (!IsActiveAndEnabled()) return;
    if (m_cHide.IsRunning()) StopRoutine(m_cHide);
    m_cHide = StartRoutine(FadeRoutine(false));
}

void Fader::ShowDone() { m_cShow.Reset(); }
void Fader::HideDone() { m_cHide.Reset(); }

engine::Routine Fader::FadeRoutine(bool bIn) {
    bool& flag = bIn ? m_bIsFadingIn : m_bIsFadingOut;
    const engine::AnimationCurve& curve = bIn ? m_crvFadeIn : m_crvFadeOut;
    const float duration = bIn ? m_fFadeInDuration : m_fFadeOutDuration;
    flag = true;
    float t = 0;
    while (t <= duration) {
        if (engine::MeshRenderer* m = m_matFade.Get()) {
            m_cFade.a = curve.Evaluate(t);
            m->SetColor(m_cFade);
        }
        co_await engine::EndOfFrame();
        t += GetEngine().Time().DeltaTime();
    }
    flag = false;
    if (bIn) ShowDone();
    else HideDone();
}

void GraphicFader::OnCreate() {
    if (!m_oGraphic.Get()) m_oGraphic = GetComponent<engine::Graphic>();
    m_bCreated = true;
    Capture();
}

void GraphicFader::SetGraphic(engine::Graphic* gGraphic) {
    if (gGraphic == m_oGraphic.Get()) return;
    m_oGraphic = gGraphic;
    m_bIsFading = false;
    // Before creation, creation captures it.
    if (m_bCreated) Capture();
}

void GraphicFader::Capture() {
    engine::Graphic* g = m_oGraphic.Get();
    m_cOriginal = g ? g->GetColor() : engine::Color::White();
    m_cTransparent = {m_cOriginal.r, m_cOriginal.g, m_cOriginal.b, 0};
    if (g && m_bStartingTransparent) g->SetColor(m_cTransparent);
}

void GraphicFader::SetVisible(bool bVisible) {
    m_bIsFading = false;
    if (engine::Graphic* g = m_oGraphic.Get()) g->SetColor(bVisible ? m_cOriginal : m_cTransparent);
}

void GraphicFader::FadeIn(float fTime, bool bTimeRelative) { Start(m_cOriginal, fTime, bTimeRelative); }
void GraphicFader::FadeOut(float fTime, bool bTimeRelative) { Start(m_cTransparent, fTime, bTimeRelative); }
void GraphicFader::FadeTo(float fTime, float fAlpha, bool bTimeRelative) {
    Start({m_cOriginal.r, m_cOriginal.g, m_cOriginal.b, fAlpha}, fTime, bTimeRelative);
}

void GraphicFader::TurnOn() {
    if (engine::Graphic* g = m_oGraphic.Get()) g->GetGameObject()->SetActive(true);
}
void GraphicFader::TurnOff() {
    if (engine::Graphic* g = m_oGraphic.Get()) g->GetGameObject()->SetActive(false);
}

void GraphicFader::Start(engine::Color cTarget, float fTime, bool bTimeRelative) {
    engine::Graphic* g = m_oGraphic.Get();
    if (!g) return;
    const float current = g->GetColor().a;
    if (cTarget.a == current) return;
    g->GetGameObject()->SetActive(true);
    m_cFrom = g->GetColor();
    m_cTo = cTarget;
    m_fTimeElapsed = 0;
    m_fFadeTime = bTimeRelative ? fTime * std::fabs(cTarget.a - current) : fTime;
    m_bIsFading = true;
}

void GraphicFader::OnFrame() {
    if (!m_bIsFading) return;
    engine::Graphic* g = m_oGraphic.Get();
    if (!g) {
        m_bIsFading = false;
        return;
    }
    m_fTimeElapsed += GetEngine().Time().DeltaTime();
    const float k = m_fFadeTime > 0 ? m_fTimeElapsed / m_fFadeTime : 1.0f;
    if (k >= 1) {
        m_bIsFading = false;
        g->SetColor(m_cTo);
        if (m_cTo.a == 0) g->GetGameObject()->SetActive(false);
        return;
    }
    g->SetColor(engine::Color::Lerp(m_cFrom, m_cTo, k));
}

void GraphicFader::OnDisable() { m_bIsFading = false; }

}  // namespace calyx
