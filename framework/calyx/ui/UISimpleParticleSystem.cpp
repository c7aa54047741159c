/*
 * Emits, moves and recycles sprite images for the interface layer. OnCreate builds a mold image
 * and a pool around it; Play starts one routine that emits at a fixed rate, waits for the end of
 * the frame, then ages and steps the live table. Expired images are deactivated for reuse, and the
 * routine ends by itself when the duration is over and looping is off. Without a pool, emission
 * does nothing, so OnCreate must have succeeded first.
 */
#include "framework/calyx/ui/UISimpleParticleSystem.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace calyx {

void UISimpleParticleSystem::OnCreate() {
    if (m_kParticlePool) return;
    engine::Engine& e = GetEngine();
    engine::TemplateRegistry& templates = e.Templates();
    if (!templates.Has(kParticleTemplate))
        templates.Register(kParticleTemplate, [](engine::GameObject& go) {
            go.SetName("Particle");
            go.AddComponent<engine::RectTransform>();
            go.AddComponent<engine::Image>();
        });
    engine::Transform* root = m_kRoot.Get() ? m_kRoot.Get() : GetTransform();
    engine::GameObject* mold = e.Instantiate(kParticleTemplate, root, false);
    if (!mold) return;
    mold->SetActive(false);
    m_oMold = mold;
    const engine::SpritePtr sprite = m_sprParticle;
    const bool raycast = m_bRaycastTarget;
    // Every copy is rebuilt from the template, so each gets the emitter's look here.
    auto look = [sprite, raycast](engine::Image* img) {
        img->SetSprite(sprite);
        img->SetRaycastTarget(raycast);
        img->SetPreserveAspect(true);
        img->SetNativeSize();
        img->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
        img->GetTransform()->SetLocalPosition({0, 0, 0});
    };
    look(mold->GetComponent<engine::Image>());
    // Enough for every particle alive at once plus a tenth and one spare: the defaults give 5 * 10
    // * 1.1 + 1 = 56.
    const int size = static_cast<int>(m_fLifetime * m_fEmissionsPerSecond * 1.1f + 1);
    m_kParticlePool =
        std::make_unique<ElasticPool<engine::Image>>(mold->GetComponent<engine::Image>(), size, 1u, root, m_bIgnorePosition, look);
    m_akLive.reserve(static_cast<std::size_t>(size));
}

void UISimpleParticleSystem::OnEnable() {
    if (m_bPlayOnAwake) Play();
}

void UISimpleParticleSystem::OnDisable() { Stop(); }

void UISimpleParticleSystem::OnDestroy() {
    m_akLive.clear();
    m_kParticlePool.reset();
}

int UISimpleParticleSystem::LiveCount() const { return static_cast<int>(m_akLive.size()); }
int UISimpleParticleSystem::PoolSize() const { return m_kParticlePool ? static_cast<int>(m_kParticlePool->Pool().size()) : 0; }

void UISimpleParticleSystem::Play() {
    if (!IsActiveAndEnabled()) return;
    // A second Play replaces the running routine, so emission never doubles. Particles already in
    // flight stay in the table and are stepped by the new one.
    StopAllRoutines();
    m_bIsPlaying = true;
    StartRoutine(PlayRoutine());
}

void UISimpleParticleSystem::Stop() {
    ClearParticles();
    StopAllRoutines();
    m_bIsPlaying = false;
}

void UISimpleParticleSystem::ClearParticles() {
    if (m_kParticlePool) m_kParticlePool->ResetPool();
    m_akLive.clear();
}

void UISimpleParticleSystem::Emit() {
    if (!m_kParticlePool) return;
    engine::Image* img = m_kParticlePool->GetFreeElement();
    if (!img) return;
    img->GetGameObject()->SetActive(true);
    img->GetTransform()->SetLocalPosition({0, 0, 0});
    // The cone is centred on the emission direction: an angle of 90 turns it by -45 to 45 degrees.
    const float angle = m_kRandom.Range(-m_fEmissionAngle / 2, m_fEmissionAngle / 2);
    const engine::Vector3 dir = engine::Quaternion::Euler(0, 0, angle) *
                                engine::Vector3{m_vEmissionDirection.x, m_vEmissionDirection.y, 0};
    m_akLive.push_back({engine::Ref<engine::Image>(img), dir.Normalized(), 0});
}

void UISimpleParticleSystem::Step(Particle& p, float dt) {
    engine::Image* img = p.image.Get();
    if (!img) return;
    // Age as a fraction of the lifetime, the input of all the over-life curves.
    const float u = m_fLifetime > 0 ? p.age / m_fLifetime : 1.0f;
    engine::Transform* t = img->GetTransform();
    // A displacement per frame, not per second, as the look was tuned.
    t->SetPosition(t->Position() + p.direction * (m_cSpeedOverLifetime.Evaluate(u) * m_fSpeed) +
                   engine::Vector3{0, m_fGravity * p.age, 0});
    const float s = m_cSizeOverLifetime.Evaluate(u) * m_fSize;
    t->SetLocalScale({s, s, s});
    t->SetLocalRotation(engine::Quaternion::Euler(0, 0, m_fRotation * p.age));
    img->SetColor(m_cStartColor * m_kColorOverLifetime.Evaluate(u));
    // Aged after the step, so a particle's first step is evaluated at age 0.
    p.age += dt;
}

engine::Routine UISimpleParticleSystem::PlayRoutine() {
    m_fPlaytime = 0;
    float timer = 0;
    // A rate of zero or less gives interval 0, which switches emission off and keeps the loop
    // below from spinning forever.
    const float interval = m_fEmissionsPerSecond > 0 ? 1.0f / m_fEmissionsPerSecond : 0.0f;
    for (;;) {
        // When the duration runs out, particles still in flight vanish at once; they do not finish
        // their life.
        if (!m_bIsPlaying || (m_fPlaytime >= m_fDuration && !m_bLooping)) {
            ClearParticles();
            m_bIsPlaying = false;
            co_return;
        }
        // Catches up after a long frame and carries the rest over: with an interval of 0.1, a
        // timer of 0.25 emits two and leaves 0.05.
        while (interval > 0 && timer > interval) {
            timer -= interval;
            Emit();
        }
        co_await engine::EndOfFrame();
        const engine::Time& time = GetEngine().Time();
        const float dt = m_bUseUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime();
        // Particles past their life go back to the pool; the others take one step.
        std::size_t kept = 0;
        // Compacts the table in place. The write index never passes the read index, so no unread
        // particle is overwritten, and entries whose image is gone drop out.
        for (std::size_t i = 0; i < m_akLive.size(); ++i) {
            Particle& p = m_akLive[i];
            engine::Image* img = p.image.Get();
            if (!img) continue;
            if (p.age >= m_fLifetime) {
                img->GetGameObject()->SetActive(false);
                continue;
            }
            Step(p, dt);
            m_akLive[kept++] = p;
        }
        m_akLive.resize(kept);
        m_fPlaytime += dt;
        timer += dt;
    }
}

}  // namespace calyx
