#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : m_engine(engine) { m_engine.AddTicker(this, kTickOrder); }

AnimationSystem::~AnimationSystem() { m_engine.RemoveTicker(this); }

AnimationSystem& AnimationSystem::Of(Engine& engine) { return engine.Services().Get<AnimationSystem>(); }

AnimationSystem* AnimationSystem::Find(Engine& engine) { return engine.Services().Find<AnimationSystem>(); }

void AnimationSystem::Add(Animation& animation) {
    for (const Ref<Animation>& a : m_animations)
        if (a.Get() == &animation) return;
    m_animations.emplace_back(&animation);
}

void AnimationSystem::Remove(Animation& animation) {
    for (Ref<Animation>& a : m_animations) {
        if (a.Raw() == &animation) {
            a.Reset();
            m_dirty = true;
        }
    }
    if (!m_ticking) Compact();
}

std::size_t AnimationSystem::Count() const {
    return static_cast<std::size_t>(
        std::count_if(m_animations.begin(), m_animations.end(), [](const Ref<Animation>& a) { return a.Get(); }));
}

void AnimationSystem::Tick(const Time& time) {
    m_ticking = true;
    // Animations enabled during this tick start with the next frame.
    const std::size_t count = m_animations.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animation* a = m_animations[i].Get();
        if (a && a->IsActiveAndEnabled()) a->Advance(time);
    }
    m_ticking = false;
    Compact();
}

void AnimationSystem::Compact() {
    if (!m_dirty) {
        // Destroyed without OnDisable reaching us (never expected) still leaves dead entries.
        if (std::none_of(m_animations.begin(), m_animations.end(), [](const Ref<Animation>& a) { return !a; }))
            return;
    }
    std::erase_if(m_animations, [](const Ref<Animation>& a) { return !a; });
    m_dirty = false;
}

}  // namespace engine
