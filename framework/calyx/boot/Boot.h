#pragma once
// The boot scene's component: loads the profile, shows the splash screens (publisher logo,
// then the studio video or logo), waits until the save store has loaded and every
// registered start-up condition has cleared, saves the profile and hands over to the loader.

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
}

namespace calyx {

class GenericVideoPlayer;
class GraphicFader;
class LevelLoader;

class Boot : public engine::Component {
public:
    using Condition = std::function<bool()>;

    // Authored fields, set before the object is created.
    engine::Ref<LevelLoader> m_kLoader;
    std::string m_sDefaultLevelToLoad;
    engine::Ref<engine::Image> m_kImage;
    engine::SpritePtr m_imgPublisher;
    engine::SpritePtr m_imgCalyx;
    engine::AudioClipPtr m_kSFXCalyx;
    engine::Ref<GraphicFader> m_kLogosFader;
    float m_fImgTime = 0.5f;
    float m_fFadeInTime = 0.5f;
    float m_fFadeOutTime = 0.5f;
    engine::Ref<GenericVideoPlayer> m_kVideoCalyx;
    float m_fVideoCalyxDelay = 0.5f;

    // The boot of the loaded scenes, or null.
    static Boot* Find(engine::Engine& kEngine);

    void AddExternalWaitCondition(Condition fnCondition);
    // True while the store is loading, then while any start-up condition holds.
    virtual bool WaitConditions() const;
    virtual void LoadDone();
    bool IsShowingSplashScreen() const { return m_bShowingSplashScreen; }
    bool IsDone() const { return m_bDone; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    // The profile lives above the framework: the game's boot loads its own.
    virtual void LoadProfile();

private:
    engine::Routine SplashRoutine();
    engine::Routine WaitingRoutine();
    engine::Routine Fade(bool bIn, float fTime);

    std::vector<Condition> m_lExternalWaitingConditions;
    bool m_bShowingSplashScreen = false;
    bool m_bDone = false;
};

}  // namespace calyx
