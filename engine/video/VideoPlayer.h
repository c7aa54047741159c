#pragma once
// The engine's video player. The desktop build ships no video codec: a clip is an authored
// animated sequence (sprite frames at a frame rate) of a given length, shown on a UI image,
// with an optional sound as its audio track 0. Like a real decoder it needs a moment to
// prepare before the first frame shows; time runs unscaled, as video does.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {

class AudioSource;
class Image;

struct VideoClip {
    std::string name;
    double length = 0;               // seconds
    float fps = 12;                  // frames of the sequence per second
    std::vector<SpritePtr> frames;   // shown in order, looping over the length
    float prepareSeconds = 2.0f / 60.0f;
};

class VideoPlayer : public Component {
public:
    const VideoClip& Clip() const { return m_clip; }
    void SetClip(VideoClip clip) { m_clip = std::move(clip); }
    // Image the frames are shown on; none: the video plays unseen (its timing still counts).
    void SetTargetImage(Image* image);
    // Plays audio track 0 (not owned; normally on the same object).
    void SetAudioTrack(AudioSource* source);

    void Play();
    void Stop();
    // Playing, prepared or not.
    bool IsPlaying() const { return m_playing; }
    bool IsPrepared() const { return m_prepared; }
    double Length() const { return m_clip.length; }
    double Time() const { return m_time; }
    bool IsLooping() const { return m_loop; }
    void SetLooping(bool loop) { m_loop = loop; }

    // Only track 0 exists.
    void SetDirectAudioMute(int track, bool mute);
    bool GetDirectAudioMute(int track) const { return track == 0 && m_mute; }

protected:
    void OnDisable() override;
    void OnFrame() override;

private:
    void ShowFrame();

    VideoClip m_clip;
    Ref<Image> m_target;
    Ref<AudioSource> m_audio;
    bool m_playing = false;
    bool m_prepared = false;
    bool m_loop = false;
    bool m_mute = false;
    float m_prepareLeft = 0;
    double m_time = 0;
};

}  // namespace engine
