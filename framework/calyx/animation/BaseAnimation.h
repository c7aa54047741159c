#pragma once
// The studio's older frame animator: a frame counter stepped on scaled time with loop
// modes and start/stop/pause/resume events. Subclasses show a frame in ToFrame.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace ortolan {

enum class AnimationLoopType : std::int32_t { NoLoop = 0, Loop = 1, PingPong = 2 };

class BaseAnimation : public engine::Component {
public:
    engine::Event<> OnAnimStart;
    engine::Event<> OnAnimStop;
    engine::Event<> OnAnimPause;
    engine::Event<> OnAnimResume;

    virtual void Play(AnimationLoopType eLoopType);
    virtual void Play();
    // loops cycles, then stops; loops <= 0 is refused (logged).
    virtual void PlayLoop(std::int32_t iLoops, bool bReverse = false);
    virtual void Stop();
    virtual void Pause();
    virtual void Resume();
    virtual void ToFrame(std::int32_t iFrame) = 0;
    virtual void NextFrame();
    virtual void PreviousFrame();
    virtual void Reset();

    bool IsPlaying() const { return m_bPlay; }
    bool IsPaused() const { return m_bPaused; }
    std::int32_t CurrentFrame() const { return m_iCurrentFrame; }
    std::int32_t FPS() const { return m_iFPS; }
    std::int32_t FramesCount() const { return m_iFramesCount; }

    bool m_bPlayAtStart = false;
    AnimationLoopType m_eLoopType = AnimationLoopType::NoLoop;
    std::int32_t m_iFPS = 30;
    std::int32_t m_iFramesCount = 0;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnEnable() override;
    void OnDisable() override;

    std::int32_t m_iCurrentFrame = 0;
    float m_fTimeSinceLastFrame = 0;
    float m_fTimeBetweenFrames = 0;
    bool m_bPlay = false;
    bool m_bPaused = false;
    bool m_bReverse = false;
    std::int32_t m_iLoopCount = -1;

private:
    void StartStep();
    bool m_bFirstFrameDone = false;
};

}  // namespace ortolan
