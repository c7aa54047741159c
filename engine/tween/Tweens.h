#pragma once
// The tweens of one engine, advanced in the frame's ticker step (after the routines,
// before OnLateFrame). An engine service, so each engine has its own and nothing is
// global; Of() finds or makes it. Handles hold a Ref to it and read dead once it is gone.
//
// Records are pooled: finished tweens are recycled, so steady use allocates only what a
// callback's captures need.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class Engine;

class Tweens : public Object, public ITicker {
public:
    static constexpr int kTickOrder = 0;

    explicit Tweens(Engine& engine);
    ~Tweens() override;

    // The engine's tween system, made on first use.
    static Tweens& Of(Engine& engine);
    // The engine's tween system if it exists (safe at shutdown).
    static Tweens* Find(Engine& engine);

    // setter(value) runs at each step with the eased value; the last step gives exactly `to`.
    Tween FloatTween(float from, float to, float duration, Ease ease, std::function<void(float)> setter,
                     Object* target = nullptr);
    // Turns the transform by eulerDelta degrees (about its own axes for Self, the world's
    // for World) over the duration. It composes with other changes made meanwhile, and the
    // total turn is exactly the delta. Its target is the transform's object.
    Tween RotateBy(Transform& transform, Vector3 eulerDelta, float duration, Ease ease = Ease::Linear,
                   Space space = Space::Self);

    // Act on every tween of the target; return how many were affected.
    int Pause(const Object* target);
    int Resume(const Object* target);
    int Kill(const Object* target);  // no completion callbacks
    void KillAll();

    // Tweens running or paused.
    std::size_t ActiveCount() const;
    // Records ever made (pool size).
    std::size_t PoolSize() const { return m_records.size(); }

    void Tick(const Time& time) override;

private:
    friend class Tween;

    enum class Kind : std::uint8_t { Float, Rotate };
    enum class State : std::uint8_t { Free, Running, Paused, Done };

    struct Record {
        std::uint32_t generation = 1;
        State state = State::Free;
        Kind kind = Kind::Float;
        Ease ease = Ease::Linear;
        Space space = Space::Self;
        bool ignoreTimeScale = false;
        bool hasTarget = false;
        float from = 0, to = 0, duration = 0;
        double elapsed = 0;
        float lastEased = 0;
        Vector3 delta;
        const Object* targetKey = nullptr;
        Ref<Object> target;
        Ref<Transform> transform;
        std::function<void(float)> onUpdate;
        std::function<void()> onComplete;
    };

    static const Object* KeyOf(const Object* target);
    std::uint32_t Acquire();
    Record* Live(std::uint32_t slot, std::uint32_t generation);
    void SetTarget(Record& r, Object* target);
    // Recycles finished records; only outside the tick loop, so no callback is running.
    void ReleaseDone();
    void Advance(Record& r, const Time& time);

    std::deque<Record> m_records;  // stable addresses: callbacks may add tweens mid-tick
    std::vector<std::uint32_t> m_free;
    std::vector<std::uint32_t> m_active;  // in creation order
    bool m_ticking = false;
    Engine& m_engine;
};

}  // namespace engine
