#include "framework/calyx/animation/SpriteUVAnimation.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace calyx {

namespace {
float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// One axis towards its end without passing it.
float Toward(float v, float end, float speed) { return speed > 0 ? std::min(v, end) : (speed < 0 ? std::max(v, end) : end); }
}  // namespace

void SpriteUVAnimation::OnCreate() {
    if (!m_kTarget.Get()) m_kTarget = GetComponent<engine::Image>();
    const engine::Image* img = m_kTarget.Get();
    const engine::Vector2 scale = img ? img->TextureScale() : engine::Vector2{1, 1};
    m_bShown = false;
    m_vStartOffset = {-Sign(m_vSpeed.x), -Sign(m_vSpeed.y)};
    m_vSpeed = {m_vSpeed.x * scale.x, m_vSpeed.y * scale.y};
    m_vEndOffset = {scale.x * Sign(m_vSpeed.x), scale.y * Sign(m_vSpeed.y)};
    SetOffset(m_vStartOffset);
    m_bCreated = true;
}

void SpriteUVAnimation::OnEnable() {
    if (m_bPlayOnAwake) Play();
}

void SpriteUVAnimation::OnDisable() {
    // A running pass finishes and ends after its pause.
    m_bShown = false;
    SetOffset(m_vStartOffset);
}

void SpriteUVAnimation::SetOffset(engine::Vector2 v) {
    if (engine::Image* img = m_kTarget.Get()) img->SetTextureOffset(v);
}

void SpriteUVAnimation::Play() {
    if (m_bShown || !IsActiveAndEnabled()) return;
    m_cSweep = StartRoutine(Sweep());
}

void SpriteUVAnimation::Stop() {
    if (!m_bShown) return;
    if (m_cSweep.IsRunning()) StopRoutine(m_cSweep);
    m_bShown = false;
    SetOffset(m_vStartOffset);
}

engine::Routine SpriteUVAnimation::Sweep() {
    engine::Vector2 offset = m_vStartOffset;
    m_bShown = true;
    for (;;) {
        if (offset != m_vEndOffset) {
            SetOffset(offset);
            co_await engine::EndOfFrame();
            const float dt = GetEngine().Time().DeltaTime();
            offset = {Toward(offset.x + m_vSpeed.x * dt, m_vEndOffset.x, m_vSpeed.x),
                      Toward(offset.y + m_vSpeed.y * dt, m_vEndOffset.y, m_vSpeed.y)};
        } else {
            SetOffset(m_vEndOffset);
            offset = m_vStartOffset;
            co_await engine::Seconds(m_kRandom.Range(m_vDelayBoundaries.x, m_vDelayBoundaries.y));
            if (!m_bShown) {
                SetOffset(m_vStartOffset);
                co_return;
            }
        }
    }
}

}  // namespace calyx
