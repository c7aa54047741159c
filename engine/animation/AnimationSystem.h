#pragma once
// The clip animations of one engine, advanced in the ticker step after the tweens
// (kTickOrder > Tweens::kTickOrder). An engine service: Animation components register
// while enabled; Of() finds or makes it.

#include <cstddef>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/Object.h"

namespace engine {

class Engine;
class Animation;

class AnimationSystem : public ITicker {
public:
    static constexpr int kTickOrder = 10;

    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    static AnimationSystem& Of(Engine& engine);
    // Null when nothing has asked for it (safe at shutdown).
    static AnimationSystem* Find(Engine& engine);

    void Add(Animation& animation);
    void Remove(Animation& animation);
    // Registered animations.
    std::size_t Count() const;

    void Tick(const Time& time) override;

private:
    void Compact();

    Engine& m_engine;
    std::vector<Ref<Animation>> m_animations;  // in the order enabled
    bool m_ticking = false;
    bool m_dirty = false;
};

}  // namespace engine
