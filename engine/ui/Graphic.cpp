#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::SetRendererColor(Color c) {
    m_rendererColor = c;
    m_fading = false;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    if (!useAlpha && !useRGB) return;
    Color to = m_rendererColor;
    if (useRGB) {
        to.r = target.r;
        to.g = target.g;
        to.b = target.b;
    }
    if (useAlpha) to.a = target.a;
    if (duration <= 0) {
        SetRendererColor(to);
        return;
    }
    m_fadeFrom = m_rendererColor;
    m_fadeTo = to;
    m_fadeDuration = duration;
    m_fadeElapsed = 0;
    m_fadeUnscaled = ignoreTimeScale;
    if (!m_fading) {
        m_fading = true;
        EventSystem::Of(GetEngine()).AddFade(*this);
    }
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor({1, 1, 1, alpha}, duration, ignoreTimeScale, true, false);
}

void Graphic::StepFade(float scaledDelta, float unscaledDelta) {
    if (!m_fading) return;
    m_fadeElapsed += m_fadeUnscaled ? unscaledDelta : scaledDelta;
    if (m_fadeElapsed >= m_fadeDuration) {
        m_rendererColor = m_fadeTo;  // exactly, so waits on the target value end
        m_fading = false;
        return;
    }
    m_rendererColor = Color::Lerp(m_fadeFrom, m_fadeTo, m_fadeElapsed / m_fadeDuration);
}

Color Graphic::DrawColor() const {
    Color c = m_color * m_rendererColor;
    if (const GameObject* go = GetGameObject()) c.a *= CanvasGroup::GroupAlpha(*go);
    return c;
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::RootCanvas() const {
    const GameObject* go = GetGameObject();
    return go ? m_rootCanvas.Of(*go) : nullptr;
}

bool Graphic::HitTest(Vector2 screen) const {
    RectTransform* rt = GetRectTransform();
    return rt && rt->ContainsScreenPoint(screen);
}

}  // namespace engine
