#pragma once
// The game's loading screen: two eyes blinking in a ping-pong sequence over a background
// that fades in, and on the very first load (towards "OneTimeLoading") a still of the
// little creature and a colour fade of the background instead.

#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "framework/calyx/animation/SpriteAnimationData.h"
#include "framework/calyx/boot/UI_LoadingBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace duskmere {

class UI_LoadingEyes : public calyx::UI_LoadingBase {
public:
    static constexpr std::string_view ms_sLoadingKey = "LOADING";

    // Authored.
    float m_fEyeStartAnimationTimeDelay = 0.1f;
    int m_fEyeInbetweenFrameDelay = 1;
    std::vector<engine::Ref<engine::Image>> m_akEyes;
    calyx::SpriteAnimationDataPtr m_kSpriteAnimationData;
    engine::Ref<engine::GameObject> m_kEyes;
    engine::Ref<engine::Image> m_kHalfStep;
    engine::Ref<engine::Text> m_kLoadingText;
    float m_fFadeTime = 0.3f;
    engine::Ref<engine::Image> m_imgBackground;
    engine::Color m_cBackgroundCrossFade = engine::Color::White();

    bool IsLoading() const { return m_bIsLoading; }

    // Frame of eye i at animation frame a: a ping-pong over n frames, each eye offset by
    // iOffset frames behind the one before it.
    static int EyeFrame(int a, int iEye, int iOffset, int n);

protected:
    void OnCreate() override;
    void ShowInternal() override;
    void HideInternal() override;

private:
    engine::Routine EyeRoutine();
    engine::Routine FirstLoadRoutine();

    bool m_bIsLoading = false;
};

}  // namespace duskmere
