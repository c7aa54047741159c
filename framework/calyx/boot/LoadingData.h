#pragma once
// The record that carries the choice of level across scene loads: which scene the
// intermediate loading scene loads next, which level the next match plays, and whether the
// intro video was shown in this run. One per engine (an engine service), so it outlives
// every scene of that engine.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Engine.h"

namespace calyx {

class LoadingData {
public:
    // The engine's record (made on first use).
    static LoadingData& Of(engine::Engine& kEngine) { return kEngine.Services().Get<LoadingData>(); }

    const std::string& LevelToLoad() const { return m_sLevelToLoad; }
    void SetLevelToLoad(std::string sScene) { m_sLevelToLoad = std::move(sScene); }
    // 0-based index of the level the next match plays.
    std::int32_t GameplayLevel() const { return m_iGameplayLevel; }
    void SetGameplayLevel(std::int32_t iLevel) { m_iGameplayLevel = iLevel; }
    bool IntroLogoShown() const { return m_bIntroLogoShown; }
    void SetIntroLogoShown(bool bShown) { m_bIntroLogoShown = bShown; }

private:
    std::string m_sLevelToLoad;
    std::int32_t m_iGameplayLevel = 0;
    bool m_bIntroLogoShown = false;
};

}  // namespace calyx
