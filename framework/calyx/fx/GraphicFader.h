#pragma once
// Fades a UI graphic in and out through its renderer tint, so its authored colour stays.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace calyx {

class GraphicFader : public engine::Component {
public:
    void SetGraphic(engine::Graphic* kGraphic) { m_kGraphic = engine::Ref<engine::Graphic>(kGraphic); }
    engine::Graphic* Graphic() const { return m_kGraphic.Get(); }

    // Scaled time, from the current alpha.
    void FadeIn(float fTime) { Fade(1, fTime); }
    void FadeOut(float fTime) { Fade(0, fTime); }
    void SetVisible(bool bVisible) {
        if (engine::Graphic* g = m_kGraphic.Get()) g->CrossFadeAlpha(bVisible ? 1.0f : 0.0f, 0, false);
    }
    bool IsFading() const {
        engine::Graphic* g = m_kGraphic.Get();
        return g && g->IsCrossFading();
    }

private:
    void Fade(float fAlpha, float fTime) {
        if (engine::Graphic* g = m_kGraphic.Get()) g->CrossFadeAlpha(fAlpha, fTime, false);
    }
    engine::Ref<engine::Graphic> m_kGraphic;
};

}  // namespace calyx
