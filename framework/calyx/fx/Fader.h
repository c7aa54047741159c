#pragma once
// Fades a full-screen mesh in and out along two authored alpha curves (end of frame, scaled
// time). Show during a hide (and the reverse) takes over from it.

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"

namespace calyx {

class Fader : public engine::Component {
public:
    void Show();
    void Hide();
    bool IsFadingIn() const { return m_bIsFadingIn; }
    bool IsFadingOut() const { return m_bIsFadingOut; }

    engine::AnimationCurve m_crvFadeIn;
    engine::AnimationCurve m_crvFadeOut;
    engine::Ref<engine::MeshRenderer> m_matFade;

protected:
    void OnCreate() override;
    virtual void ShowDone();
    virtual void HideDone();

    float m_fFadeInDuration = 0;
    float m_fFadeOutDuration = 0;
    engine::Color m_cFade = engine::Color::White();

private:
    engine::Routine FadeRoutine(bool bIn);

    bool m_bIsFadingIn = false;
    bool m_bIsFadingOut = false;
    engine::RoutineHandle m_cShow;
    engine::RoutineHandle m_cHide;
};

// Fades a UI graphic to its authored colour, to transparent or to an alpha, on scaled time;
// with time-relative fades the time is for a full 0-to-1 change and shrinks with the distance.
// A fade that ends transparent switches the graphic's object off.
class GraphicFader : public engine::Component {
public:
    void FadeIn(float fTime, bool bTimeRelative = true);
    void FadeOut(float fTime, bool bTimeRelative = true);
    void FadeTo(float fTime, float fAlpha, bool bTimeRelative = true);
    void TurnOn();
    void TurnOff();
    bool IsFading() const { return m_bIsFading; }
    // The graphic to fade when it is not the one on this object; its colour now is the
    // colour a fade in returns to.
    void SetGraphic(engine::Graphic* gGraphic);
    engine::Graphic* Graphic() const { return m_oGraphic.Get(); }
    // At once: the starting colour or transparent, ending any fade.
    void SetVisible(bool bVisible);

    engine::Ref<engine::Graphic> m_oGraphic;
    bool m_bStartingTransparent = true;
    float m_fFadeTime = 1.5f;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Start(engine::Color cTarget, float fTime, bool bTimeRelative);
    void Capture();

    bool m_bCreated = false;

    float m_fTimeElapsed = 0;
    engine::Color m_cOriginal;
    engine::Color m_cTransparent;
    engine::Color m_cFrom;
    engine::Color m_cTo;
    bool m_bIsFading = false;
};

}  // namespace calyx
