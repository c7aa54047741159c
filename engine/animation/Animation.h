#pragma once
// Plays named clips on its object: one clip at a time, by name, with a speed and a wrap
// mode per clip, on scaled time or (SetIgnoreTimeScale) on real time. Advanced by the
// engine's AnimationSystem in the ticker step, after the routines and the tweens.
//
// Play(name) starts the clip from its beginning (also when it is already playing); the
// first step after it covers time 0, so an event at 0 fires then. Each frame the time
// advances by delta x speed, the curves are applied, then the events passed are raised
// through OnAnimationEvent — each event once per pass (per loop, per ping-pong leg). A
// clip that plays Once stops at its end with its last pose applied; speed 0 holds the
// pose while the clip counts as playing. Disabling the component stops it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Time;
class AnimationSystem;

class Animation : public Component {
public:
    // Adds a clip under its own name or under the name given (a later clip with the same
    // name replaces the earlier one). The first clip added becomes the default clip.
    void AddClip(AnimationClipPtr clip);
    void AddClip(AnimationClipPtr clip, std::string name);
    // Stops it first if it is playing.
    bool RemoveClip(std::string_view name);
    AnimationClipPtr GetClip(std::string_view name) const;
    bool HasClip(std::string_view name) const { return Index(name) >= 0; }
    int ClipCount() const { return static_cast<int>(m_clips.size()); }
    std::vector<std::string> ClipNames() const;

    // Played by Play() and, with play-automatically, whenever the component is enabled.
    const std::string& DefaultClip() const { return m_defaultClip; }
    void SetDefaultClip(std::string name) { m_defaultClip = std::move(name); }
    bool PlayAutomatically() const { return m_playAutomatically; }
    void SetPlayAutomatically(bool play) { m_playAutomatically = play; }

    // False (and a warning) for an unknown clip or while the component is not enabled and active.
    bool Play();
    bool Play(std::string_view name);
    // Stops and rewinds; the pose last applied stays.
    void Stop();
    // Stops only if that clip is the one playing.
    void Stop(std::string_view name);
    bool IsPlaying() const { return m_playing; }
    bool IsPlaying(std::string_view name) const;
    // The clip playing or last played; null before the first Play.
    const AnimationClip* CurrentClip() const;
    // Name under which the current clip was added; empty before the first Play.
    std::string_view CurrentClipName() const;

    // Per clip; 1 by default. 0 holds the pose (the clip still counts as playing);
    // a negative speed is refused (logged) and taken as 0.
    float Speed(std::string_view name) const;
    void SetSpeed(std::string_view name, float speed);
    // Per clip; starts as the clip's own mode.
    ClipWrapMode WrapMode(std::string_view name) const;
    void SetWrapMode(std::string_view name, ClipWrapMode mode);

    // Real-time playback: the time scale does not apply.
    bool IgnoresTimeScale() const { return m_ignoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { m_ignoreTimeScale = ignore; }

    // Time played in the current clip (for loops: the total, not the time within the pass).
    float PlayTime() const { return static_cast<float>(m_playTime); }
    // Time within the clip that the pose shows.
    float ClipTime() const;
    // Applies the current clip at its current time, now.
    void Sample();

    // Raised with the id of each event the playback passes.
    Event<int> OnAnimationEvent;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimationSystem;

    struct ClipState {
        std::string name;
        AnimationClipPtr clip;
        float speed = 1;
        ClipWrapMode wrap = ClipWrapMode::Once;
    };
    struct BoundCurve {
        const CurveBinding* binding;
        Ref<GameObject> target;
        bool warned = false;
    };

    int Index(std::string_view name) const;
    void Bind();
    void Apply(float clipTime);
    // Advances the playing clip by one frame of the engine's time.
    void Advance(const Time& time);
    // Raises the events of one pass between clip times a and b (a <= b); false when a
    // handler changed what plays (or destroyed this), so the caller must stop.
    bool FireEvents(const AnimationClip& clip, double a, double b, bool includeStart, bool backward);
    ClipState* Current();
    const ClipState* Current() const;

    std::vector<ClipState> m_clips;
    std::string m_defaultClip;
    bool m_playAutomatically = false;
    bool m_ignoreTimeScale = false;

    int m_current = -1;
    AnimationClipPtr m_currentClip;  // held while playing, so removing it mid-event is safe
    bool m_playing = false;
    bool m_fresh = false;  // the next step is the first of this play: time 0 is included
    double m_playTime = 0;
    unsigned m_playSerial = 0;  // changes with every Play / Stop
    std::vector<BoundCurve> m_bound;
    bool m_registered = false;
};

}  // namespace engine
