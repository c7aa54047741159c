#pragma once
// The older frame animator's image form: each frame shows its sprite at the pixel scale of
// the authored frame, and AnimationRandomizer plays a random one of several animators a
// random number of loops, again and again.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "framework/calyx/animation/BaseAnimation.h"

namespace ortolan {

class UIImageAnimation : public BaseAnimation {
public:
    UIImageAnimation() {
        m_iFPS = 30;
        m_iLoopCount = -1;
    }
    void ToFrame(std::int32_t iFrame) override;

    engine::Ref<engine::Image> m_kImage;
    std::vector<engine::SpritePtr> m_aSprites;

protected:
    void OnCreate() override;

private:
    engine::Vector2 m_vOriginalSize;
    std::vector<engine::Vector2> m_avSizeDeltas;
};

class AnimationRandomizer : public engine::Component {
public:
    virtual void PlayRandomAnim();
    virtual void PlayAnim();
    virtual void AnimFinished();
    bool IsPlaying() const { return m_bPlaying; }
    int CurrentAnim() const { return m_iCurrentAnim; }

    bool m_bAutoPlay = false;
    std::vector<engine::Ref<BaseAnimation>> m_aAnims;
    int m_iMinLoop = 1;
    int m_iMaxLoop = 2;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unsubscribe();

    bool m_bPlaying = false;
    int m_iCurrentAnim = 0;
    bool m_bUsable = true;
    engine::Ref<BaseAnimation> m_kSubscribed;
    engine::Event<>::Token m_iToken = 0;
    engine::Random m_kRandom{0xA417u};
};

}  // namespace ortolan
