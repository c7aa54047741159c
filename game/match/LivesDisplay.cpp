#include "game/match/LivesDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/calyx/math/Damping.h"
#include "framework/calyx/math/VectorUtils.h"
#include "game/content/ArtManifest.h"
#include "game/core/IGameplayManager.h"
#include "game/core/Palette.h"

namespace duskmere {

namespace {

// Where a world point shows on the canvas, in anchored units.
engine::Vector2 CanvasPoint(const engine::Canvas* kCanvas, engine::Vector3 vWorld, const engine::Camera* kCamera) {
    engine::RectTransform* rt = kCanvas ? kCanvas->GetRectTransform() : nullptr;
    if (!rt) return {};
    const engine::Vector3 v = calyx::VectorUtils::WorldToAnchoredPos(*rt, vWorld, kCamera);
    return {v.x, v.y};
}

engine::RectTransform* Rect(engine::GameObject& o, engine::Vector2 vSize, engine::Vector2 vPos = {}) {
    auto* rt = o.AddComponent<engine::RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(vSize);
    rt->SetAnchoredPosition(vPos);
    return rt;
}

engine::Text* Number(engine::GameObject& o, float fSize, engine::Color c) {
    auto* t = o.AddComponent<engine::Text>();
    t->SetFontSize(fSize);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->SetColor(c);
    t->SetRaycastTarget(false);
    return t;
}

void BuildHeartAndLives(engine::GameObject& oRoot) {
    engine::Engine& e = oRoot.GetEngine();
    Rect(oRoot, {160, 90});
    // The animated part is the pop-up's own object, so it is free again when switched off.
    auto* h = oRoot.AddComponent<HeartAndLives>();
    h->m_tTransform = oRoot.GetComponent<engine::RectTransform>();
    engine::GameObject* oHeart = e.CreateGameObject("Heart", oRoot.GetTransform());
    Rect(*oHeart, {72, 72}, {-34, 0});
    auto* heart = oHeart->AddComponent<engine::Image>();
    heart->SetSprite(ArtManifest::Of(e).Sprite("ui/heart"));
    heart->SetRaycastTarget(false);
    engine::GameObject* oText = e.CreateGameObject("Change", oRoot.GetTransform());
    Rect(*oText, {100, 80}, {40, 0});
    h->m_imgHeart = heart;
    h->m_tLives = Number(*oText, 50, palette::Cream);
    // Rises 110 units, slowing, and fades out over its second half.
    h->m_crvTranslationY = engine::AnimationCurve::EaseInOut(0, 0, 1.1f, 110);
    h->m_crvAlpha = engine::AnimationCurve::Linear(0, 1, 0.55f, 1);
    h->m_crvAlpha.AddKey(1.1f, 0);
    h->m_crvAlpha.SetLinearTangents();
    h->m_vOffset = {-30, 30};
    oRoot.SetActive(false);
}

void BuildLifeOverBelly(engine::GameObject& oRoot) {
    engine::Engine& e = oRoot.GetEngine();
    Rect(oRoot, {132, 64});
    // A dark lozenge under the number keeps it readable over any board.
    auto* back = oRoot.AddComponent<engine::Image>();
    back->SetSprite(ArtManifest::Of(e).Sprite("ui/panel"));
    back->SetColor({0.08f, 0.05f, 0.17f, 0.75f});
    back->SetRaycastTarget(false);
    engine::GameObject* oHeart = e.CreateGameObject("Heart", oRoot.GetTransform());
    Rect(*oHeart, {48, 48}, {-36, 0});
    auto* heart = oHeart->AddComponent<engine::Image>();
    heart->SetSprite(ArtManifest::Of(e).Sprite("ui/heart"));
    heart->SetRaycastTarget(false);
    engine::GameObject* oText = e.CreateGameObject("Lives", oRoot.GetTransform());
    Rect(*oText, {80, 60}, {24, 0});
    auto* l = oRoot.AddComponent<LifeOverBelly>();
    l->m_tLives = Number(*oText, 42, palette::Cream);
    l->m_fSmoothTime = 1.0f;
    l->m_vOffsetRange = {8, 8};
    l->m_vOffsetTimerRange = {1.5f, 3.0f};
    oRoot.SetActive(false);
}

}  // namespace

// ---------------------------------------------------------------- heart pop-up

void HeartAndLives::OnCreate() {
    if (engine::Text* t = m_tLives.Get()) m_cTextOriginal = t->GetColor();
}

std::string HeartAndLives::FormatChange(int iChange) {
    if (iChange > 0) return "+" + std::to_string(iChange);
    return std::to_string(iChange);
}

void HeartAndLives::Show(const engine::Camera* kCamera, engine::Vector3 vWorld, int iChange) {
    engine::Vector2 p = CanvasPoint(engine::Canvas::RootCanvasOf(*GetGameObject()), vWorld, kCamera);
    p.x += m_kRandom.Range(m_vOffset.x, m_vOffset.y);
    p.y += m_kRandom.Range(m_vOffset.x, m_vOffset.y);
    if (auto* rt = GetGameObject()->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(p);
    GetGameObject()->SetActive(true);
    if (engine::Image* heart = m_imgHeart.Get()) heart->SetColor(engine::Color::White());
    if (engine::Text* text = m_tLives.Get()) {
        text->SetColor(m_cTextOriginal);
        text->SetText(FormatChange(iChange));
    }
    engine::RectTransform* rt = m_tTransform.Get();
    if (rt) rt->GetGameObject()->SetActive(true);
    m_vStart = rt ? rt->AnchoredPosition() : engine::Vector2{};
    m_fElapsed = 0;
    Apply(0);
}

void HeartAndLives::Apply(float fElapsed) {
    if (engine::RectTransform* rt = m_tTransform.Get(); rt && !m_crvTranslationY.Empty())
        rt->SetAnchoredPosition({m_vStart.x, m_vStart.y + m_crvTranslationY.Evaluate(std::min(fElapsed, m_crvTranslationY.Duration()))});
    if (!m_crvAlpha.Empty()) {
        const float a = m_crvAlpha.Evaluate(std::min(fElapsed, m_crvAlpha.Duration()));
        if (engine::Image* heart = m_imgHeart.Get()) heart->SetAlpha(a);
        if (engine::Text* text = m_tLives.Get()) text->SetAlpha(a);
    }
}

void HeartAndLives::OnFrame() {
    if (m_fElapsed < 0) return;
    // Real time: the pop-up finishes even while the match is paused.
    m_fElapsed += GetEngine().Time().UnscaledDeltaTime();
    Apply(m_fElapsed);
    if (m_fElapsed < m_crvTranslationY.Duration() || m_fElapsed < m_crvAlpha.Duration()) return;
    m_fElapsed = -1;
    if (engine::RectTransform* r = m_tTransform.Get()) r->GetGameObject()->SetActive(false);
}

// ---------------------------------------------------------------- lives counter

void LifeOverBelly::OnCreate() {
    m_cMain = engine::Camera::Main(GetEngine());
    m_vOffset = {0, 0};
}

void LifeOverBelly::Show(IGameplayManager* kGameplayManager, engine::Transform* tTarget) {
    GetGameObject()->SetActive(true);
    m_kGameplayManager = kGameplayManager;
    m_tTarget = tTarget;
    if (!m_cMain) m_cMain = engine::Camera::Main(GetEngine());
    if (auto* rt = GetGameObject()->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(TargetPoint() + m_vOffset);
    m_vVelocity = {0, 0};
}

void LifeOverBelly::UpdateLives(int iLives) {
    if (iLives == m_iShown) return;
    m_iShown = iLives;
    if (engine::Text* t = m_tLives.Get()) t->SetText(std::to_string(iLives));
}

void LifeOverBelly::Hide() { GetGameObject()->SetActive(false); }

void LifeOverBelly::SetVeiled(bool bVeiled) {
    if (bVeiled == m_bVeiled || !m_tTarget) return;
    m_bVeiled = bVeiled;
    GetGameObject()->SetActive(!bVeiled);
    if (!bVeiled)
        if (auto* rt = GetGameObject()->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(TargetPoint());
}

engine::Vector2 LifeOverBelly::TargetPoint() const {
    const engine::Transform* t = m_tTarget.Get();
    return t ? CanvasPoint(m_kCanvas.Of(*GetGameObject()), t->Position(), m_cMain.Get()) : engine::Vector2{};
}

engine::Vector2 LifeOverBelly::Position() const {
    const auto* rt = GetGameObject()->GetComponent<engine::RectTransform>();
    return rt ? rt->AnchoredPosition() : engine::Vector2{};
}

engine::RectTransform* LifeOverBelly::OwnRect() {
    const engine::GameObject* go = GetGameObject();
    if (go->ComponentRevision() != m_uRectRevision) {
        m_kRect = go->GetComponent<engine::RectTransform>();
        m_uRectRevision = go->ComponentRevision();
    }
    return m_kRect;
}

void LifeOverBelly::OnFrame() {
    if (!m_tTarget) return;
    engine::RectTransform* rt = OwnRect();
    if (!rt) return;
    const engine::Vector2 target = TargetPoint();
    const IGameplayManager* gm = m_kGameplayManager.Get();
    // Paused: it sits exactly on its anchor, and drifts again from there on resume.
    if (gm && gm->CurrentPause() != eGameplayPauses::NONE) {
        rt->SetAnchoredPosition(target);
        return;
    }
    const float dt = GetEngine().Time().DeltaTime();
    if (m_fOffsetTimer <= 0) {
        m_vOffset = {m_kRandom.Range(-m_vOffsetRange.x, m_vOffsetRange.y), m_kRandom.Range(-m_vOffsetRange.x, m_vOffsetRange.y)};
        m_fOffsetTimer = m_kRandom.Range(m_vOffsetTimerRange.x, m_vOffsetTimerRange.y);
    } else {
        m_fOffsetTimer -= dt;
    }
    const engine::Vector2 p = rt->AnchoredPosition();
    const engine::Vector2 goal = target + m_vOffset;
    rt->SetAnchoredPosition({calyx::SmoothDamp(p.x, goal.x, m_vVelocity.x, m_fSmoothTime, dt),
                             calyx::SmoothDamp(p.y, goal.y, m_vVelocity.y, m_fSmoothTime, dt)});
}

void RegisterLivesTemplates(engine::Engine& kEngine) {
    if (!kEngine.Templates().Has(kHeartAndLivesTemplate)) kEngine.Templates().Register(kHeartAndLivesTemplate, BuildHeartAndLives);
    if (!kEngine.Templates().Has(kLifeOverBellyTemplate)) kEngine.Templates().Register(kLifeOverBellyTemplate, BuildLifeOverBelly);
}

}  // namespace duskmere
