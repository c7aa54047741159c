#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

float AnimationClip::Length() const {
    if (m_length >= 0) return m_length;
    float end = 0;
    for (const CurveBinding& b : m_bindings) end = std::max(end, b.curve.EndTime());
    for (const AnimationEvent& e : m_events) end = std::max(end, e.time);
    return end;
}

bool AnimationClip::SetCurve(std::string path, AnimationPropertyId property, AnimationCurve curve) {
    if (!AnimationProperties::IsValid(property)) {
        Log::Error("AnimationClip - SetCurve(). Unknown property id {} in clip \"{}\"", property, m_name);
        return false;
    }
    for (CurveBinding& b : m_bindings) {
        if (b.path == path && b.property == property) {
            b.curve = std::move(curve);
            return true;
        }
    }
    m_bindings.push_back({std::move(path), property, std::move(curve)});
    return true;
}

bool AnimationClip::SetCurve(std::string path, std::string_view propertyName, AnimationCurve curve) {
    AnimationPropertyId id = AnimationProperties::Find(propertyName);
    if (id == kNoAnimationProperty) {
        Log::Error("AnimationClip - SetCurve(). Unknown property \"{}\" in clip \"{}\"", propertyName, m_name);
        return false;
    }
    return SetCurve(std::move(path), id, std::move(curve));
}

const AnimationCurve* AnimationClip::FindCurve(std::string_view path, AnimationPropertyId property) const {
    for (const CurveBinding& b : m_bindings)
        if (b.path == path && b.property == property) return &b.curve;
    return nullptr;
}

void AnimationClip::AddEvent(float time, int id) {
    AnimationEvent e{time < 0 ? 0 : time, id};
    auto it = std::upper_bound(m_events.begin(), m_events.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    m_events.insert(it, e);
}

int AnimationClip::SampleAt(GameObject& root, float time) const {
    int applied = 0;
    for (const CurveBinding& b : m_bindings) {
        GameObject* target = &root;
        if (!b.path.empty()) {
            Transform* t = root.GetTransform()->Find(b.path);
            if (!t) continue;
            target = t->GetGameObject();
        }
        if (AnimationProperties::Set(b.property, *target, b.curve.Evaluate(time))) ++applied;
    }
    return applied;
}

}  // namespace engine
