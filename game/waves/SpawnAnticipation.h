#pragma once
// One sector warning on the interface canvas: fades in over the world point it marks,
// plays its frames and pulses while shown, and on a hide request lingers a moment, fades
// out and switches itself off. While a fade is under way it ignores show and hide requests.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "framework/calyx/animation/SpriteAnimationData.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
}  // namespace engine

namespace calyx {
class ContinuosScale;
}

namespace duskmere {

class SpawnAnticipation : public engine::Component {
public:
    void Show();
    void Hide();
    void Pause();
    void Resume();

    bool IsTransitioning() const { return m_bIsTransitioning; }
    engine::Vector3 WorldPosition() const { return m_vWorldPosition; }
    void SetWorldPosition(engine::Vector3 v) { m_vWorldPosition = v; }
    // The enclosing canvas, found on the first show.
    engine::Canvas* CanvasRectTransform() const { return m_kCanvas.Get(); }

    // ---- authored ----
    engine::Ref<engine::RectTransform> m_rcTransform;
    engine::Ref<engine::Image> m_kImage;
    calyx::SpriteAnimationDataPtr m_kAnimIdle;
    engine::Ref<calyx::ContinuosScale> m_kContinuosScale;
    float m_fIdleDelay = 0.5f;
    float m_fFadeIn = 0.35f;
    float m_fFadeOut = 0.5f;

protected:
    void OnDisable() override;

private:
    void PlaceOverWorldPosition();
    engine::Routine FadeIn();
    engine::Routine FadeOutAfterDelay();
    engine::Routine Fade(float fTarget, float fTime);
    engine::Routine IdleFrames();

    bool m_bIsTransitioning = false;
    engine::Vector3 m_vWorldPosition;
    engine::Ref<engine::Canvas> m_kCanvas;
    engine::RoutineHandle m_cIdle;
};

}  // namespace duskmere
