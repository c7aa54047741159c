#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

QualitySettings::QualitySettings()
    : m_levels{{"Very Low", 0.25f, false}, {"Low", 0.5f, false}, {"Medium", 0.75f, true}, {"High", 1.0f, true}},
      m_current(static_cast<int>(m_levels.size()) - 1) {}

void QualitySettings::SetLevel(int level) { m_current = std::clamp(level, 0, LevelCount() - 1); }

}  // namespace engine
