/*
 * Builds the warning, bonus creature and coin pop-up objects in code and registers each builder
 * under its template name. A builder receives a root object, adds components and children to it,
 * and then hands those to the gameplay component through its public references. The numbers set
 * here are the tuning the gameplay classes start with.
 */
#include "game/waves/HazardTemplates.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/DiscCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/calyx/animation/ContinousCurveBased.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "game/core/Palette.h"
#include "game/core/SortingLayers.h"
#include "game/content/ArtManifest.h"
#include "game/content/GameContent.h"
#include "game/waves/Feedback_Coins.h"
#include "game/waves/SpawnAnticipation.h"
#include "game/waves/SpecialElement.h"

namespace duskmere {

namespace {

// Gives the object a fixed-size rectangle whose anchors and pivot all sit at the centre, so an
// anchored position set later is an offset from the middle of the parent.
engine::RectTransform* Rect(engine::GameObject& o, engine::Vector2 vSize) {
    auto* rt = o.AddComponent<engine::RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(vSize);
    return rt;
}

// Shared by both kinds of warning, which differ only in the art names passed in.
void BuildWarning(engine::GameObject& oRoot, const char* sSequence, const char* sStill) {
    const ArtManifest& kArt = ArtManifest::Of(oRoot.GetEngine());
    auto* rt = Rect(oRoot, {96, 96});
    auto* kImage = oRoot.AddComponent<engine::Image>();
    kImage->SetRaycastTarget(false);
    auto kClip = kArt.ClipOrStill(sSequence, sStill);
    // Gives the image a picture before the idle frames start to run; without a clip, or with an
    // empty one, no sprite is set.
    if (kClip && !kClip->m_asFrames.empty()) kImage->SetSprite(kClip->m_asFrames.front());
    kImage->SetAlpha(0);
    // A gentle beat: up a sixth and back in 0.8 s.
    auto* kPulse = oRoot.AddComponent<calyx::ContinuosScale>();
    kPulse->m_crvAnimation = engine::AnimationCurve::EaseInOut(0, 0, 0.4f, 0.16f);
    // The last key returns to the value of the first, so a repeat of the beat starts without a
    // jump.
    kPulse->m_crvAnimation.AddKey(0.8f, 0);
    kPulse->m_crvAnimation.SetSmoothTangents();
    auto* a = oRoot.AddComponent<SpawnAnticipation>();
    a->m_rcTransform = rt;
    a->m_kImage = kImage;
    a->m_kAnimIdle = kClip;
    a->m_kContinuosScale = kPulse;
}

void BuildSpecialElement(engine::GameObject& oRoot) {
    engine::Engine& e = oRoot.GetEngine();
    const ArtManifest& kArt = ArtManifest::Of(e);
    oRoot.SetLayer(SpecialElement::mk_iLayer);
    // The moth is drawn small; a third larger it reads at the screen's edge.
    oRoot.GetTransform()->SetLocalScale({1.3f, 1.3f, 1.3f});
    auto* kRenderer = oRoot.AddComponent<engine::SpriteRenderer>();
    kRenderer->SetSortingLayer(sorting::kEffects);
    kRenderer->SetSortingOrder(-5);
    // A finger-sized catch area (0.6 units once scaled) around the moth.
    auto* kCollider = oRoot.AddComponent<engine::DiscCollider>(0.46f);
    auto* kAnimator = oRoot.AddComponent<calyx::SpriteAnimation>();
    kAnimator->SetTarget(kRenderer);
    engine::GameObject* oPrompt = e.CreateGameObject("ButtonPrompt", oRoot.GetTransform());
    // The button prompt has its own animator on a child object, apart from the one that plays the
    // creature's frames.
    auto* kPrompt = oPrompt->AddComponent<calyx::SpriteAnimation>();
    auto* s = oRoot.AddComponent<SpecialElement>();
    s->m_kRenderer = kRenderer;
    s->m_kCollider = kCollider;
    s->m_kAnimator = kAnimator;
    s->m_kButtonAnimator = kPrompt;
    s->m_kAnimWalk = kArt.ClipOrStill("bonus/walk", "bonus/walk_0");
    s->m_kAnimHit = kArt.ClipOrStill("bonus/hit", "bonus/hit_4");
    // The first walking frame stands in until the animator sets one, and is skipped when the clip
    // is missing or empty.
    if (s->m_kAnimWalk && !s->m_kAnimWalk->m_asFrames.empty()) kRenderer->SetSprite(s->m_kAnimWalk->m_asFrames.front());
    // Across a 19-unit screen in about eight seconds; a little faster now and then.
    s->m_fSpeed = 2.4f;
    s->m_vSpeedModifier = {0.0f, 0.6f};
    s->m_fSpeedEscapeMul = 2.0f;
    s->m_kSFXSpawn = GameContent::Sound(e, "Bonus/Spawn");
    s->m_kSFXHit = GameContent::Sound(e, "Bonus/Hit");
    s->m_kSFXLoop = GameContent::Sound(e, "Bonus/Steps");
    s->m_eHitHaptic = calyx::eHaptic::Success;
}

// The root is only a holder and stays as it is; the PopUp child carries Feedback_Coins and is what
// rises, shows and hides. This leaves the owner free to place the holder without disturbing the
// animated offset.
void BuildFeedbackCoins(engine::GameObject& oRoot) {
    engine::Engine& e = oRoot.GetEngine();
    const ArtManifest& kArt = ArtManifest::Of(e);
    Rect(oRoot, {200, 80});
    engine::GameObject* oPopUp = e.CreateGameObject("PopUp", oRoot.GetTransform());
    Rect(*oPopUp, {200, 80});
    engine::GameObject* oText = e.CreateGameObject("Coins", oPopUp->GetTransform());
    auto* rtText = Rect(*oText, {140, 80});
    // Text and coin share the 200-unit width without touching: the text, 140 wide around -22,
    // covers -92 to 48, and the coin, 48 wide around 74, covers 50 to 98.
    rtText->SetAnchoredPosition({-22, 0});
    auto* kText = oText->AddComponent<engine::Text>();
    kText->SetFontSize(44);
    // Aligned towards the coin, so the amount stays next to it however many digits it has.
    kText->SetAlignment(engine::TextAnchor::MiddleRight);
    kText->SetColor(palette::Gold);
    kText->SetRaycastTarget(false);
    engine::GameObject* oCoin = e.CreateGameObject("Coin", oPopUp->GetTransform());
    auto* rtCoin = Rect(*oCoin, {48, 48});
    rtCoin->SetAnchoredPosition({74, 0});
    auto* kCoin = oCoin->AddComponent<engine::Image>();
    kCoin->SetSprite(kArt.Sprite("ui/coin"));
    kCoin->SetRaycastTarget(false);
    auto* f = oPopUp->AddComponent<Feedback_Coins>();
    f->m_tCoins = kText;
    f->m_kIcon = kCoin;
    // Rises 90 canvas units, slowing, while it holds and then fades.
    f->m_crvVertical = engine::AnimationCurve::EaseInOut(0, 20, 1.0f, 110);
    // Full opacity up to 0.5 s, then a straight fall to nothing at 1 s; at 0.75 s it is half. The
    // end matches that of the rise, so neither curve waits for the other.
    f->m_crvAlpha = engine::AnimationCurve::Linear(0, 1, 0.5f, 1);
    f->m_crvAlpha.AddKey(1.0f, 0);
    // Set after the last key is in, so that the hold stays level and the fall stays straight.
    f->m_crvAlpha.SetLinearTangents();
    // Off until Feedback_Coins::Show switches it on.
    oPopUp->SetActive(false);
}

}  // namespace

// The warning names are registered through lambdas because BuildWarning takes art names besides
// the root object; the other two builders fit as they are.
void RegisterHazardTemplates(engine::Engine& kEngine) {
    kEngine.Templates().Register(kAnticipationTemplate,
                                 [](engine::GameObject& o) { BuildWarning(o, "ui/warning", "ui/warning_0"); });
    kEngine.Templates().Register(kAnticipationMisstepTemplate, [](engine::GameObject& o) {
        BuildWarning(o, "ui/warning_friend", "ui/warning_friend_0");
    });
    kEngine.Templates().Register(kSpecialElementTemplate, BuildSpecialElement);
    kEngine.Templates().Register(kFeedbackCoinsTemplate, BuildFeedbackCoins);
}

}  // namespace duskmere
