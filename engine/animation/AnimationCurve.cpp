#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    m_keys.erase(std::unique(m_keys.begin(), m_keys.end(),
                             [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
                 m_keys.end());
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (t1 == t0) return AnimationCurve({Keyframe(t0, value)});
    return AnimationCurve({Keyframe(t0, value, 0, 0), Keyframe(t1, value, 0, 0)});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t1 == t0) return AnimationCurve({Keyframe(t0, v1)});
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t1 == t0) return AnimationCurve({Keyframe(t0, v1)});
    return AnimationCurve({Keyframe(t0, v0, 0, 0), Keyframe(t1, v1, 0, 0)});
}

int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != m_keys.end() && it->time == key.time) return -1;
    // The index first: inserting may move the storage.
    const auto index = it - m_keys.begin();
    m_keys.insert(it, key);
    return static_cast<int>(index);
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= Length()) return -1;
    m_keys.erase(m_keys.begin() + index);
    int at = AddKey(key);
    if (at < 0) {
        // Another key holds that time: the moved key takes its place, as an editor would.
        auto it = std::find_if(m_keys.begin(), m_keys.end(), [&](const Keyframe& k) { return k.time == key.time; });
        *it = key;
        at = static_cast<int>(it - m_keys.begin());
    }
    return at;
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < Length()) m_keys.erase(m_keys.begin() + index);
}

void AnimationCurve::SetLinearTangents() {
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        if (i > 0) {
            const Keyframe& a = m_keys[i - 1];
            m_keys[i].inTangent = (m_keys[i].value - a.value) / (m_keys[i].time - a.time);
        }
        if (i + 1 < m_keys.size()) {
            const Keyframe& b = m_keys[i + 1];
            m_keys[i].outTangent = (b.value - m_keys[i].value) / (b.time - m_keys[i].time);
        }
    }
    if (!m_keys.empty()) {
        m_keys.front().inTangent = m_keys.size() > 1 ? m_keys.front().outTangent : 0;
        m_keys.back().outTangent = m_keys.size() > 1 ? m_keys.back().inTangent : 0;
    }
}

void AnimationCurve::SetSmoothTangents() {
    const std::size_t n = m_keys.size();
    if (n < 2) {
        for (Keyframe& k : m_keys) k.inTangent = k.outTangent = 0;
        return;
    }
    std::vector<float> slopes(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t a = i == 0 ? 0 : i - 1;
        std::size_t b = i + 1 == n ? n - 1 : i + 1;
        slopes[i] = (m_keys[b].value - m_keys[a].value) / (m_keys[b].time - m_keys[a].time);
    }
    for (std::size_t i = 0; i < n; ++i) m_keys[i].inTangent = m_keys[i].outTangent = slopes[i];
}

namespace {

// Maps t into [start, end] for the looping wrap modes.
float Wrap(float t, float start, float end, WrapMode mode) {
    const float span = end - start;
    if (span <= 0) return start;
    float u = std::fmod(t - start, span);
    if (u < 0) u += span;
    if (mode == WrapMode::Loop) return start + u;
    // Ping-pong: even passes go forward, odd ones backward.
    float passes = std::floor((t - start) / span);
    bool backward = std::fmod(std::fabs(passes), 2.0f) == 1.0f;
    return backward ? end - u : start + u;
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0;
    if (m_keys.size() == 1) return m_keys.front().value;
    const float start = m_keys.front().time, end = m_keys.back().time;
    if (time < start) {
        if (m_preWrap == WrapMode::Clamp) return m_keys.front().value;
        time = Wrap(time, start, end, m_preWrap);
    } else if (time > end) {
        if (m_postWrap == WrapMode::Clamp) return m_keys.back().value;
        time = Wrap(time, start, end, m_postWrap);
    }
    return EvaluateInside(time);
}

float AnimationCurve::EvaluateInside(float time) const {
    // First key strictly after time; the segment is [i - 1, i].
    auto it = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    if (it == m_keys.begin()) return m_keys.front().value;
    if (it == m_keys.end()) return m_keys.back().value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
