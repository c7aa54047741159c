#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationJson.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

constexpr float kStep = 0.25f;

TEST(AnimationProperties, EngineIdsAndNamesAreStable) {
    struct Case {
        AnimationPropertyId id;
        const char* name;
    } cases[] = {
        {AnimProperty::LocalPositionX, "Transform.localPosition.x"},
        {AnimProperty::LocalEulerZ, "Transform.localEulerAngles.z"},
        {AnimProperty::LocalScaleZ, "Transform.localScale.z"},
        {AnimProperty::SpriteColorA, "SpriteRenderer.color.a"},
        {AnimProperty::AnchoredPositionY, "RectTransform.anchoredPosition.y"},
        {AnimProperty::SizeDeltaX, "RectTransform.sizeDelta.x"},
        {AnimProperty::ImageColorR, "Image.color.r"},
        {AnimProperty::ImageFillAmount, "Image.fillAmount"},
        {AnimProperty::CanvasGroupAlpha, "CanvasGroup.alpha"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnimationProperties::Name(c.id), c.name);
        EXPECT_EQ(AnimationProperties::Find(c.name), c.id);
    }
    EXPECT_GE(AnimationProperties::Count(), AnimProperty::kEngineCount);
    EXPECT_EQ(AnimationProperties::Find("Transform.localScale.w"), kNoAnimationProperty);
}

// A component of a later layer adds its own property without touching the table's code.
struct Glow : Component {
    float intensity = 0;
};

TEST(AnimationProperties, LaterComponentsRegisterTheirOwn) {
    auto id = AnimationProperties::Register(
        "Glow.intensity",
        [](GameObject& o, float v) {
            auto* g = o.GetComponent<Glow>();
            if (g) g->intensity = v;
            return g != nullptr;
        },
        [](const GameObject& o) -> std::optional<float> {
            auto* g = o.GetComponent<Glow>();
            return g ? std::optional<float>(g->intensity) : std::nullopt;
        });
    ASSERT_NE(id, kNoAnimationProperty);
    EXPECT_EQ(AnimationProperties::Register("Glow.intensity", [](GameObject&, float) { return false; }), id);
    EXPECT_EQ(AnimationProperties::Register("", [](GameObject&, float) { return true; }), kNoAnimationProperty);

    auto clip = ParseAnimationClip(
        R"({"name": "Pulse", "curves": [{"property": "Glow.intensity", "tangents": "linear", "keys": [[0, 0], [1, 2]]}]})",
        "pulse.json");
    ASSERT_NE(clip, nullptr);
    Engine engine(std::make_unique<FixedClock>(kStep));
    GameObject* lamp = engine.CreateGameObject("Lamp");
    Glow* glow = lamp->AddComponent<Glow>();
    auto* anim = lamp->AddComponent<Animation>();
    anim->AddClip(clip);
    anim->Play("Pulse");
    engine.Run(2);
    EXPECT_FLOAT_EQ(glow->intensity, 1);
    EXPECT_EQ(AnimationProperties::Get(id, *lamp), 1);
}

TEST(AnimationProperties, ClipsDriveRectsImagesAndCanvasGroups) {
    Engine engine(std::make_unique<FixedClock>(kStep));
    GameObject* root = engine.CreateGameObject("Canvas");
    root->AddComponent<Canvas>();
    GameObject* panel = engine.CreateGameObject("Panel", root->GetTransform());
    auto* rect = panel->AddComponent<RectTransform>();
    auto* group = panel->AddComponent<CanvasGroup>();
    GameObject* bar = engine.CreateGameObject("Bar", panel->GetTransform());
    bar->AddComponent<RectTransform>();
    auto* image = bar->AddComponent<Image>();

    auto clip = std::make_shared<AnimationClip>("In");
    clip->SetCurve("", AnimProperty::AnchoredPositionY, AnimationCurve::Linear(0, -200, 1, 0));
    clip->SetCurve("", AnimProperty::SizeDeltaX, AnimationCurve::Linear(0, 100, 1, 300));
    clip->SetCurve("", AnimProperty::CanvasGroupAlpha, AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("Bar", AnimProperty::ImageFillAmount, AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("Bar", AnimProperty::ImageColorG, AnimationCurve::Linear(0, 1, 1, 0));
    auto* anim = panel->AddComponent<Animation>();
    anim->AddClip(clip);
    anim->SetIgnoreTimeScale(true);  // menus animate during a pause
    engine.Time().SetTimeScale(0);
    anim->Play("In");
    engine.Run(2);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -100);
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, 200);
    EXPECT_FLOAT_EQ(rect->SizeDelta().y, 100);  // the other axis is left alone
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(image->GetColor().g, 0.5f);
    EXPECT_FLOAT_EQ(image->GetColor().r, 1);
    engine.Run(2);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 0);
    EXPECT_FALSE(anim->IsPlaying());
}

TEST(AnimationProperties, TransformAndSpriteChannels) {
    Engine engine(std::make_unique<FixedClock>(kStep));
    GameObject* o = engine.CreateGameObject("Decor");
    o->GetTransform()->SetLocalPosition({1, 2, 3});
    for (auto [id, v] : {std::pair{AnimProperty::LocalPositionY, 7.0f}, {AnimProperty::LocalScaleX, 2.0f},
                         {AnimProperty::LocalEulerZ, 90.0f}}) {
        EXPECT_TRUE(AnimationProperties::Set(id, *o, v));
        EXPECT_NEAR(*AnimationProperties::Get(id, *o), v, 1e-4f);
    }
    EXPECT_EQ(o->GetTransform()->LocalPosition(), Vector3(1, 7, 3));
    EXPECT_FALSE(AnimationProperties::Set(AnimProperty::SpriteColorR, *o, 0.5f));  // no renderer
    EXPECT_EQ(AnimationProperties::Get(AnimProperty::SpriteColorR, *o), std::nullopt);
    EXPECT_FALSE(AnimationProperties::Set(9999, *o, 1));
}

}  // namespace
