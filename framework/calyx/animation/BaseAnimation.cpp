#include "framework/calyx/animation/BaseAnimation.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace ortolan {

void BaseAnimation::OnCreate() { m_fTimeBetweenFrames = m_iFPS > 0 ? 1.0f / static_cast<float>(m_iFPS) : 0.0f; }

void BaseAnimation::StartStep() {
    if (m_bPlayAtStart) Play(m_eLoopType);
}

void BaseAnimation::OnFirstFrame() {
    m_bFirstFrameDone = true;
    StartStep();
}

void BaseAnimation::OnEnable() {
    Reset();
    // The first enable is followed by the start step itself.
    if (m_bFirstFrameDone) StartStep();
}

void BaseAnimation::OnDisable() { Reset(); }

void BaseAnimation::OnFrame() {
    if (!m_bPlay || m_bPaused) return;
    m_fTimeSinceLastFrame += GetEngine().Time().DeltaTime();
    if (m_fTimeSinceLastFrame >= m_fTimeBetweenFrames) {
        if (m_bReverse)
            PreviousFrame();
        else
            NextFrame();
        m_fTimeSinceLastFrame = 0;
    }
}

void BaseAnimation::Play(AnimationLoopType eLoopType) {
    Reset();
    m_eLoopType = eLoopType;
    m_bPlay = true;
    OnAnimStart.Raise();
}

void BaseAnimation::Play() { Play(m_eLoopType); }

void BaseAnimation::PlayLoop(std::int32_t iLoops, bool bReverse) {
    if (iLoops <= 0) {
        engine::Log::Error("For infinite loop use Play(AnimationLoopType.Loop) instead. Obj: {}", GetGameObject()->Name());
        return;
    }
    Play(AnimationLoopType::Loop);
    m_iLoopCount = iLoops;
    m_bReverse = bReverse;
}

void BaseAnimation::Stop() {
    Reset();
    OnAnimStop.Raise();
}

void BaseAnimation::Pause() {
    m_bPaused = true;
    OnAnimPause.Raise();
}

void BaseAnimation::Resume() {
    m_bPaused = false;
    OnAnimResume.Raise();
}

void BaseAnimation::Reset() {
    m_bPlay = false;
    m_bReverse = false;
    m_iCurrentFrame = 0;
    m_fTimeSinceLastFrame = 0;
    m_iLoopCount = -1;
}

void BaseAnimation::NextFrame() {
    ++m_iCurrentFrame;
    if (m_iCurrentFrame < m_iFramesCount) {
        ToFrame(m_iCurrentFrame);
        return;
    }
    switch (m_eLoopType) {
        case AnimationLoopType::NoLoop: Stop(); break;
        case AnimationLoopType::Loop:
            // Read unsigned, -1 counts as unlimited.
            if (static_cast<std::uint32_t>(m_iLoopCount) > 1u) {
                m_iCurrentFrame = 0;
                ToFrame(0);
                m_iLoopCount = std::max(-1, m_iLoopCount - 1);
            } else {
                Stop();
            }
            break;
        case AnimationLoopType::PingPong:
            // With fewer than two frames there is nothing to turn back to.
            if (m_iFramesCount < 2) {
                m_iCurrentFrame = 0;
                if (m_iFramesCount == 1) ToFrame(0);
                break;
            }
            m_bReverse = true;
            m_iCurrentFrame = m_iFramesCount - 1;
            PreviousFrame();
            break;
        default: engine::Log::Error("BaseAnimation - m_eLoopType is not defined."); break;
    }
}

void BaseAnimation::PreviousFrame() {
    --m_iCurrentFrame;
    if (m_iCurrentFrame >= 0) {
        ToFrame(m_iCurrentFrame);
        return;
    }
    switch (m_eLoopType) {
        case AnimationLoopType::NoLoop: Stop(); break;
        case AnimationLoopType::Loop:
            if (static_cast<std::uint32_t>(m_iLoopCount) > 1u) {
                m_iCurrentFrame = m_iFramesCount - 1;
                ToFrame(m_iCurrentFrame);
                m_iLoopCount = std::max(-1, m_iLoopCount - 1);
            } else {
                Stop();
            }
            break;
        case AnimationLoopType::PingPong:
            m_bReverse = false;
            m_iCurrentFrame = 0;
            if (m_iFramesCount < 2) {
                if (m_iFramesCount == 1) ToFrame(0);
                break;
            }
            NextFrame();
            break;
        default: engine::Log::Error("BaseAnimation - m_eLoopType is not defined."); break;
    }
}

}  // namespace ortolan
