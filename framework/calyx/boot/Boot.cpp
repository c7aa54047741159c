#include "framework/calyx/boot/Boot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "framework/calyx/audio/AudioManager.h"
#include "framework/calyx/audio/PlayerOptions.h"
#include "framework/calyx/boot/LevelLoader.h"
#include "framework/calyx/fx/Fader.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "framework/calyx/video/GenericVideoPlayer.h"

namespace calyx {

Boot* Boot::Find(engine::Engine& kEngine) { return kEngine.Scenes().FindFirst<Boot>(true); }

void Boot::OnCreate() {
    m_lExternalWaitingConditions.clear();
    LoadProfile();
    StartRoutine(SplashRoutine());
    StartRoutine(WaitingRoutine());
}

void Boot::OnFirstFrame() {
    // The frame cap (60) and background loading belong to the runner on the desktop.
}

void Boot::LoadProfile() { SaveLoad::Load(); }

void Boot::AddExternalWaitCondition(Condition fnCondition) {
    m_lExternalWaitingConditions.push_back(std::move(fnCondition));
}

bool Boot::WaitConditions() const {
    if (!SaveLoad::IsLoaded()) return true;
    for (const Condition& c : m_lExternalWaitingConditions)
        if (c && c()) return true;
    return false;
}

void Boot::LoadDone() {
    m_bDone = true;
    PlayerOptions::Get().Save();
    if (LevelLoader* loader = m_kLoader.Get())
        loader->LoadMidLevel(m_sDefaultLevelToLoad);
    else
        engine::Log::Error("Boot - LoadDone(). There is no loader linked.");
}

engine::Routine Boot::WaitingRoutine() {
    co_await engine::NextFrame();
    auto waiting = [this] { return WaitConditions() || m_bShowingSplashScreen; };
    co_await engine::While(waiting);
    LoadDone();
}

engine::Routine Boot::Fade(bool bIn, float fTime) {
    GraphicFader* fader = m_kLogosFader.Get();
    if (!fader) co_return;
    if (bIn)
        fader->FadeIn(fTime, false);
    else
        fader->FadeOut(fTime, false);
    auto fading = [this] {
        GraphicFader* f = m_kLogosFader.Get();
        return f && f->IsFading();
    };
    co_await engine::While(fading);
}

engine::Routine Boot::SplashRoutine() {
    m_bShowingSplashScreen = true;
    if (!m_kImage) {
        engine::Log::Error("BaseBoot - There is no Image component linked.");
        m_bShowingSplashScreen = false;
        co_return;
    }
    co_await engine::NextFrame();
    if (engine::Image* image = m_kImage.Get()) image->GetGameObject()->SetActive(true);
    auto conditions = [this] { return WaitConditions(); };

    if (m_imgPublisher) {
        if (engine::Image* image = m_kImage.Get()) image->SetSprite(m_imgPublisher);
        if (m_kLogosFader) {
            co_await Fade(true, m_fFadeInTime);
            co_await engine::Seconds(m_fImgTime);
            co_await Fade(false, m_fFadeOutTime);
        } else {
            co_await engine::Seconds(m_fImgTime);
        }
    }

    if (GenericVideoPlayer* video = m_kVideoCalyx.Get()) {
        video->Play();
        auto playing = [this] {
            GenericVideoPlayer* v = m_kVideoCalyx.Get();
            return v && v->IsPlaying();
        };
        co_await engine::Until(playing);
        co_await engine::While(playing);
        co_await engine::Seconds(m_fVideoCalyxDelay);
    } else if (m_imgCalyx) {
        AudioManager::PlaySFX(m_kSFXCalyx, 1.0f);
        if (engine::Image* image = m_kImage.Get()) image->SetSprite(m_imgCalyx);
        if (m_kLogosFader) co_await Fade(true, m_fFadeInTime);
        co_await engine::Seconds(m_fImgTime);
        co_await engine::While(conditions);
        co_await Fade(false, m_fFadeOutTime);
        m_bShowingSplashScreen = false;
    } else {
        m_bShowingSplashScreen = false;
        co_await engine::While(conditions);
    }

    if (LevelLoader* loader = m_kLoader.Get(); loader && loader->Async()) {
        auto loading = [this] {
            LevelLoader* l = m_kLoader.Get();
            return l && l->AsyncOperation() && !l->AsyncOperation()->IsDone();
        };
        co_await engine::While(loading);
    }
    if (engine::Image* image = m_kImage.Get()) image->GetGameObject()->SetActive(false);
    m_bShowingSplashScreen = false;
}

}  // namespace calyx
