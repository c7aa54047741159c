#pragma once
// A named clip: curves bound to float properties of an object or of its descendants
// (a path relative to the animated object, "" for the object itself, "a/b" for a
// grandchild), a length, how it wraps when played, and events (a time and an integer id)
// raised when playback passes them. Clips are shared, immutable once handed to an
// Animation (AnimationClipPtr), and may be built in code or loaded from JSON
// (engine/animation/AnimationJson.h).

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimationProperties.h"

namespace engine {

class GameObject;

// How playback continues past the clip's end.
enum class ClipWrapMode {
    Once,          // stops at the end, the last pose stays
    Loop,          // starts over
    PingPong,      // runs backwards, then forwards again
    ClampForever,  // holds the last pose and keeps playing until stopped
};

struct CurveBinding {
    std::string path;
    AnimationPropertyId property = kNoAnimationProperty;
    AnimationCurve curve;
};

struct AnimationEvent {
    float time = 0;
    int id = 0;
    constexpr bool operator==(const AnimationEvent&) const = default;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // The explicit length when one was set, else the latest key or event time.
    float Length() const;
    void SetLength(float seconds) { m_length = seconds < 0 ? 0 : seconds; }
    void ClearLength() { m_length = -1; }

    ClipWrapMode WrapMode() const { return m_wrap; }
    void SetWrapMode(ClipWrapMode mode) { m_wrap = mode; }
    bool IsLooping() const { return m_wrap == ClipWrapMode::Loop || m_wrap == ClipWrapMode::PingPong; }

    // Adds or replaces the curve of (path, property). An unknown property is refused (logged).
    bool SetCurve(std::string path, AnimationPropertyId property, AnimationCurve curve);
    // Same, by registered property name.
    bool SetCurve(std::string path, std::string_view propertyName, AnimationCurve curve);
    const std::vector<CurveBinding>& Bindings() const { return m_bindings; }
    const AnimationCurve* FindCurve(std::string_view path, AnimationPropertyId property) const;

    // Kept sorted by time; events at equal times keep the order added.
    void AddEvent(float time, int id);
    const std::vector<AnimationEvent>& Events() const { return m_events; }

    // Applies every curve at a clip time to root and its descendants; bindings whose
    // object or component is missing are skipped. Returns how many were applied.
    int SampleAt(GameObject& root, float time) const;

private:
    std::string m_name;
    float m_length = -1;
    ClipWrapMode m_wrap = ClipWrapMode::Once;
    std::vector<CurveBinding> m_bindings;
    std::vector<AnimationEvent> m_events;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
