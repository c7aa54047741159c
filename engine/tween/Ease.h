#pragma once
// Easing curves of the tween system: progress t in [0, 1] mapped to eased progress,
// 0 at t = 0 and exactly 1 at t = 1. Same order as the framework's easing kinds.

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    COUNT
};

// t is clamped to [0, 1]; unknown kinds ease linearly.
float EaseValue(Ease ease, float t);

}  // namespace engine
