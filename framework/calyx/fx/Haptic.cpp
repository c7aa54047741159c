#include "framework/calyx/fx/Haptic.h"

namespace calyx {

std::vector<HapticStep> HapticPatterns::Of(eHaptic eKind) {
    switch (eKind) {
        case eHaptic::Selection:
        case eHaptic::LightImpact: return {{LightDuration, LightAmplitude}};
        case eHaptic::MediumImpact: return {{MediumDuration, MediumAmplitude}};
        case eHaptic::HeavyImpact: return {{HeavyDuration, HeavyAmplitude}};
        case eHaptic::Success: return {{0, 0}, {20, 40}, {20, 0}, {80, 255}};
        case eHaptic::Warning: return {{0, 0}, {80, 255}, {20, 0}, {40, 120}};
        case eHaptic::Failure: return {{0, 0}, {40, 120}, {20, 0}, {40, 120}, {20, 0}, {80, 255}, {20, 0}, {20, 40}};
        default: return {};
    }
}

}  // namespace calyx
