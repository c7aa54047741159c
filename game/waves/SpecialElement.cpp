#include "game/waves/SpecialElement.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "framework/calyx/fx/HapticManager.h"
#include "framework/calyx/math/VectorUtils.h"
#include "game/core/IGameplayManager.h"
#include "game/core/IMatchStore.h"
#include "game/waves/Feedback_Coins.h"

namespace duskmere {

namespace {
// Close enough to count as arrived, as the engine's vector equality has it.
bool Approximately(engine::Vector3 a, engine::Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }
}  // namespace

void SpecialElement::OnCreate() {
    if (calyx::SpriteAnimation* kPrompt = m_kButtonAnimator.Get()) kPrompt->GetGameObject()->SetActive(false);
}

void SpecialElement::Init(IGameplayManager* kGameplayManager) {
    m_kGameplayManager = kGameplayManager;
    GetGameObject()->SetActive(false);
}

void SpecialElement::SetFeedback(engine::GameObject* oHolder, Feedback_Coins* kFeedback) {
    m_oFeedbackCanvas = oHolder;
    m_kFeedbackCoins = kFeedback;
    if (oHolder) oHolder->SetActive(false);
}

void SpecialElement::OnEnable() {
    engine::EventSystem::Of(GetEngine()).OnWorldPointerDown.Subscribe(this, &SpecialElement::OnWorldPointerDown);
}

void SpecialElement::OnDisable() {
    if (engine::EventSystem* es = engine::EventSystem::Find(GetEngine()))
        es->OnWorldPointerDown.Unsubscribe(this, &SpecialElement::OnWorldPointerDown);
    calyx::AudioManager::StopSFXLoop(m_kSourceLoop);
    if (engine::Collider* c = m_kCollider.Get()) c->SetEnabled(false);
}

void SpecialElement::OnDestroy() { calyx::AudioManager::StopSFXLoop(m_kSourceLoop); }

void SpecialElement::Spawn(engine::Vector3 vStartPosition, engine::Vector3 vTargetPosition, int iCoins) {
    GetGameObject()->SetActive(true);
    GetTransform()->SetPosition(vStartPosition);
    m_vTarget = vTargetPosition;
    m_iCoins = iCoins;
    if (engine::Collider* c = m_kCollider.Get()) c->SetEnabled(false);
    m_bAlreadyHit = false;
    if (engine::GameObject* o = m_oFeedbackCanvas.Get()) o->SetActive(false);
    StopAllRoutines();
    StartRoutine(Life());
}

void SpecialElement::Pause() {
    m_bIsPaused = true;
    if (calyx::SpriteAnimation* a = m_kAnimator.Get()) a->Pause();
}

void SpecialElement::Resume() {
    m_bIsPaused = false;
    if (calyx::SpriteAnimation* a = m_kAnimator.Get()) a->Resume();
}

bool SpecialElement::IsHittable() const {
    const engine::Collider* c = m_kCollider.Get();
    return c && c->IsEnabled();
}

bool SpecialElement::IsOnScreen() const {
    return calyx::VectorUtils::IsInCameraViewport(GetEngine(), GetTransform()->Position());
}

engine::Routine SpecialElement::WaitForSpawnSound() {
    const engine::AudioClipPtr kClip = m_kSFXSpawn;
    // Sound off or nothing to play: the service plays nothing and the creature goes at once.
    if (!kClip || !calyx::AudioManager::Instance() || !calyx::AudioManager::IsSoundActive()) co_return;
    m_bSpawnSoundDone = false;
    calyx::AudioManager::PlaySFXAt(kClip, GetTransform()->Position(), 1.0f,
                                   calyx::AudioManager::Callback(this, [](engine::Component& c) {
                                       static_cast<SpecialElement&>(c).m_bSpawnSoundDone = true;
                                   }));
    // The service can also drop a sound without a word (no free source); the clip's own
    // length bounds the wait, counted only while the match is not in its menu.
    const float fLimit = kClip->Length() + 0.1f;
    float fWaited = 0;
    while (!m_bSpawnSoundDone && fWaited < fLimit) {
        co_await engine::NextFrame();
        if (!m_bIsPaused) fWaited += GetEngine().Time().UnscaledDeltaTime();
    }
}

engine::Routine SpecialElement::Life() {
    engine::Engine& e = GetEngine();
    m_fCurrentSpeed = m_fSpeed + e.Random().Range(m_vSpeedModifier.x, m_vSpeedModifier.y);
    const engine::Vector3 vDirection = (m_vTarget - GetTransform()->Position()).Normalized();
    if (engine::SpriteRenderer* r = m_kRenderer.Get()) r->SetFlipX(vDirection.x > 0);
    if (calyx::SpriteAnimation* a = m_kAnimator.Get(); a && m_kAnimWalk) a->PlayLoop(m_kAnimWalk);

    co_await WaitForSpawnSound();
    if (m_kSFXLoop) m_kSourceLoop = calyx::AudioManager::LoopSFXAt(m_kSFXLoop, GetTransform());

    for (;;) {
        engine::Transform* t = GetTransform();
        if (Approximately(t->Position(), m_vTarget)) {
            calyx::AudioManager::StopSFXLoop(m_kSourceLoop);
            GetGameObject()->SetActive(false);
            co_return;
        }
        if (m_bIsPaused) {
            while (m_bIsPaused) co_await engine::NextFrame();
            continue;
        }
        const float fStep = e.Time().DeltaTime() * m_fCurrentSpeed;
        const engine::Vector3 vToTarget = m_vTarget - t->Position();
        if (fStep * fStep >= vToTarget.SqrMagnitude())
            t->SetPosition(m_vTarget);
        else
            t->SetPosition(t->Position() + vDirection * fStep);
        if (engine::Collider* c = m_kCollider.Get()) c->SetEnabled(!m_bAlreadyHit && IsOnScreen());
        co_await engine::NextFrame();
    }
}

void SpecialElement::Hit() {
    if (!IsHittable() || m_bAlreadyHit) return;
    m_bAlreadyHit = true;
    m_fCurrentSpeed *= m_fSpeedEscapeMul;
    if (engine::Collider* c = m_kCollider.Get()) c->SetEnabled(false);
    const IGameplayManager* gm = m_kGameplayManager.Get();
    if (IMatchStore* kStore = gm ? gm->MatchStoreManager() : nullptr)
        kStore->EarnMoney(m_iCoins);
    else
        engine::Log::Error("SpecialElement - Hit(). There is no match store to pay {} coins", m_iCoins);
    engine::Ref<SpecialElement> kSelf(this);
    if (calyx::SpriteAnimation* a = m_kAnimator.Get(); a && m_kAnimHit)
        a->PlayOnce(m_kAnimHit, [kSelf] {
            if (SpecialElement* s = kSelf.Get()) s->GetGameObject()->SetActive(false);
        });
    else
        GetGameObject()->SetActive(false);
    if (m_kSFXHit) calyx::AudioManager::PlaySFXAt(m_kSFXHit, GetTransform()->Position());
    if (m_eHitHaptic != calyx::eHaptic::INVALID) calyx::HapticManager::Haptic(m_eHitHaptic);
    ShowCoins();
}

void SpecialElement::ShowCoins() {
    engine::GameObject* oHolder = m_oFeedbackCanvas.Get();
    Feedback_Coins* kFeedback = m_kFeedbackCoins.Get();
    if (!oHolder || !kFeedback) return;
    // Over the spot of the catch, on the interface canvas: it stays there while the
    // creature runs off or vanishes.
    engine::Canvas* kCanvas = engine::Canvas::RootCanvasOf(*oHolder);
    engine::RectTransform* rtCanvas = kCanvas ? kCanvas->GetRectTransform() : nullptr;
    if (auto* rt = oHolder->GetComponent<engine::RectTransform>(); rt && rtCanvas) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        const engine::Vector3 v = calyx::VectorUtils::WorldToAnchoredPos(*rtCanvas, GetTransform()->Position());
        rt->SetAnchoredPosition({v.x, v.y});
    }
    oHolder->SetActive(true);
    engine::Ref<engine::GameObject> kHolder(oHolder);
    kFeedback->Show(m_iCoins, [kHolder] {
        if (engine::GameObject* o = kHolder.Get()) o->SetActive(false);
    });
}

void SpecialElement::OnWorldPointerDown(const engine::PointerEventData& kData) {
    engine::Collider* c = m_kCollider.Get();
    const engine::Camera* kCamera = engine::Camera::Main(GetEngine());
    // Under the menu the battleground takes no taps.
    if (!c || !c->IsEnabled() || !kCamera || m_bIsPaused) return;
    const engine::Vector3 vWorld = kCamera->ScreenToWorldPoint({kData.position.x, kData.position.y, 0});
    if (c->OverlapPoint({vWorld.x, vWorld.y})) Hit();
}

}  // namespace duskmere
