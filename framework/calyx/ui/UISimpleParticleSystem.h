#pragma once
// A small particle emitter for the interface layer: copies of one sprite thrown out of a
// point in a cone, flying, falling, growing or shrinking, turning and changing colour over
// their life, recycled through an elastic pool. Plays on enable when asked to.
//
// All particles step in one routine over a fixed table, so a running emitter allocates
// nothing per frame once its pool has grown to what it needs.

#include <memory>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Gradient.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "framework/calyx/pools/ElasticPool.h"

namespace calyx {

class UISimpleParticleSystem : public engine::Component {
public:
    void Play();
    void Stop();
    bool IsPlaying() const { return m_bIsPlaying; }
    engine::Color StartColor() const { return m_cStartColor; }
    void SetStartColor(engine::Color c) { m_cStartColor = c; }
    // Particles in flight now, and images the pool holds.
    int LiveCount() const;
    int PoolSize() const;

    engine::Ref<engine::Transform> m_kRoot;
    bool m_bIgnorePosition = false;
    engine::SpritePtr m_sprParticle;
    float m_fDuration = 5;
    bool m_bLooping = true;
    float m_fLifetime = 5;
    float m_fSpeed = 5;
    float m_fSize = 1;
    float m_fRotation = 0;
    bool m_bPlayOnAwake = true;
    float m_fGravity = -9.81f;
    float m_fEmissionsPerSecond = 10;
    engine::Vector2 m_vEmissionDirection{0, 1};
    float m_fEmissionAngle = 90;
    engine::Color m_cStartColor = engine::Color::White();
    engine::Gradient m_kColorOverLifetime;
    engine::AnimationCurve m_cSizeOverLifetime = engine::AnimationCurve::Constant(0, 1, 1);
    engine::AnimationCurve m_cSpeedOverLifetime = engine::AnimationCurve::Constant(0, 1, 1);
    bool m_bUseUnscaledTime = false;
    bool m_bRaycastTarget = false;

    static constexpr const char* kParticleTemplate = "UI/UISimpleParticle";

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Particle {
        engine::Ref<engine::Image> image;
        engine::Vector3 direction;
        float age = 0;
    };

    engine::Routine PlayRoutine();
    void Emit();
    void Step(Particle& p, float dt);
    void ClearParticles();

    bool m_bIsPlaying = false;
    float m_fPlaytime = 0;
    std::unique_ptr<ElasticPool<engine::Image>> m_kParticlePool;
    engine::Ref<engine::GameObject> m_oMold;  // kept: the pool copies it when it grows
    std::vector<Particle> m_akLive;
    engine::Random m_kRandom{0x5EEDu};
};

}  // namespace calyx
