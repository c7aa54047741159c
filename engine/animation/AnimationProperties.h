#pragma once
// What a clip's curves can drive: a table of named float properties of a game object, each
// with a setter (and a getter for sampling the current value). The engine's own ones are
// listed below with fixed ids; other components add theirs with Register at start-up,
// before a clip naming them is loaded. The table is process-wide because property ids are
// part of clip data, which engines share; it is filled and read on the main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

using AnimationPropertyId = int;
inline constexpr AnimationPropertyId kNoAnimationProperty = -1;

// The engine's properties; ids are stable (their order never changes).
namespace AnimProperty {
inline constexpr AnimationPropertyId LocalPositionX = 0;  // "Transform.localPosition.x"
inline constexpr AnimationPropertyId LocalPositionY = 1;
inline constexpr AnimationPropertyId LocalPositionZ = 2;
inline constexpr AnimationPropertyId LocalEulerZ = 3;  // "Transform.localEulerAngles.z"
inline constexpr AnimationPropertyId LocalScaleX = 4;  // "Transform.localScale.x"
inline constexpr AnimationPropertyId LocalScaleY = 5;
inline constexpr AnimationPropertyId LocalScaleZ = 6;
inline constexpr AnimationPropertyId SpriteColorR = 7;  // "SpriteRenderer.color.r"
inline constexpr AnimationPropertyId SpriteColorG = 8;
inline constexpr AnimationPropertyId SpriteColorB = 9;
inline constexpr AnimationPropertyId SpriteColorA = 10;
inline constexpr AnimationPropertyId AnchoredPositionX = 11;  // "RectTransform.anchoredPosition.x"
inline constexpr AnimationPropertyId AnchoredPositionY = 12;
inline constexpr AnimationPropertyId SizeDeltaX = 13;  // "RectTransform.sizeDelta.x"
inline constexpr AnimationPropertyId SizeDeltaY = 14;
inline constexpr AnimationPropertyId ImageColorR = 15;  // "Image.color.r"
inline constexpr AnimationPropertyId ImageColorG = 16;
inline constexpr AnimationPropertyId ImageColorB = 17;
inline constexpr AnimationPropertyId ImageColorA = 18;
inline constexpr AnimationPropertyId ImageFillAmount = 19;  // "Image.fillAmount"
inline constexpr AnimationPropertyId CanvasGroupAlpha = 20;  // "CanvasGroup.alpha"
inline constexpr int kEngineCount = 21;
}  // namespace AnimProperty

class AnimationProperties {
public:
    // false when the object lacks what the property lives on.
    using Setter = std::function<bool(GameObject&, float)>;
    using Getter = std::function<std::optional<float>(const GameObject&)>;

    // Adds a property and returns its id. A name already taken keeps its first binding and
    // returns its id (registering twice is harmless); an empty name or setter is refused (-1).
    static AnimationPropertyId Register(std::string_view name, Setter setter, Getter getter = {});
    // Id of a property by name, or kNoAnimationProperty.
    static AnimationPropertyId Find(std::string_view name);
    // Name of a property; empty for an unknown id.
    static std::string_view Name(AnimationPropertyId id);
    static bool IsValid(AnimationPropertyId id);
    static int Count();

    // Applies a value; false for an unknown id or when the object lacks the property.
    static bool Set(AnimationPropertyId id, GameObject& object, float value);
    // The current value; none for an unknown id, a property without getter or a missing target.
    static std::optional<float> Get(AnimationPropertyId id, const GameObject& object);
};

}  // namespace engine
