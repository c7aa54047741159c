/*
 * Runs one warning through routines on its own object. Show and Hide raise m_bIsTransitioning and
 * start a fade that lowers it at the end; OnDisable lowers it when the object is switched off
 * midway. The idle frames play in a separate routine, replaced on each Show. The world position
 * must be set before Show, which converts it to a canvas position once and does not follow later
 * changes.
 */
#include "game/waves/SpawnAnticipation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/calyx/animation/ContinousCurveBased.h"
#include "framework/calyx/math/VectorUtils.h"

namespace duskmere {

void SpawnAnticipation::Show() {
    if (m_bIsTransitioning) return;
    m_bIsTransitioning = true;
    // Read before switching the object on, since afterwards it would be true in either case.
    const bool bWasShown = GetGameObject()->ActiveSelf();
    GetGameObject()->SetActive(true);
    // A warning coming back from off fades from nothing, whatever alpha it was cut off at.
    if (engine::Image* kImage = m_kImage.Get(); kImage && !bWasShown) kImage->SetAlpha(0);
    PlaceOverWorldPosition();
    // A Show on a warning that is still visible would otherwise leave two idle loops setting
    // sprites on the same image.
    StopRoutine(m_cIdle);
    m_cIdle = StartRoutine(IdleFrames());
    StartRoutine(FadeIn());
}

void SpawnAnticipation::Hide() {
    if (m_bIsTransitioning || !GetGameObject()->ActiveInHierarchy()) return;
    m_bIsTransitioning = true;
    StartRoutine(FadeOutAfterDelay());
}

// Holds only the pulse; fades and idle frames go on with the engine's delta time.
void SpawnAnticipation::Pause() {
    if (calyx::ContinuosScale* k = m_kContinuosScale.Get()) k->Pause();
}

void SpawnAnticipation::Resume() {
    if (calyx::ContinuosScale* k = m_kContinuosScale.Get()) k->Resume();
}

void SpawnAnticipation::OnDisable() {
    // Cut off in the middle of a fade: the next request must be heard.
    m_bIsTransitioning = false;
}

void SpawnAnticipation::PlaceOverWorldPosition() {
    if (!m_kCanvas) m_kCanvas = engine::Canvas::RootCanvasOf(*GetGameObject());
    engine::Canvas* kCanvas = m_kCanvas.Get();
    engine::RectTransform* rt = m_rcTransform.Get();
    engine::RectTransform* rtCanvas = kCanvas ? kCanvas->GetRectTransform() : nullptr;
    const engine::Camera* kCamera = engine::Camera::Main(GetEngine());
    if (!rtCanvas || !rt || !kCamera) return;
    // Anchored at the canvas centre, where the conversion measures from.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    const engine::Vector3 v = calyx::VectorUtils::WorldToAnchoredPos(*rtCanvas, m_vWorldPosition, kCamera);
    rt->SetAnchoredPosition({v.x, v.y});
    // The arrow is drawn pointing down; turn it towards the battleground's centre.
    const engine::Vector3 vCentre =
        calyx::VectorUtils::WorldToAnchoredPos(*rtCanvas, {0, 0, m_vWorldPosition.z}, kCamera);
    const engine::Vector2 vIn{vCentre.x - v.x, vCentre.y - v.y};
    // The angle of the inward direction plus 90 degrees turns a downward arrow onto it: at the
    // right edge the direction is (-1, 0), 180 degrees, and a turn of 270 leaves the arrow
    // pointing left. At the very centre there is no direction, so the rotation is left alone.
    if (vIn.SqrMagnitude() > 1e-6f) rt->SetLocalRotationZ(std::atan2(vIn.y, vIn.x) * 57.29578f + 90.0f);
}

engine::Routine SpawnAnticipation::Fade(float fTarget, float fTime) {
    engine::Image* kImage = m_kImage.Get();
    if (!kImage) co_return;
    // Starting from the present alpha avoids a jump when the image is already partly or fully
    // visible.
    const float fFrom = kImage->Alpha();
    float fElapsed = 0;
    // A time of zero or less skips the loop, and with it the division, and goes straight to the
    // target.
    while (fElapsed < fTime) {
        kImage->SetAlpha(fFrom + (fTarget - fFrom) * (fElapsed / fTime));
        co_await engine::NextFrame();
        fElapsed += GetEngine().Time().DeltaTime();
    }
    kImage->SetAlpha(fTarget);
}

engine::Routine SpawnAnticipation::FadeIn() {
    co_await Fade(1.0f, m_fFadeIn);
    m_bIsTransitioning = false;
}

engine::Routine SpawnAnticipation::FadeOutAfterDelay() {
    // Scaled time that a paused match does not hold: the wave has moved on.
    co_await engine::Seconds(m_fIdleDelay);
    co_await Fade(0.0f, m_fFadeOut);
    GetGameObject()->SetActive(false);
    m_bIsTransitioning = false;
}

engine::Routine SpawnAnticipation::IdleFrames() {
    const calyx::SpriteAnimationDataPtr kClip = m_kAnimIdle;
    engine::Image* kImage = m_kImage.Get();
    if (!kClip || kClip->m_asFrames.empty() || !kImage) co_return;
    // A clip without a usable frame time plays at 16 frames a second. The value must be positive,
    // or the catch-up loop below would never end.
    const float fFrame = kClip->FrameTime() > 0 ? kClip->FrameTime() : 1.0f / 16.0f;
    std::size_t i = 0;
    float fElapsed = 0;
    kImage->SetSprite(kClip->m_asFrames[0]);
    for (;;) {
        co_await engine::NextFrame();
        fElapsed += GetEngine().Time().DeltaTime();
        // Catches up after a slow frame and keeps the remainder: 0.2 s at 1/16 s per frame
        // advances three frames and carries 0.0125 s over.
        while (fElapsed >= fFrame) {
            fElapsed -= fFrame;
            i = (i + 1) % kClip->m_asFrames.size();
        }
        kImage->SetSprite(kClip->m_asFrames[i]);
    }
}

}  // namespace duskmere
