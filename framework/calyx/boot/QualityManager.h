#pragma once
// Picks the renderer's quality level at boot from what the machine has: the highest set of
// requirements the machine meets gives level (index + 1), none gives level 0. One set is
// tested per frame; the boot waits for the choice.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace calyx {

struct QualitySpecs {
    std::int32_t m_iAndroidMinRAM = 0;  // megabytes
    std::int32_t m_iAndroidMinCPU = 0;  // megahertz
    bool HasValidSpecs() const;
};

class QualityManager : public engine::Component {
public:
    static QualityManager* Instance() { return ms_kInstance; }

    // Ordered from lowest to highest quality; authored before creation.
    std::vector<QualitySpecs> m_aSpecs;

    bool IsChecking() const { return m_bChecking; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Routine CheckQualityRoutine();
    void SetQualityLevel(int iLevel);

    static inline QualityManager* ms_kInstance = nullptr;
    bool m_bChecking = false;
};

}  // namespace calyx
