#pragma once
// Decorations that animate themselves for as long as they are enabled: an authored curve
// played in a loop on scaled time, its value handed to the subclass each frame.
//
// The cycle: OnTick(elapsed / Duration) once per frame, elapsed grows by the scaled delta
// and wraps by subtracting Duration once (the remainder carries over), OnCycleEnd at each
// wrap, and no new cycle while CanCycleContine is false. Paused freezes the cycle in place.

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace engine {
class MeshRenderer;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace calyx {

class ContinousCurveBased : public engine::Component {
public:
    virtual void Pause() { m_bPaused = true; }
    virtual void Resume() { m_bPaused = false; }

    bool Paused() const { return m_bPaused; }
    // Cycle length: the time of the curve's last key, read at creation.
    float Duration() const { return m_fDuration; }
    virtual bool CanCycleContine() const { return m_bCanCycleContine; }
    virtual void SetCanCycleContine(bool bValue) { m_bCanCycleContine = bValue; }

    // ---- authored ----
    engine::AnimationCurve m_crvAnimation;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // t in [0, 1]: the fraction of the cycle; the value to apply is Evaluate(t).
    virtual void OnTick(float fNormalizedTime) { (void)fNormalizedTime; }
    virtual void OnCycleEnd() {}

    float Evaluate(float fNormalizedTime) const { return m_crvAnimation.Evaluate(m_fDuration * fNormalizedTime); }

    engine::RoutineHandle m_cRoutine;

private:
    engine::Routine Cycle();

    float m_fDuration = 0;
    bool m_bPaused = false;
    bool m_bCanCycleContine = true;
};

// Base of the three that may rest a random while between cycles.
class ContinuousCurveWithDelay : public ContinousCurveBased {
public:
    // ---- authored ----
    bool m_bHasDelay = false;
    // Seconds of scaled time, both bounds included.
    engine::Vector2 m_vDelayInterval{0, 0};

protected:
    void OnDisable() override;
    void OnCycleEnd() override;

private:
    engine::Routine Delay();
    engine::RoutineHandle m_cDelay;
};

// Local scale = the recorded scale + (v, v, v).
class ContinuosScale : public ContinuousCurveWithDelay {
public:
    void ResetOriginalScale();
    engine::Vector3 OriginalLocalScale() const { return m_vOriginalLocalScale; }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnTick(float fNormalizedTime) override;

private:
    engine::Vector3 m_vOriginalLocalScale{1, 1, 1};
};

// Local y = the recorded y + v; x and z stay where they are.
class ContinuosFloating : public ContinuousCurveWithDelay {
public:
    void ResetOriginalPosition();

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnTick(float fNormalizedTime) override;

private:
    engine::Ref<engine::Transform> m_kTransform;
    engine::Vector3 m_vOriginalLocalPosition;
};

// Local x = the x recorded when enabled + v; y and z stay where they are.
class ContinuosHorizontalTranslation : public ContinuousCurveWithDelay {
public:
    void ResetOriginalPosition();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTick(float fNormalizedTime) override;

private:
    engine::Vector3 m_vOriginalLocalPosition;
};

// The alpha of a colour property of the material on its own object's mesh renderer.
class ContinuosAlpha : public ContinousCurveBased {
public:
    enum class eColor : int { INVALID = -1, _Color = 0, _TintColor = 1, _AdditiveColor = 2 };

    // ---- authored ----
    eColor m_eColor = eColor::INVALID;

protected:
    void OnCreate() override;
    void OnTick(float fNormalizedTime) override;

private:
    engine::Ref<engine::MeshRenderer> m_matToChange;
    bool m_bUsable = false;
};

// The sprite renderer's alpha = v.
class ContinuosSpriteAlpha : public ContinousCurveBased {
public:
    // ---- authored ----
    engine::Ref<engine::SpriteRenderer> m_kSpriteRenderer;

protected:
    void OnTick(float fNormalizedTime) override;
};

}  // namespace calyx
