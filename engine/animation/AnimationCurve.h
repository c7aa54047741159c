#pragma once
// A keyframed float curve: keys with time, value and in/out tangents, evaluated by cubic
// Hermite interpolation between neighbouring keys. Outside the keys the wrap modes decide
// (clamp, loop, ping-pong). An infinite tangent on either side of a segment holds the
// left key's value (a step). The curve's duration is the time of its last key.

#include <initializer_list>
#include <limits>
#include <vector>

namespace engine {

enum class WrapMode { Clamp, Loop, PingPong };

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key (value per second)
    float outTangent = 0;  // slope leaving the key

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    constexpr Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

// Tangent that makes a segment hold its left value.
inline constexpr float kStepTangent = std::numeric_limits<float>::infinity();

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; of keys with equal times the first one stays.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    // The same value from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Starts and ends with zero slope.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;

    // Inserts in time order; refused (-1) when a key already sits at that time.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces key i and keeps the order; returns its new index (-1 if out of range).
    int MoveKey(int index, Keyframe key);
    void RemoveKey(int index);
    const std::vector<Keyframe>& Keys() const { return m_keys; }
    int Length() const { return static_cast<int>(m_keys.size()); }
    bool Empty() const { return m_keys.empty(); }

    // Time of the first / last key; 0 for an empty curve.
    float StartTime() const { return m_keys.empty() ? 0.0f : m_keys.front().time; }
    float EndTime() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }
    float Duration() const { return EndTime(); }

    // Before the first key / after the last one.
    WrapMode PreWrapMode() const { return m_preWrap; }
    WrapMode PostWrapMode() const { return m_postWrap; }
    void SetPreWrapMode(WrapMode mode) { m_preWrap = mode; }
    void SetPostWrapMode(WrapMode mode) { m_postWrap = mode; }
    void SetWrapMode(WrapMode mode) { m_preWrap = m_postWrap = mode; }

    // Tangent helpers for keys authored without slopes.
    // Each segment becomes a straight line.
    void SetLinearTangents();
    // Slopes through the neighbours (Catmull-Rom); the end keys get the slope of their segment.
    void SetSmoothTangents();

    bool operator==(const AnimationCurve&) const = default;

private:
    float EvaluateInside(float time) const;

    std::vector<Keyframe> m_keys;
    WrapMode m_preWrap = WrapMode::Clamp;
    WrapMode m_postWrap = WrapMode::Clamp;
};

}  // namespace engine
