#pragma once
// A bonus creature: announced by its sound, it walks from one marker to the other and can
// be caught while it is on screen. Caught, it pays its coins once, shows them rising over
// the spot and runs off in its catch animation; never caught, it leaves and pays nothing.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "framework/calyx/animation/SpriteAnimationData.h"
#include "framework/calyx/audio/AudioManager.h"
#include "framework/calyx/fx/Haptic.h"

namespace engine {
class Collider;
class GameObject;
class SpriteRenderer;
struct PointerEventData;
}  // namespace engine

namespace calyx {
class SpriteAnimation;
}

namespace duskmere {

class Feedback_Coins;
class IGameplayManager;

class SpecialElement : public engine::Component {
public:
    // The layer of the creatures' colliders, seen by no other query.
    static constexpr int mk_iLayer = 10;

    void Init(IGameplayManager* kGameplayManager);
    void Spawn(engine::Vector3 vStartPosition, engine::Vector3 vTargetPosition, int iCoins);
    void Pause();
    void Resume();
    // Catch it: ignored off screen, before it is on screen and once caught.
    void Hit();
    bool IsHittable() const;

    engine::Vector3 Target() const { return m_vTarget; }
    int Coins() const { return m_iCoins; }
    bool IsPaused() const { return m_bIsPaused; }
    float Speed() const { return m_fCurrentSpeed; }
    bool AlreadyHit() const { return m_bAlreadyHit; }
    Feedback_Coins* FeedbackCoins() const { return m_kFeedbackCoins.Get(); }

    // The pop-up lives on the interface canvas; the manager hands each element its own.
    void SetFeedback(engine::GameObject* oHolder, Feedback_Coins* kFeedback);

    // ---- authored ----
    engine::Ref<engine::SpriteRenderer> m_kRenderer;
    engine::Ref<engine::Collider> m_kCollider;
    float m_fSpeed = 1;
    float m_fSpeedEscapeMul = 2;
    engine::Vector2 m_vSpeedModifier{0, 0};
    engine::Ref<calyx::SpriteAnimation> m_kAnimator;
    calyx::SpriteAnimationDataPtr m_kAnimWalk;
    calyx::SpriteAnimationDataPtr m_kAnimHit;
    engine::Ref<calyx::SpriteAnimation> m_kButtonAnimator;
    engine::AudioClipPtr m_kSFXSpawn;
    engine::AudioClipPtr m_kSFXHit;
    engine::AudioClipPtr m_kSFXLoop;
    calyx::eHaptic m_eHitHaptic = calyx::eHaptic::INVALID;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Life();
    engine::Routine WaitForSpawnSound();
    void OnWorldPointerDown(const engine::PointerEventData& kData);
    bool IsOnScreen() const;
    void ShowCoins();

    engine::Vector3 m_vTarget;
    int m_iCoins = 0;
    bool m_bIsPaused = false;
    float m_fCurrentSpeed = 0;
    bool m_bAlreadyHit = false;
    bool m_bSpawnSoundDone = false;
    engine::Ref<IGameplayManager> m_kGameplayManager;
    calyx::AudioManager::SourceRef m_kSourceLoop;
    engine::Ref<engine::GameObject> m_oFeedbackCanvas;
    engine::Ref<Feedback_Coins> m_kFeedbackCoins;
};

}  // namespace duskmere
