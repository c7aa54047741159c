#pragma once
// Fades sprite colours over time and holds the game's palette.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace calyx {

struct ColorSettings {
    engine::Color m_cYellow{1, 1, 0, 1};
    engine::Color m_cPurple{82.0f / 255.0f, 38.0f / 255.0f, 99.0f / 255.0f, 1};
    engine::Color m_cWikiActive{1, 1, 1, 1};
    engine::Color m_cWikiInactive{0, 0, 0, 1};
    engine::Color m_cUiActive{1, 1, 1, 1};
    engine::Color m_cUiInactive{0.4f, 0.4f, 0.4f, 1};

    engine::Color Yellow() const { return m_cYellow; }
    engine::Color Purple() const { return m_cPurple; }
    engine::Color WikiActive() const { return m_cWikiActive; }
    engine::Color WikiInactive() const { return m_cWikiInactive; }
    engine::Color UiActive() const { return m_cUiActive; }
    engine::Color UiInactive() const { return m_cUiInactive; }
};

class ColorManager : public engine::Component {
public:
    using Callback = std::function<void()>;

    ~ColorManager() override;

    static ColorManager* Instance() { return ms_kInstance; }
    static bool IsInitializated() { return ms_kInstance != nullptr; }
    // The palette in use: the first manager's authored one, or the defaults.
    static const ColorSettings& Settings() { return ms_kSettings; }

    // Linear fade of the whole colour from origin to destination over fTime seconds of
    // scaled time; the destination is set exactly at the end, then the callback runs.
    // Empty handle when no manager exists.
    static engine::RoutineHandle ChangeColorOverTime(engine::SpriteRenderer* kSprite, engine::Color cOrigin,
                                                     engine::Color cDestination, float fTime, Callback fnCallback = {});
    // Alpha only; RGB stays the sprite's current one. Stops quietly if the sprite dies
    // mid-fade, and still calls the callback.
    static engine::RoutineHandle ChangeAlphaOvertime(engine::SpriteRenderer* kSprite, float fOriginAlpha,
                                                     float fDestinationAlpha, float fTime, Callback fnCallback = {});
    // From the sprite's current alpha.
    static engine::RoutineHandle ChangeAlphaOvertime(engine::SpriteRenderer* kSprite, float fDestinationAlpha,
                                                     float fTime, Callback fnCallback = {});
    // Stops it (if running) and clears the reference.
    static void StopRoutine(engine::RoutineHandle& hRoutine);

    ColorSettings m_kDefault;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Routine ColorFade(engine::Ref<engine::SpriteRenderer> kSprite, engine::Color cOrigin,
                              engine::Color cDestination, float fTime, Callback fnCallback);
    engine::Routine AlphaFade(engine::Ref<engine::SpriteRenderer> kSprite, float fOrigin, float fDestination,
                              float fTime, Callback fnCallback);

    static inline ColorManager* ms_kInstance = nullptr;
    static inline ColorSettings ms_kSettings{};
};

}  // namespace calyx
