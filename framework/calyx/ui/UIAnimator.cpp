/*
 * Plays an element's in, out and idle clips through routines on this component. PlayIn and PlayOut
 * start PlayClip, which waits for the clip to end and then does the follow-up it was given: start
 * the idle loop, deactivate the object or nothing. IsTransitioning tells in and out clips from
 * idle ones by name, which lets a waiting element ignore idle motion.
 */
#include "framework/calyx/ui/UIAnimator.h"

#include "engine/core/Engine.h"

namespace calyx {

namespace {
// What PlayClip does once its clip has ended.
enum Then { kNothing = 0, kIdleLoop = 1, kDeactivate = 2 };
}

bool UIAnimator::Start(engine::Routine r) {
    // An inactive component gets no routine, so neither the clip nor its follow-up happens.
    if (!IsActiveAndEnabled()) return false;
    StartRoutine(std::move(r));
    return true;
}

void UIAnimator::PlayIn() {
    if (!m_aAnimationIn.empty() && m_oAnimator.Get()) {
        Start(PlayClip(m_aAnimationIn, m_bAutoIdleLoopAfterIn ? kIdleLoop : kNothing));
    } else if (m_bAutoIdleLoopAfterIn) {
        PlayIdleLoop();
    }
}

void UIAnimator::PlayOut() {
    if (!m_aAnimationOut.empty() && m_oAnimator.Get()) {
        Start(PlayClip(m_aAnimationOut, m_bDeactivateAfterOut ? kDeactivate : kNothing));
    } else if (m_bDeactivateAfterOut) {
        // With no out clip or no animator there is nothing to wait for, so the object goes off
        // within this call.
        GetGameObject()->SetActive(false);
    }
}

bool UIAnimator::IsTransitioning() const {
    const engine::Animation* a = m_oAnimator.Get();
    if (!a || !a->IsPlaying()) return false;
    std::string_view current = a->CurrentClipName();
    // The empty checks keep an unset name from matching an empty current clip name.
    return (!m_aAnimationIn.empty() && current == m_aAnimationIn) ||
           (!m_aAnimationOut.empty() && current == m_aAnimationOut);
}

void UIAnimator::PlayIdle() {
    // A single idle never interrupts an in or out clip.
    if (m_aaAnimationIdle.empty() || IsTransitioning() || !m_oAnimator.Get()) return;
    Start(PlayClip(RandomIdle(), kNothing));
}

void UIAnimator::PlayIdleLoop() {
    if (m_aaAnimationIdle.empty() || !m_oAnimator.Get() || !GetGameObject()->ActiveInHierarchy()) return;
    Start(IdleLoop());
}

// Stops more than the loop: a PlayClip still waiting is dropped too, and with it a pending
// deactivation or idle start.
void UIAnimator::StopIdleLoop() { StopAllRoutines(); }

void UIAnimator::SetPlaySpeed(float fSpeed) {
    engine::Animation* a = m_oAnimator.Get();
    if (!a) return;
    if (!m_aAnimationIn.empty()) a->SetSpeed(m_aAnimationIn, fSpeed);
    for (const std::string& idle : m_aaAnimationIdle) a->SetSpeed(idle, fSpeed);
    if (!m_aAnimationOut.empty()) a->SetSpeed(m_aAnimationOut, fSpeed);
}

void UIAnimator::SetClipSpeed(const std::string& sClip, float fSpeed) {
    if (engine::Animation* a = m_oAnimator.Get()) a->SetSpeed(sClip, fSpeed);
}

bool UIAnimator::IsPlaying() const {
    const engine::Animation* a = m_oAnimator.Get();
    return a && a->IsPlaying();
}

const std::string& UIAnimator::RandomIdle() {
    const int n = static_cast<int>(m_aaAnimationIdle.size());
    // The list must not be empty; PlayIdle and PlayIdleLoop check that before they start a routine
    // that draws from it.
    return m_aaAnimationIdle[static_cast<std::size_t>(m_kRandom.Range(0, n))];
}

// The name is taken by value because the routine lives on after the caller's string may have
// changed.
engine::Routine UIAnimator::PlayClip(std::string sClip, int iThen) {
    engine::Animation* a = m_oAnimator.Get();
    if (!a) co_return;
    if (a->IsPlaying()) a->Stop();
    a->Play(sClip);
    // The clip's first step comes after the routines, so wait on the component itself.
    auto playing = [this] { return IsPlaying(); };
    co_await engine::While(playing);
    if (iThen == kIdleLoop) PlayIdleLoop();
    else if (iThen == kDeactivate) GetGameObject()->SetActive(false);
}

engine::Routine UIAnimator::IdleLoop() {
    auto playing = [this] { return IsPlaying(); };
    // Lets a clip that is already playing finish before the first idle replaces it.
    co_await engine::While(playing);
    for (;;) {
        if (!GetGameObject()->ActiveInHierarchy()) co_return;
        engine::Animation* a = m_oAnimator.Get();
        if (!a) co_return;
        a->Play(RandomIdle());
        co_await engine::While(playing);
        // The fixed and the random pause add up: a delay of 1 with limits 0.5 and 1.5 waits
        // between 1.5 and 2.5 seconds.
        if (m_fIdleLoopDelay != 0) co_await engine::Seconds(m_fIdleLoopDelay);
        if (m_vIdleLoopDelayLimits.x != 0 || m_vIdleLoopDelayLimits.y != 0)
            co_await engine::Seconds(m_kRandom.Range(m_vIdleLoopDelayLimits.x, m_vIdleLoopDelayLimits.y));
    }
}

}  // namespace calyx
