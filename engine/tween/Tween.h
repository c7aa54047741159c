#pragma once
// Handle to one running tween. Cheap to copy; safe to keep after the tween has ended or
// the tween system is gone (it then reads as not active and ignores every call).

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"

namespace engine {

class Tweens;

class Tween {
public:
    Tween() = default;

    // Running or paused (not finished, killed or stopped with its target).
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    bool IsPaused() const;

    // Stops it where it is; the completion callback is not run.
    void Kill();
    void Pause();
    void Resume();

    // Real (unscaled) time instead of scaled time. Default: scaled.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // Run once when the tween reaches its end (never after Kill).
    Tween& OnComplete(std::function<void()> callback);
    // The object whose Pause/Resume/Kill reach this tween; a destroyed target stops it
    // silently. A Transform stands for its GameObject.
    Tween& SetTarget(Object* target);

private:
    friend class Tweens;
    Tween(Tweens* owner, std::uint32_t slot, std::uint32_t generation);

    Ref<Tweens> m_owner;
    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0;
};

}  // namespace engine
