#pragma once
// Haptic kinds, the platform back-end interface, the back end that does nothing, and the
// vibration patterns every playing back end shares.

#include <cstdint>
#include <vector>

namespace calyx {

class HapticManager;

enum class eHaptic : std::int32_t {
    INVALID = -1,
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

class IHaptic {
public:
    virtual ~IHaptic() = default;
    virtual void Init(HapticManager& kManager) = 0;
    virtual void Vibrate() = 0;
    virtual void Haptic(eHaptic eKind) = 0;
    virtual bool IsAvailable() = 0;
    // Advances a pattern being played, on real time; the manager calls it each frame.
    virtual void Update(float /*fUnscaledDelta*/) {}
};

class HapticEmpty : public IHaptic {
public:
    void Init(HapticManager&) override {}
    void Vibrate() override {}
    void Haptic(eHaptic) override {}
    bool IsAvailable() override { return false; }
};

// One step of a pattern: a duration and a strength 0..255 (0 = rest).
struct HapticStep {
    std::int32_t m_iMilliseconds = 0;
    std::int32_t m_iAmplitude = 0;
    bool operator==(const HapticStep&) const = default;
};

struct HapticPatterns {
    static constexpr std::int32_t LightDuration = 20;
    static constexpr std::int32_t MediumDuration = 40;
    static constexpr std::int32_t HeavyDuration = 80;
    static constexpr std::int32_t LightAmplitude = 40;
    static constexpr std::int32_t MediumAmplitude = 120;
    static constexpr std::int32_t HeavyAmplitude = 255;

    // The steps of a kind: one step for the impacts and selection, the waveform for
    // success, warning and failure; empty for anything else.
    static std::vector<HapticStep> Of(eHaptic eKind);
};

}  // namespace calyx
