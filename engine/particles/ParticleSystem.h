#pragma once
// A particle effect simulated in the engine: particles born inside a box at the emission
// rate (and bursts), flying at their start speed until their lifetime ends. Storage is a
// fixed pool of MaxParticles, so a running effect allocates nothing per frame.
//
// Steps once per frame in OnLateFrame (after gameplay and the tweens, before drawing), on
// scaled time unless told otherwise, sped up by the simulation speed. Its random stream is
// seeded from the engine's Random when created, so a seeded run repeats exactly.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"

namespace engine {

class QualitySettings;

struct Particle {
    Vector3 position;  // local to the system, or world with SimulationSpace::World
    Vector3 velocity;
    Color color;
    float size = 1;
    float lifetime = 1;
    float age = 0;
};

// A value drawn uniformly between two constants for each particle.
struct ParticleRange {
    float min = 0, max = 0;
    ParticleRange() = default;
    ParticleRange(float v) : min(v), max(v) {}
    ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class SimulationSpace { Local, World };

class ParticleSystem final : public Component {
public:
    ParticleSystem();

    // ---- playback ----
    // Starts emitting from the beginning of the cycle; resumes a paused system. Live
    // particles are kept.
    void Play();
    // Stops emitting; live particles finish their lives unless clear.
    void Stop(bool clear = false);
    // Freezes emission and particles until Play.
    void Pause();
    // Removes every live particle.
    void Clear() { m_particles.clear(); }

    bool IsPlaying() const { return m_emitting && !m_paused; }
    bool IsEmitting() const { return m_emitting; }
    bool IsPaused() const { return m_paused; }
    // Emitting, or particles left.
    bool IsAlive() const { return m_emitting || !m_particles.empty(); }
    bool IsStopped() const { return !m_emitting && m_particles.empty(); }
    // Time into the current cycle.
    float PlaybackTime() const { return m_time; }

    // ---- main settings ----
    float Duration() const { return m_duration; }
    void SetDuration(float seconds) { m_duration = seconds > 0.05f ? seconds : 0.05f; }
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
    float SimulationSpeed() const { return m_simulationSpeed; }
    void SetSimulationSpeed(float speed) { m_simulationSpeed = speed > 0 ? speed : 0; }
    bool UseUnscaledTime() const { return m_unscaled; }
    void SetUseUnscaledTime(bool unscaled) { m_unscaled = unscaled; }
    SimulationSpace GetSimulationSpace() const { return m_space; }
    void SetSimulationSpace(SimulationSpace space) { m_space = space; }

    ParticleRange StartLifetime() const { return m_startLifetime; }
    void SetStartLifetime(ParticleRange seconds) { m_startLifetime = seconds; }
    ParticleRange StartSpeed() const { return m_startSpeed; }
    void SetStartSpeed(ParticleRange speed) { m_startSpeed = speed; }
    ParticleRange StartSize() const { return m_startSize; }
    void SetStartSize(ParticleRange size) { m_startSize = size; }
    // Scales the start size (1 by default), as the effects' size tweaks expect.
    float StartSizeMultiplier() const { return m_startSizeMultiplier; }
    void SetStartSizeMultiplier(float multiplier) { m_startSizeMultiplier = multiplier; }
    // One colour, or a random blend between two for each particle.
    Color StartColor() const { return m_startColorA; }
    void SetStartColor(Color color) { m_startColorA = m_startColorB = color; }
    void SetStartColor(Color a, Color b) {
        m_startColorA = a;
        m_startColorB = b;
    }

    // ---- emission and shape ----
    float RateOverTime() const { return m_rate; }
    void SetRateOverTime(float perSecond) { m_rate = perSecond > 0 ? perSecond : 0; }
    // count particles at this time of each cycle.
    void AddBurst(float time, int count);
    void ClearBursts() { m_bursts.clear(); }
    // Particles start anywhere inside this box around the system's position.
    Vector3 BoxSize() const { return m_boxSize; }
    void SetBoxSize(Vector3 size) { m_boxSize = size; }
    // Direction of the start velocity in the system's local axes; with random direction
    // each particle flies a random way in the x-y plane.
    Vector3 EmitDirection() const { return m_direction; }
    void SetEmitDirection(Vector3 direction) { m_direction = direction.Normalized(); }
    bool RandomDirection() const { return m_randomDirection; }
    void SetRandomDirection(bool random) { m_randomDirection = random; }

    // ---- pool ----
    int MaxParticles() const { return m_maxParticles; }
    // Live particles beyond a smaller limit are dropped. The pool is allocated at the first
    // Play after a change, never while simulating.
    void SetMaxParticles(int count);
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    std::span<const Particle> Particles() const { return m_particles; }

    // ---- randomness ----
    std::uint32_t Seed() const { return m_seed; }
    // A fixed seed instead of one drawn from the engine (takes effect at once).
    void SetSeed(std::uint32_t seed);

    // Advances by a frame delta of dt seconds (the simulation speed is applied here).
    // The frame step calls it; tools may too.
    void Simulate(float dt);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    struct Burst {
        float time;
        int count;
    };

    // Out of the frame step, which most stopped or idle systems leave at the ageing loop.
    [[gnu::noinline]] void EmitFor(float step);
    void EmitOver(float t0, float t1, float dt);
    [[gnu::noinline]] void Emit(int count);

    std::vector<Particle> m_particles;  // capacity = m_maxParticles
    std::vector<Burst> m_bursts;
    Random m_random;
    // The quality settings as found at a services revision (asked on every emit).
    const QualitySettings* m_quality = nullptr;
    std::uint64_t m_qualityRevision = 0;
    bool m_qualityKnown = false;
    std::uint32_t m_seed = 0;
    bool m_seedFixed = false;

    float m_duration = 5;
    bool m_loop = true;
    bool m_playOnAwake = true;
    float m_simulationSpeed = 1;
    bool m_unscaled = false;
    SimulationSpace m_space = SimulationSpace::Local;
    ParticleRange m_startLifetime{5.0f};
    ParticleRange m_startSpeed{5.0f};
    ParticleRange m_startSize{1.0f};
    float m_startSizeMultiplier = 1;
    Color m_startColorA = Color::White();
    Color m_startColorB = Color::White();
    float m_rate = 10;
    Vector3 m_boxSize = Vector3::One();
    Vector3 m_direction = Vector3::Up();
    bool m_randomDirection = false;
    int m_maxParticles = 1000;

    bool m_emitting = false;
    bool m_paused = false;
    float m_time = 0;         // into the current cycle
    float m_emitCarry = 0;    // fraction of a particle owed by the rate
};

}  // namespace engine
