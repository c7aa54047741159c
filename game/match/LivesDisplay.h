#pragma once
// Bodrin's lives on the interface canvas: the counter that drifts lazily around a point near
// his belly (LifeOverBelly) and the short heart pop-ups that show each change of lives with
// its sign (HeartAndLives). Both are copies of registered templates, made by the player base.

#include <cstdint>
#include <string>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"

namespace engine {
class Camera;
class Engine;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace duskmere {

class IGameplayManager;

inline constexpr const char* kHeartAndLivesTemplate = "UI/HeartAndLives";
inline constexpr const char* kLifeOverBellyTemplate = "UI/LifeOverBelly";

class HeartAndLives : public engine::Component {
public:
    engine::Ref<engine::Image> m_imgHeart;
    engine::Ref<engine::Text> m_tLives;
    // The part that rises and fades; the pop-up is free again once it is switched off.
    engine::Ref<engine::RectTransform> m_tTransform;
    // Vertical offset (canvas units) and opacity over real seconds.
    engine::AnimationCurve m_crvTranslationY;
    engine::AnimationCurve m_crvAlpha;
    // Range [x, y] of the random offset added on each axis.
    engine::Vector2 m_vOffset{0, 0};

    // Shows the change over the world point as the camera sees it.
    void Show(const engine::Camera* kCamera, engine::Vector3 vWorld, int iChange);
    // "+2" for a gain, "-3" for a loss, "0" for none.
    static std::string FormatChange(int iChange);

protected:
    void OnCreate() override;
    // Steps the rise and fade (no routine: a battle changes lives often).
    void OnFrame() override;

private:
    void Apply(float fElapsed);
    engine::Color m_cTextOriginal = engine::Color::White();
    engine::Vector2 m_vStart{0, 0};
    float m_fElapsed = -1;  // negative while not showing
    // Its own stream: the pop-up's jitter never shifts the match's draws.
    engine::Random m_kRandom{0x4EA27u};
};

class LifeOverBelly : public engine::Component {
public:
    engine::Ref<engine::Text> m_tLives;
    float m_fSmoothTime = 1.0f;
    engine::Vector2 m_vOffsetRange{0, 0};
    engine::Vector2 m_vOffsetTimerRange{0, 0};

    // Follows the target from now on, starting on it.
    void Show(IGameplayManager* kGameplayManager, engine::Transform* tTarget);
    void UpdateLives(int iLives);
    void Hide();
    // Out of the way of a menu opened over it; back on its anchor after.
    void SetVeiled(bool bVeiled);
    // Where the target shows on the canvas, in anchored units.
    engine::Vector2 TargetPoint() const;
    engine::Vector2 Position() const;
    engine::Vector2 Offset() const { return m_vOffset; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    // The counter's own rect, looked up again only when its components change.
    engine::RectTransform* OwnRect();

    engine::Ref<IGameplayManager> m_kGameplayManager;
    engine::Ref<engine::Transform> m_tTarget;
    engine::Ref<engine::Camera> m_cMain;
    mutable engine::RootCanvasCache m_kCanvas;
    engine::Vector2 m_vVelocity{0, 0};
    engine::Vector2 m_vOffset{0, 0};
    float m_fOffsetTimer = 0;
    int m_iShown = -1;
    bool m_bVeiled = false;
    engine::Random m_kRandom{0xBE11Fu};
    engine::RectTransform* m_kRect = nullptr;
    std::uint64_t m_uRectRevision = 0;
};

// The templates of the counter and the pop-up, once per engine.
void RegisterLivesTemplates(engine::Engine& kEngine);

}  // namespace duskmere
