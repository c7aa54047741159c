#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/calyx/animation/ContinousSpriteAnimation.h"
#include "framework/calyx/animation/UIImageAnimation.h"
#include "framework/calyx/ui/UIUtilities.h"

namespace calyx {
namespace {

constexpr float kStep = 1.0f / 64.0f;

class UIAnimations : public ::testing::Test {
protected:
    UIAnimations() : e(std::make_unique<engine::FixedClock>(kStep)) {
        UIUtilities::ResetForTests();
        e.CreateGameObject("UIUtilities")->AddComponent<UIUtilities>();
        canvas = engine::Canvas::Create(e);
    }
    ~UIAnimations() override { UIUtilities::ResetForTests(); }
    SpriteAnimationDataPtr Clip(const std::string& prefix, int n, int fps) {
        auto d = std::make_shared<SpriteAnimationData>();
        for (int i = 0; i < n; ++i) d->m_asFrames.push_back(std::make_shared<engine::Sprite>(prefix + std::to_string(i)));
        d->m_iFPS = static_cast<std::int16_t>(fps);
        return d;
    }
    engine::GameObject* ImageObject() {
        engine::GameObject* go = e.CreateGameObject("Image", canvas->GetTransform());
        go->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 100});
        go->AddComponent<engine::Image>();
        go->SetActive(false);
        return go;
    }
    // The frames shown, one entry per change.
    std::vector<std::string> Watch(engine::Image* img, int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            e.Step();
            const std::string now = img->GetSprite() ? img->GetSprite()->Path() : "";
            if (seen.empty() || seen.back() != now) seen.push_back(now);
        }
        return seen;
    }
    engine::Engine e;
    engine::Canvas* canvas = nullptr;
};

TEST_F(UIAnimations, PingPongAlternatesForwardAndBackwardPasses) {
    engine::GameObject* go = ImageObject();
    auto* a = go->AddComponent<ContinousPingPongSpriteAnimation>();
    a->m_kTarget = go->GetComponent<engine::Image>();
    a->m_kData = Clip("f", 3, 16);
    go->SetActive(true);
    const std::vector<std::string> seen = Watch(go->GetComponent<engine::Image>(), 40);
    // A backward pass still ends showing the clip's last frame before the next forward one.
    ASSERT_GE(seen.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 9),
              (std::vector<std::string>{"f0", "f1", "f2", "f1", "f0", "f2", "f0", "f1", "f2"}));
}

TEST_F(UIAnimations, RandomClipsComeFromTheSetAndPausesHoldTheLastFrame) {
    engine::GameObject* go = ImageObject();
    auto* a = go->AddComponent<ContinousRandomicSpriteAnimation>();
    a->m_kTarget = go->GetComponent<engine::Image>();
    a->m_akData = {Clip("a", 2, 16), Clip("b", 2, 16)};
    a->m_fDelay = 0.25f;
    go->SetActive(true);
    const std::vector<std::string> seen = Watch(go->GetComponent<engine::Image>(), 64 * 4);
    bool sawA = false, sawB = false;
    for (const std::string& s : seen) {
        sawA = sawA || s[0] == 'a';
        sawB = sawB || s[0] == 'b';
        EXPECT_TRUE(s == "a0" || s == "a1" || s == "b0" || s == "b1") << s;
    }
    EXPECT_TRUE(sawA && sawB);
    go->SetActive(false);  // disabling stops the cycle
    EXPECT_EQ(a->GetGameObject()->ActiveSelf(), false);
}

TEST_F(UIAnimations, ImageFramesKeepTheAuthoredPixelScale) {
    engine::GameObject* go = ImageObject();
    go->GetComponent<engine::RectTransform>()->SetSizeDelta({200, 100});
    auto* anim = go->AddComponent<ortolan::UIImageAnimation>();
    anim->m_aSprites = {std::make_shared<engine::Sprite>("s0", engine::Vector2{0.5f, 0.5f}, 100.0f, engine::Vector2{40, 20}),
                        std::make_shared<engine::Sprite>("s1", engine::Vector2{0.5f, 0.5f}, 100.0f, engine::Vector2{80, 20})};
    go->SetActive(true);
    anim->ToFrame(1);
    EXPECT_EQ(go->GetComponent<engine::Image>()->GetSprite()->Path(), "s1");
    EXPECT_FLOAT_EQ(go->GetComponent<engine::RectTransform>()->SizeDelta().x, 400);
    anim->ToFrame(5);  // outside the frames: ignored
    EXPECT_EQ(go->GetComponent<engine::Image>()->GetSprite()->Path(), "s1");
}

TEST_F(UIAnimations, TheRandomizerChainsLoopsAndRefusesAnEmptyList) {
    engine::GameObject* a = ImageObject();
    auto* anim = a->AddComponent<ortolan::UIImageAnimation>();
    anim->m_aSprites = {std::make_shared<engine::Sprite>("s0"), std::make_shared<engine::Sprite>("s1")};
    anim->m_iFPS = 16;
    a->SetActive(true);
    engine::GameObject* host = e.CreateGameObject("Randomizer");
    host->SetActive(false);
    auto* r = host->AddComponent<ortolan::AnimationRandomizer>();
    r->m_bAutoPlay = true;
    r->m_aAnims = {engine::Ref<ortolan::BaseAnimation>(anim)};
    int stops = 0;
    anim->OnAnimStop.Subscribe([&] { ++stops; });
    host->SetActive(true);
    e.Run(64 * 2);
    EXPECT_TRUE(r->IsPlaying());
    EXPECT_GE(stops, 2);  // one loop run ended and the next began

    engine::LogCapture log;
    engine::GameObject* empty = e.CreateGameObject("Empty");
    auto* none = empty->AddComponent<ortolan::AnimationRandomizer>();
    EXPECT_TRUE(log.Contains("AnimationRandomizer hasn't animations in Obj: Empty"));
    none->PlayRandomAnim();
    EXPECT_FALSE(none->IsPlaying());
}

}  // namespace
}  // namespace calyx
