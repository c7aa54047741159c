#include "framework/calyx/fx/ColorManager.h"

#include "engine/core/Engine.h"

namespace calyx {

ColorManager::~ColorManager() {
    if (ms_kInstance == this) ms_kInstance = nullptr;
}

void ColorManager::OnCreate() {
    if (ms_kInstance && ms_kInstance != this) {
        GetEngine().Destroy(this);
        return;
    }
    ms_kInstance = this;
    ms_kSettings = m_kDefault;
}

void ColorManager::OnDestroy() {
    if (ms_kInstance == this) ms_kInstance = nullptr;
}

engine::RoutineHandle ColorManager::ChangeColorOverTime(engine::SpriteRenderer* kSprite, engine::Color cOrigin,
                                                        engine::Color cDestination, float fTime, Callback fnCallback) {
    if (!ms_kInstance || !kSprite) return {};
    return ms_kInstance->StartRoutine(ms_kInstance->ColorFade(kSprite, cOrigin, cDestination, fTime, std::move(fnCallback)));
}

engine::RoutineHandle ColorManager::ChangeAlphaOvertime(engine::SpriteRenderer* kSprite, float fOriginAlpha,
                                                        float fDestinationAlpha, float fTime, Callback fnCallback) {
    if (!ms_kInstance || !kSprite) return {};
    return ms_kInstance->StartRoutine(
        ms_kInstance->AlphaFade(kSprite, fOriginAlpha, fDestinationAlpha, fTime, std::move(fnCallback)));
}

engine::RoutineHandle ColorManager::ChangeAlphaOvertime(engine::SpriteRenderer* kSprite, float fDestinationAlpha,
                                                        float fTime, Callback fnCallback) {
    if (!kSprite) return {};
    return ChangeAlphaOvertime(kSprite, kSprite->GetColor().a, fDestinationAlpha, fTime, std::move(fnCallback));
}

void ColorManager::StopRoutine(engine::RoutineHandle& hRoutine) {
    if (ms_kInstance && hRoutine.IsRunning()) ms_kInstance->engine::Component::StopRoutine(hRoutine);
    hRoutine.Reset();
}

// The colour of the frame is set before the wait, so elapsed = 0 shows the origin and the
// destination is set exactly once the time is over.
engine::Routine ColorManager::ColorFade(engine::Ref<engine::SpriteRenderer> kSprite, engine::Color cOrigin,
                                        engine::Color cDestination, float fTime, Callback fnCallback) {
    float fElapsed = 0;
    while (fElapsed <= fTime && kSprite) {
        kSprite->SetColor(engine::Color::Lerp(cOrigin, cDestination, fTime > 0 ? fElapsed / fTime : 1.0f));
        co_await engine::NextFrame();
        fElapsed += GetEngine().Time().DeltaTime();
    }
    if (kSprite) kSprite->SetColor(cDestination);
    if (fnCallback) fnCallback();
}

engine::Routine ColorManager::AlphaFade(engine::Ref<engine::SpriteRenderer> kSprite, float fOrigin, float fDestination,
                                        float fTime, Callback fnCallback) {
    float fElapsed = 0;
    while (fElapsed <= fTime && kSprite) {
        const float t = fTime > 0 ? fElapsed / fTime : 1.0f;
        kSprite->SetAlpha(fOrigin + (fDestination - fOrigin) * (t > 1 ? 1 : t));
        co_await engine::NextFrame();
        fElapsed += GetEngine().Time().DeltaTime();
    }
    if (kSprite) kSprite->SetAlpha(fDestination);
    if (fnCallback) fnCallback();
}

}  // namespace calyx
