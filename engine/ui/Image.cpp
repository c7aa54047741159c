#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) { m_fill.amount = std::clamp(amount, 0.0f, 1.0f); }

Rect Image::DrawRect() const {
    RectTransform* rt = GetRectTransform();
    if (!rt) return {};
    Rect r = rt->GetRect();
    if (!m_preserveAspect || !m_sprite) return r;
    Vector2 s = m_sprite->SizePixels();
    if (s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    Vector2 pivot = rt->Pivot();
    float spriteRatio = s.x / s.y;
    if (spriteRatio > r.width / r.height) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

bool Image::IsLocalPointFilled(Vector2 local) const {
    Rect d = DrawRect();
    if (!d.Contains(local)) return false;
    return ImageFill::IsFilled(m_fill, d.Normalized(local));
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !m_sprite) return;
    Vector2 s = m_sprite->SizePixels();
    if (s.x > 0 && s.y > 0) rt->SetSizeDelta(s);
}

}  // namespace engine
