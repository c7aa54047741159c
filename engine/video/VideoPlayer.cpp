#include "engine/video/VideoPlayer.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace engine {

void VideoPlayer::SetTargetImage(Image* image) { m_target = Ref<Image>(image); }

void VideoPlayer::SetAudioTrack(AudioSource* source) { m_audio = Ref<AudioSource>(source); }

void VideoPlayer::Play() {
    if (!IsActiveAndEnabled()) return;
    if (m_playing) return;
    m_playing = true;
    m_prepared = false;
    m_prepareLeft = m_clip.prepareSeconds;
    m_time = 0;
}

void VideoPlayer::Stop() {
    m_playing = false;
    m_prepared = false;
    m_time = 0;
    if (AudioSource* a = m_audio.Get()) a->Stop();
}

void VideoPlayer::SetDirectAudioMute(int track, bool mute) {
    if (track != 0) return;
    m_mute = mute;
    if (AudioSource* a = m_audio.Get()) a->SetMute(mute);
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnFrame() {
    if (!m_playing) return;
    const float dt = GetEngine().Time().UnscaledDeltaTime();
    if (!m_prepared) {
        m_prepareLeft -= dt;
        if (m_prepareLeft > 0) return;
        m_prepared = true;
        if (AudioSource* a = m_audio.Get()) {
            a->SetMute(m_mute);
            a->Play();
        }
        ShowFrame();
        return;
    }
    m_time += dt;
    if (m_time >= m_clip.length) {
        if (m_loop && m_clip.length > 0) {
            m_time = std::fmod(m_time, m_clip.length);
        } else {
            // Ended: stays prepared, as a decoder keeps its last frame.
            m_time = m_clip.length;
            m_playing = false;
            return;
        }
    }
    ShowFrame();
}

void VideoPlayer::ShowFrame() {
    Image* image = m_target.Get();
    if (!image || m_clip.frames.empty()) return;
    auto index = static_cast<std::size_t>(m_time * static_cast<double>(m_clip.fps)) % m_clip.frames.size();
    image->SetSprite(m_clip.frames[index]);
}

}  // namespace engine
