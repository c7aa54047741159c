#pragma once
// The renderer's quality levels, lowest first: how many particles the systems emit and
// whether the costly effects (glows, screen flashes, decorative particles) are drawn.
// One per engine; a fresh engine runs at the highest level.

#include <string>
#include <vector>

namespace engine {

struct QualityLevel {
    std::string name;
    float particleDensity = 1;  // multiplies emission rates and bursts
    bool effects = true;        // the optional effects are drawn
};

class QualitySettings {
public:
    QualitySettings();

    const std::vector<QualityLevel>& Levels() const { return m_levels; }
    int LevelCount() const { return static_cast<int>(m_levels.size()); }
    int CurrentLevel() const { return m_current; }
    const QualityLevel& Current() const { return m_levels[static_cast<std::size_t>(m_current)]; }
    // Out-of-range levels are clamped into the list.
    void SetLevel(int level);

    float ParticleDensity() const { return Current().particleDensity; }
    bool EffectsEnabled() const { return Current().effects; }

private:
    std::vector<QualityLevel> m_levels;
    int m_current = 0;
};

}  // namespace engine
