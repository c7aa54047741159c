/*
 * Drives the engine player found on the same object, using its enabled flag to mark a skipped
 * video; until OnCreate has bound the player, the calls find none.
 */
#include "framework/calyx/video/GenericVideoPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/video/VideoPlayer.h"
#include "framework/calyx/audio/AudioManager.h"

namespace calyx {

void GenericVideoPlayer::OnCreate() {
    m_kEngineVideoPlayer = engine::Ref<engine::VideoPlayer>(GetComponent<engine::VideoPlayer>());
    m_kSwitchVideoPlayer = engine::Ref<SwitchVideoPlayer>(GetComponent<SwitchVideoPlayer>());
    if (engine::VideoPlayer* p = m_kEngineVideoPlayer.Get()) p->SetEnabled(true);
    if (SwitchVideoPlayer* s = m_kSwitchVideoPlayer.Get()) s->SetEnabled(false);
    // Play, Stop, Skip and the queries all go through this reference.
    m_kPlatformVideoPlayer = m_kEngineVideoPlayer;
}

void GenericVideoPlayer::Play() {
    // Activated before the null check, so the object is switched on even without a player.
    GetGameObject()->SetActive(true);
    engine::VideoPlayer* p = m_kPlatformVideoPlayer.Get();
    if (!p) return;
    // Undoes an earlier Skip.
    p->SetEnabled(true);
    // Read at each start, for track 0 only.
    p->SetDirectAudioMute(0, !AudioManager::IsAudioActive());
    p->Play();
}

void GenericVideoPlayer::Stop() {
    if (engine::VideoPlayer* p = m_kPlatformVideoPlayer.Get()) p->Stop();
}

void GenericVideoPlayer::Skip() {
    if (engine::VideoPlayer* p = m_kPlatformVideoPlayer.Get()) p->SetEnabled(false);
}

bool GenericVideoPlayer::IsPlaying() const {
    engine::VideoPlayer* p = m_kPlatformVideoPlayer.Get();
    if (!p || !p->IsEnabled()) return false;
    return p->IsPlaying() || !p->IsPrepared();
}

double GenericVideoPlayer::Length() const {
    engine::VideoPlayer* p = m_kPlatformVideoPlayer.Get();
    return p ? p->Length() : 0.0;
}

}  // namespace calyx
