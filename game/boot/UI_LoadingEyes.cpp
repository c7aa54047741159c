#include "game/boot/UI_LoadingEyes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/calyx/boot/LoadingData.h"
#include "framework/calyx/boot/SceneNames.h"
#include "framework/calyx/localization/LocalizationManager.h"

namespace duskmere {

int UI_LoadingEyes::EyeFrame(int a, int iEye, int iOffset, int n) {
    if (n <= 0) return 0;
    const int b = std::max(a - iEye * iOffset, 0) % (2 * n);
    return b < n ? b : 2 * n - 1 - b;
}

void UI_LoadingEyes::OnCreate() {
    UI_LoadingBase::OnCreate();
    if (engine::GameObject* root = Root()) root->SetActive(false);
    if (engine::GameObject* eyes = m_kEyes.Get()) eyes->SetActive(false);
    if (engine::Image* half = m_kHalfStep.Get()) half->GetGameObject()->SetActive(false);
}

void UI_LoadingEyes::ShowInternal() {
    UI_LoadingBase::ShowInternal();
    m_bIsLoading = true;
    if (calyx::LoadingData::Of(GetEngine()).LevelToLoad() == calyx::SceneNames::OneTimeLoading) {
        StartRoutine(FirstLoadRoutine());
        return;
    }
    if (engine::Image* half = m_kHalfStep.Get()) half->GetGameObject()->SetActive(false);
    if (engine::Text* label = m_kLoadingText.Get())
        label->SetText(calyx::LocalizationManager::Localize(ms_sLoadingKey, "TUT_BUTTONS"));
    StartRoutine(EyeRoutine());
}

void UI_LoadingEyes::HideInternal() {
    UI_LoadingBase::HideInternal();
    m_bIsLoading = false;
    if (engine::Image* bg = m_imgBackground.Get()) {
        bg->CrossFadeAlpha(1, 0, true);
        bg->CrossFadeAlpha(0, m_fFadeTime, true);
    }
    AddWaitingCondition([this] {
        engine::Image* bg = m_imgBackground.Get();
        return bg && bg->RendererAlpha() > 0;
    });
}

engine::Routine UI_LoadingEyes::EyeRoutine() {
    if (engine::GameObject* eyes = m_kEyes.Get()) eyes->SetActive(true);
    const calyx::SpriteAnimationData* anim = m_kSpriteAnimationData.get();
    for (auto& eye : m_akEyes) {
        if (engine::Image* img = eye.Get()) {
            img->CrossFadeAlpha(0, 0, true);
            img->CrossFadeAlpha(1, m_fFadeTime, true);
            if (anim && anim->FrameCount() > 0) img->SetSprite(anim->Frames().front());
        }
    }
    engine::Scene* active = GetEngine().Scenes().ActiveScene();
    if (!active || active->Name() != calyx::SceneNames::OneTimeLoading) {
        if (engine::Image* bg = m_imgBackground.Get()) {
            bg->CrossFadeAlpha(0, 0, true);
            bg->CrossFadeAlpha(1, m_fFadeTime, true);
        }
        AddWaitingCondition([this] {
            engine::Image* bg = m_imgBackground.Get();
            engine::Image* first = m_akEyes.empty() ? nullptr : m_akEyes.front().Get();
            return (bg && bg->RendererAlpha() < 1) || (first && first->RendererAlpha() < 1);
        });
    }
    co_await engine::Seconds(m_fEyeStartAnimationTimeDelay);
    float fElapsed = 0;
    while (m_bIsLoading) {
        if (anim && anim->IsValid()) {
            const int a = static_cast<int>(std::floor(fElapsed / anim->FrameTime()));
            for (std::size_t i = 0; i < m_akEyes.size(); ++i) {
                engine::Image* img = m_akEyes[i].Get();
                if (!img) continue;
                const int f = EyeFrame(a, static_cast<int>(i), m_fEyeInbetweenFrameDelay, anim->FrameCount());
                img->SetSprite(anim->Frames()[static_cast<std::size_t>(f)]);
            }
        }
        fElapsed += GetEngine().Time().DeltaTime();
        co_await engine::NextFrame();
    }
    for (auto& eye : m_akEyes)
        if (engine::Image* img = eye.Get()) img->CrossFadeAlpha(0, m_fFadeTime, true);
    if (engine::GameObject* eyes = m_kEyes.Get()) eyes->SetActive(false);
}

engine::Routine UI_LoadingEyes::FirstLoadRoutine() {
    if (engine::GameObject* eyes = m_kEyes.Get()) eyes->SetActive(false);
    if (engine::Image* half = m_kHalfStep.Get()) half->GetGameObject()->SetActive(false);
    auto inFirstScene = [this] {
        engine::Scene* s = GetEngine().Scenes().ActiveScene();
        return s && s->Name() == calyx::SceneNames::OneTimeLoading;
    };
    co_await engine::Until(inFirstScene);
    auto oneScene = [this] { return GetEngine().Scenes().SceneCount() == 1; };
    co_await engine::Until(oneScene);
    co_await engine::NextFrame();
    if (engine::Image* half = m_kHalfStep.Get()) {
        half->GetGameObject()->SetActive(true);
        half->CrossFadeAlpha(0, 0, true);
        half->CrossFadeAlpha(1, m_fFadeTime, true);
    }
    if (engine::Image* bg = m_imgBackground.Get()) {
        bg->CrossFadeColor(m_cBackgroundCrossFade, m_fFadeTime, true, false);
        auto fading = [this] {
            engine::Image* b = m_imgBackground.Get();
            return b && b->IsCrossFading();
        };
        co_await engine::While(fading);
        bg->SetColor(m_cBackgroundCrossFade);
        bg->SetRendererColor(engine::Color::White());
    }
}

}  // namespace duskmere
