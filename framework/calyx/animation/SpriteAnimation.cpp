#include "framework/calyx/animation/SpriteAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace calyx {

namespace {

// Elapsed time never goes below zero, so truncating is the floor (without a libm call per frame).
int FrameAt(float fElapsed, float fFrameTime, int iLast) {
    return std::min(static_cast<int>(fElapsed / fFrameTime), iLast);
}

}  // namespace

void SpriteAnimation::OnCreate() {
    if (!m_kTarget) m_kTarget = GetComponent<engine::SpriteRenderer>();
}

bool SpriteAnimation::Begin(SpriteAnimationDataPtr kClip, const char* sOperation) {
    if (!kClip || !kClip->IsValid()) {
        engine::Log::Error("SpriteAnimation - {}(). The clip on {} has no frames or no frame rate", sOperation,
                           GetGameObject()->Name());
        return false;
    }
    if (m_bIsPlaying) {
        StopAllRoutines();
        m_bIsPlaying = false;
    }
    m_kAnimation = std::move(kClip);
    m_bIsPlaying = true;
    m_iFrame = 0;
    return true;
}

void SpriteAnimation::PlayOnce(SpriteAnimationDataPtr kClip, Callback fnCallback) {
    if (!Begin(std::move(kClip), "PlayOnce")) return;
    if (!StartRoutine(OnceRoutine(m_kAnimation, std::move(fnCallback)))) m_bIsPlaying = false;
}

void SpriteAnimation::PlayLoop(SpriteAnimationDataPtr kClip, Callback fnCallback) {
    if (!Begin(std::move(kClip), "PlayLoop")) return;
    // A callback may already have stopped the loop (or started another clip).
    engine::RoutineHandle h = StartRoutine(LoopRoutine(m_kAnimation, std::move(fnCallback)));
    if (!h && m_bIsPlaying && !IsActiveAndEnabled()) m_bIsPlaying = false;
}

void SpriteAnimation::Stop() {
    StopAllRoutines();
    m_bIsPlaying = false;
}

bool SpriteAnimation::TargetActive() const {
    engine::SpriteRenderer* k = m_kTarget.Get();
    return k && k->GetGameObject()->ActiveInHierarchy();
}

void SpriteAnimation::Show(int iIndex) {
    engine::SpriteRenderer* k = m_kTarget.Get();
    if (!k) return;
    // Most frames of a clip show the frame already shown: no shared pointer copied for them.
    const engine::SpritePtr& s = m_kAnimation->Frames()[static_cast<std::size_t>(iIndex)];
    if (k->GetSprite() != s) k->SetSprite(s);
}

engine::Routine SpriteAnimation::OnceRoutine(SpriteAnimationDataPtr kClip, Callback fnCallback) {
    const float fFrameTime = kClip->FrameTime();
    const float fLength = kClip->Length();
    const int iLast = kClip->FrameCount() - 1;
    float fElapsed = 0;
    while (fElapsed < fLength && TargetActive()) {
        if (m_bIsPaused) {
            while (m_bIsPaused) co_await engine::NextFrame();
            continue;
        }
        m_iFrame = FrameAt(fElapsed, fFrameTime, iLast);
        Show(m_iFrame);
        co_await engine::NextFrame();
        fElapsed += GetEngine().Time().DeltaTime();
    }
    m_iFrame = iLast;
    Show(iLast);
    m_bIsPlaying = false;
    if (fnCallback) fnCallback();
}

engine::Routine SpriteAnimation::LoopRoutine(SpriteAnimationDataPtr kClip, Callback fnCallback) {
    const float fFrameTime = kClip->FrameTime();
    const float fLength = kClip->Length();
    const int iLast = kClip->FrameCount() - 1;
    float fElapsed = 0;
    for (;;) {
        if (!TargetActive()) {
            m_bIsPlaying = false;
            co_return;
        }
        if (m_bIsPaused) {
            while (m_bIsPaused) co_await engine::NextFrame();
            continue;
        }
        m_iFrame = FrameAt(fElapsed, fFrameTime, iLast);
        Show(m_iFrame);
        fElapsed += GetEngine().Time().DeltaTime();
        if (fElapsed >= fLength) {
            fElapsed = std::fmod(fElapsed, fLength);
            if (fnCallback) fnCallback();
        }
        co_await engine::NextFrame();
    }
}

}  // namespace calyx
