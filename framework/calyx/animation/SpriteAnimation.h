#pragma once
// Plays a sprite clip on a sprite renderer, once or looping, on scaled time. At most one
// frame index is shown per engine frame; a slow frame skips indices rather than slowing
// the clip. Pause is a flag of its own: a play call on a paused player waits for Resume.

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/calyx/animation/SpriteAnimationData.h"

namespace calyx {

class SpriteAnimation : public engine::Component {
public:
    using Callback = std::function<void()>;

    // Once; the callback runs when it ends. Refused (logged) for a clip without frames or rate.
    void PlayOnce(SpriteAnimationDataPtr kClip, Callback fnCallback = {});
    // Until stopped; the callback runs at the end of every cycle.
    void PlayLoop(SpriteAnimationDataPtr kClip, Callback fnCallback = {});
    // No callback; the current sprite stays.
    void Stop();
    void Pause() { m_bIsPaused = true; }
    void Resume() { m_bIsPaused = false; }

    const SpriteAnimationDataPtr& Animation() const { return m_kAnimation; }
    bool IsPlaying() const { return m_bIsPlaying; }
    bool IsPaused() const { return m_bIsPaused; }
    std::int32_t Frame() const { return m_iFrame; }
    engine::SpriteRenderer* Target() const { return m_kTarget.Get(); }
    void SetTarget(engine::SpriteRenderer* kTarget) { m_kTarget = kTarget; }

    engine::Ref<engine::SpriteRenderer> m_kTarget;

protected:
    void OnCreate() override;

private:
    bool Begin(SpriteAnimationDataPtr kClip, const char* sOperation);
    bool TargetActive() const;
    void Show(int iIndex);
    engine::Routine OnceRoutine(SpriteAnimationDataPtr kClip, Callback fnCallback);
    engine::Routine LoopRoutine(SpriteAnimationDataPtr kClip, Callback fnCallback);

    SpriteAnimationDataPtr m_kAnimation;
    bool m_bIsPlaying = false;
    bool m_bIsPaused = false;
    std::int32_t m_iFrame = 0;
};

}  // namespace calyx
