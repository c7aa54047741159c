#include "framework/calyx/animation/UIImageAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace ortolan {

void UIImageAnimation::OnCreate() {
    // Replaces the base's creation step.
    m_fTimeBetweenFrames = m_iFPS > 0 ? 1.0f / static_cast<float>(m_iFPS) : 0.0f;
    if (m_aSprites.empty()) return;
    m_iFramesCount = static_cast<std::int32_t>(m_aSprites.size());
    if (!m_kImage.Get()) m_kImage = GetComponent<engine::Image>();
    engine::Image* img = m_kImage.Get();
    if (!img) return;
    const engine::RectTransform* rt = img->GetRectTransform();
    m_vOriginalSize = rt ? rt->GetRect().Size() : engine::Vector2{};
    // The frame the image shows sets the pixel scale, else the first one.
    engine::Vector2 reference = m_aSprites.front() ? m_aSprites.front()->SizePixels() : engine::Vector2{1, 1};
    const engine::SpritePtr& shown = img->GetSprite();
    for (const engine::SpritePtr& s : m_aSprites)
        if (s && shown && s->Path() == shown->Path()) reference = s->SizePixels();
    const engine::Vector2 ratio{reference.x != 0 ? m_vOriginalSize.x / reference.x : 1.0f,
                                reference.y != 0 ? m_vOriginalSize.y / reference.y : 1.0f};
    m_avSizeDeltas.clear();
    for (const engine::SpritePtr& s : m_aSprites) {
        const engine::Vector2 size = s ? s->SizePixels() : engine::Vector2{};
        m_avSizeDeltas.push_back({size.x * ratio.x, size.y * ratio.y});
    }
}

void UIImageAnimation::ToFrame(std::int32_t iFrame) {
    engine::Image* img = m_kImage.Get();
    if (!img || m_aSprites.empty() || iFrame < 0 || iFrame >= m_iFramesCount ||
        iFrame >= static_cast<std::int32_t>(m_avSizeDeltas.size()))
        return;
    const auto i = static_cast<std::size_t>(iFrame);
    img->SetSprite(m_aSprites[i]);
    if (engine::RectTransform* rt = img->GetRectTransform()) rt->SetSizeDelta(m_avSizeDeltas[i]);
}

void AnimationRandomizer::OnCreate() {
    bool any = false;
    for (const auto& a : m_aAnims) any = any || a.Get();
    if (m_aAnims.empty() || !any) {
        engine::Log::Warning("AnimationRandomizer hasn't animations in Obj: {}", GetGameObject()->Name());
        // Nothing to draw from: it would keep drawing for ever.
        m_bUsable = false;
    }
    if (!(m_iMinLoop > 0 && m_iMaxLoop > 1 && m_iMaxLoop >= m_iMinLoop))
        engine::Log::Warning("AnimationRandomizer MinLoop and MaxLoop values are wrong. Obj: {}", GetGameObject()->Name());
}

void AnimationRandomizer::OnFirstFrame() {
    if (m_bAutoPlay && !m_bPlaying) PlayRandomAnim();
}

void AnimationRandomizer::OnEnable() {
    if (m_bAutoPlay && !m_bPlaying) PlayRandomAnim();
}

void AnimationRandomizer::OnDisable() {
    if (m_bPlaying) Unsubscribe();
    m_bPlaying = false;
}

void AnimationRandomizer::PlayRandomAnim() {
    if (!m_bUsable || m_aAnims.empty()) return;
    m_iCurrentAnim = m_kRandom.Range(0, static_cast<int>(m_aAnims.size()));
    PlayAnim();
}

void AnimationRandomizer::PlayAnim() {
    // Skips empty entries; a list with at least one entry ends the search.
    for (int guard = 0; guard < 64; ++guard) {
        BaseAnimation* a = m_aAnims[static_cast<std::size_t>(m_iCurrentAnim)].Get();
        if (a) {
            Unsubscribe();
            m_kSubscribed = a;
            m_iToken = a->OnAnimStop.Subscribe([this] { AnimFinished(); });
            m_bPlaying = true;
            a->PlayLoop(m_kRandom.Range(m_iMinLoop, m_iMaxLoop), false);
            return;
        }
        m_iCurrentAnim = m_kRandom.Range(0, static_cast<int>(m_aAnims.size()));
    }
}

void AnimationRandomizer::Unsubscribe() {
    if (BaseAnimation* a = m_kSubscribed.Get(); a && m_iToken) a->OnAnimStop.Unsubscribe(m_iToken);
    m_kSubscribed = nullptr;
    m_iToken = 0;
}

void AnimationRandomizer::AnimFinished() {
    m_bPlaying = false;
    Unsubscribe();
    if (m_bAutoPlay) PlayRandomAnim();
}

}  // namespace ortolan
