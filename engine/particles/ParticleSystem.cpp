#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Services.h"
#include "engine/render/QualitySettings.h"

namespace engine {
namespace {

// Float ages summed frame by frame fall a hair short of round lifetimes.
constexpr float kAgeSlack = 1e-5f;

}  // namespace

ParticleSystem::ParticleSystem() { m_random.Seed(m_seed); }

void ParticleSystem::OnCreate() {
    if (!m_seedFixed) {
        m_seed = GetEngine().Random().NextUInt();
        m_random.Seed(m_seed);
    }
}

void ParticleSystem::OnEnable() {
    if (m_playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // Nothing steps while the object is inactive; the state waits for the next enable.
}

void ParticleSystem::OnLateFrame() {
    const Time& time = GetEngine().Time();
    Simulate(m_unscaled ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void ParticleSystem::SetSeed(std::uint32_t seed) {
    m_seed = seed;
    m_seedFixed = true;
    m_random.Seed(seed);
}

void ParticleSystem::SetMaxParticles(int count) {
    m_maxParticles = std::max(count, 0);
    if (static_cast<int>(m_particles.size()) > m_maxParticles) m_particles.resize(m_maxParticles);
    // A size given on purpose takes its room now, while the effect is being built: a pooled
    // copy's first Play comes mid-match. A system left at the default waits for Play.
    m_particles.reserve(m_maxParticles);
}

void ParticleSystem::AddBurst(float time, int count) {
    if (count <= 0) return;
    m_bursts.push_back({std::max(time, 0.0f), count});
}

void ParticleSystem::Play() {
    if (m_paused) {
        m_paused = false;
        if (m_emitting) return;
    }
    if (m_emitting) return;
    if (m_particles.capacity() < static_cast<std::size_t>(m_maxParticles)) m_particles.reserve(m_maxParticles);
    m_emitting = true;
    m_time = 0;
    m_emitCarry = 0;
}

void ParticleSystem::Stop(bool clear) {
    m_emitting = false;
    // A stopped effect must be able to die out, so a pause does not survive a stop.
    m_paused = false;
    m_emitCarry = 0;
    if (clear) m_particles.clear();
}

void ParticleSystem::Pause() { m_paused = true; }

// Inlined into the frame step: most frames emit nothing, and the call would cost more than that.
[[gnu::always_inline]] inline void ParticleSystem::EmitOver(float t0, float t1, float dt) {
    // Lower quality levels thin every system out by the same factor.
    const Services& services = GetEngine().Services();
    if (!m_qualityKnown || services.Revision() != m_qualityRevision) {
        m_quality = services.Find<QualitySettings>();
        m_qualityRevision = services.Revision();
        m_qualityKnown = true;
    }
    const QualitySettings* quality = m_quality;
    const float density = quality ? quality->ParticleDensity() : 1.0f;
    m_emitCarry += m_rate * dt * density;
    int count = static_cast<int>(m_emitCarry);
    m_emitCarry -= static_cast<float>(count);
    for (const Burst& b : m_bursts)
        if (b.time >= t0 && b.time < t1) // A burst keeps at least one particle: single-shot effects must still show.
            count += std::max(b.count > 0 ? 1 : 0, static_cast<int>(std::lround(static_cast<float>(b.count) * density)));
    if (count > 0) Emit(count);
}

void ParticleSystem::Simulate(float dt) {
    if (m_paused) return;
    const float step = dt * m_simulationSpeed;
    if (!(step > 0)) return;

    // Age and move the living; the dead swap out with the last.
    // The count is kept in a local and the dead cut off at the end, so the loop does not
    // reload the vector's size after every copy.
    Particle* const particles = m_particles.data();
    std::size_t n = m_particles.size();
    for (std::size_t i = 0; i < n;) {
        Particle& p = particles[i];
        p.age += step;
        if (p.age + kAgeSlack >= p.lifetime) {
            p = particles[--n];
            continue;
        }
        p.position += p.velocity * step;
        ++i;
    }
    if (n != m_particles.size()) m_particles.resize(n);
    if (m_emitting) EmitFor(step);
}

void ParticleSystem::EmitFor(float step) {
    // Emit over the step, cycle by cycle (a long step may cross several).
    float remaining = step;
    while (m_emitting && remaining > 0) {
        float part = std::min(remaining, m_duration - m_time);
        EmitOver(m_time, m_time + part, part);
        m_time += part;
        remaining -= part;
        if (m_time >= m_duration) {
            if (m_loop) {
                m_time = 0;
            } else {
                m_time = m_duration;
                m_emitting = false;
            }
        }
    }
}

void ParticleSystem::Emit(int count) {
    // Past the limit the surplus is dropped, never queued.
    count = std::min(count, m_maxParticles - static_cast<int>(m_particles.size()));
    if (count <= 0) return;
    Transform* tr = GetTransform();
    const bool world = m_space == SimulationSpace::World && tr;
    for (int i = 0; i < count; ++i) {
        Particle p;
        Vector3 local{m_random.Range(-0.5f, 0.5f) * m_boxSize.x, m_random.Range(-0.5f, 0.5f) * m_boxSize.y,
                      m_random.Range(-0.5f, 0.5f) * m_boxSize.z};
        Vector3 dir = m_direction;
        if (m_randomDirection) {
            float a = m_random.Range(0.0f, 360.0f) * kDeg2Rad;
            dir = {std::cos(a), std::sin(a), 0};
        }
        float speed = m_random.Range(m_startSpeed.min, m_startSpeed.max);
        p.position = world ? tr->TransformPoint(local) : local;
        p.velocity = (world ? tr->TransformDirection(dir) : dir) * speed;
        p.size = m_random.Range(m_startSize.min, m_startSize.max) * m_startSizeMultiplier;
        p.lifetime = std::max(m_random.Range(m_startLifetime.min, m_startLifetime.max), 0.0f);
        p.color = m_startColorA == m_startColorB ? m_startColorA
                                                 : Color::Lerp(m_startColorA, m_startColorB, m_random.Value());
        p.age = 0;
        if (m_particles.size() < m_particles.capacity()) m_particles.push_back(p);
    }
}

}  // namespace engine
