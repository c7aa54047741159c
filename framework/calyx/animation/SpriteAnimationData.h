#pragma once
// An authored frame sequence: sprites in play order and a rate. Shared by reference and
// never changed at run time.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"

namespace calyx {

struct SpriteAnimationData {
    std::vector<engine::SpritePtr> m_asFrames;
    std::int16_t m_iFPS = 16;

    const std::vector<engine::SpritePtr>& Frames() const { return m_asFrames; }
    std::int16_t FPS() const { return m_iFPS; }
    int FrameCount() const { return static_cast<int>(m_asFrames.size()); }
    // Seconds per frame; 0 for a rate that is not positive.
    float FrameTime() const { return m_iFPS > 0 ? 1.0f / static_cast<float>(m_iFPS) : 0.0f; }
    float Length() const { return FrameTime() * static_cast<float>(m_asFrames.size()); }
    // Usable for playing: at least one frame and a positive rate.
    bool IsValid() const { return !m_asFrames.empty() && m_iFPS > 0; }
};

using SpriteAnimationDataPtr = std::shared_ptr<const SpriteAnimationData>;

}  // namespace calyx
