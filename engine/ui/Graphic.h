#pragma once
// Something a canvas draws: an image or a text label. It has a colour and a second,
// renderer-side tint that cross-fades (button transitions and fades use it), so authored
// colours are kept while a fade runs. The colour drawn is colour × renderer tint, with the
// alpha of every CanvasGroup above multiplied in.

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    float Alpha() const { return m_color.a; }
    // Keeps red, green and blue.
    void SetAlpha(float a) { m_color.a = a; }

    // Takes pointer hits (an invisible graphic still does: blockers are made that way).
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }

    // Renderer tint, white unless a cross-fade changed it.
    Color RendererColor() const { return m_rendererColor; }
    void SetRendererColor(Color c);
    float RendererAlpha() const { return m_rendererColor.a; }
    // Fades the renderer tint to target over duration seconds (0: at once). useAlpha and
    // useRGB say which channels take part. Unscaled time when ignoreTimeScale.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool IsCrossFading() const { return m_fading; }

    // Colour the renderer uses, CanvasGroup alpha included.
    Color DrawColor() const;

    RectTransform* GetRectTransform() const;
    Canvas* RootCanvas() const;
    // Whether a screen point falls on this graphic (its rectangle; subclasses may narrow).
    virtual bool HitTest(Vector2 screen) const;

    // Advances a running cross-fade; called by the event system's UI step. A fade runs to
    // its end even while the object is inactive, so waits on the target value finish.
    void StepFade(float scaledDelta, float unscaledDelta);

private:
    Color m_color = Color::White();
    Color m_rendererColor = Color::White();
    bool m_raycastTarget = true;

    bool m_fading = false;
    bool m_fadeUnscaled = true;
    Color m_fadeFrom, m_fadeTo;
    float m_fadeDuration = 0, m_fadeElapsed = 0;
    mutable RootCanvasCache m_rootCanvas;
};

}  // namespace engine
