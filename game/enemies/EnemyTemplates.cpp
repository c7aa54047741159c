/*
 * Builds the enemy templates in code: one builder per kind is registered under the kind's template
 * path and puts the object together when it is run. BuildEnemy first makes the body, the hit
 * target and the life bar, then has AddBehaviour add the kind's own class and visuals, and last
 * fills in the fields all kinds share. The order matters, as behaviours hang effects on the hit
 * target and the shared fields are set on the behaviour. Art and sounds come from a KindArt, which
 * all builds of one kind share.
 */
#include "game/enemies/EnemyTemplates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "game/content/ArtManifest.h"
#include "game/content/GameContent.h"
#include "game/content/ParticleLook.h"
#include "game/core/KeepUpright.h"
#include "game/core/Palette.h"
#include "game/core/SortingLayers.h"
#include "game/enemies/BaseEnemy.h"
#include "game/enemies/BossEnemy.h"
#include "game/enemies/BuffTint.h"
#include "game/enemies/DestroyerBoss.h"
#include "game/enemies/Dynamo.h"
#include "game/enemies/EnemyDataManager.h"
#include "game/enemies/FlyingEnemy.h"
#include "game/enemies/GeneratorBoss.h"
#include "game/enemies/GhostEnemy.h"
#include "game/enemies/InhibitorBoss.h"
#include "game/enemies/LeaderEnemy.h"
#include "game/enemies/MissStepEnemy.h"
#include "game/enemies/ParasolStep.h"
#include "game/enemies/SplitEnemy.h"

namespace duskmere {

namespace {

// A kind's sequence from the art ("enemies/<Kind>/walk"), or its first frame held when the
// art has no such sequence.
calyx::SpriteAnimationDataPtr KindClip(const ArtManifest& kArt, const std::string& sFolder, const char* sName) {
    return kArt.ClipOrStill(sFolder + "/" + sName, sFolder + "/" + sName + "_0");
}

engine::ParticleSystem* MakeEffect(engine::Engine& kEngine, engine::Transform* tParent, const char* sName,
                                   const ParticleLook& kLook, engine::SpritePtr kSprite) {
    // The effect gets an object of its own under tParent, so it follows the parent and can still
    // be offset from it.
    engine::GameObject* o = kEngine.CreateGameObject(sName, tParent);
    return ApplyParticleLook(*o, kLook, sorting::kEffects, std::move(kSprite));
}

// One-shot and looping looks of the kinds' own behaviours, in the board's palette.
ParticleLook Burst(const char* sSprite, engine::Color cFrom, engine::Color cTo, int iCount, float fSpeed,
                   float fLifetime, float fSize) {
    ParticleLook l;
    l.sSprite = sSprite;
    l.cFrom = cFrom;
    l.cTo = cTo;
    // The values passed in are upper ends: sizes and lifetimes start at 0.6 of them, speeds at
    // half. A size of 0.3, a speed of 1.2 and a lifetime of 0.6 give 0.18 to 0.3, 0.6 to 1.2 and
    // 0.36 to 0.6.
    l.kSize = {fSize * 0.6f, fSize};
    l.kSpeed = {fSpeed * 0.5f, fSpeed};
    l.kLifetime = {fLifetime * 0.6f, fLifetime};
    l.iBurst = iCount;
    l.fDuration = fLifetime;
    l.bAdditive = true;
    l.fBox = 0.2f;
    // At least 32, and more for a larger burst, so the cap does not cut a burst short: 14 gives 32
    // and 40 gives 40.
    l.iMaxParticles = std::max(32, iCount);
    l.iSortingOrder = 8;
    return l;
}

ParticleLook Stream(const char* sSprite, engine::Color cFrom, engine::Color cTo, float fRate, float fSpeed,
                    float fLifetime, float fSize, bool bWorld = false) {
    // A burst of 0 particles with a rate and a loop set on top. The cap is then 32, and the
    // duration that Burst took from the lifetime is replaced below.
    ParticleLook l = Burst(sSprite, cFrom, cTo, 0, fSpeed, fLifetime, fSize);
    l.fRate = fRate;
    l.bLoop = true;
    l.fDuration = 1;
    // In world space the particles stay where they were emitted while the enemy walks on;
    // otherwise they travel with it.
    l.bWorldSpace = bWorld;
    return l;
}

bool IsFlyingKind(eEnemyType e) {
    // This list decides the class, the shadow, the lift and the drawing order, so a new flying
    // kind has to be added here to get them.
    return e == eEnemyType::TinyWings || e == eEnemyType::AngryBird || e == eEnemyType::Mosquito ||
           e == eEnemyType::TigerMosquito;
}

// The class each kind carries, with its own authored values and visuals.
BaseEnemy* AddBehaviour(engine::GameObject& oRoot, eEnemyType eKind, engine::Transform* tHit) {
    engine::Engine& kEngine = oRoot.GetEngine();
    const ArtManifest& kArt = ArtManifest::Of(kEngine);
    const std::string sFolder = EnemyDataManager::GetTemplateLocation(eKind);
    engine::Transform* tRoot = oRoot.GetTransform();
    auto clip = [&](const char* sName) { return KindClip(kArt, sFolder, sName); };
    auto fx = [&](engine::Transform* tParent, const char* sName, const ParticleLook& kLook) {
        // The sprite is looked up by the name the look carries, so a caller only has to prepare
        // the look.
        return MakeEffect(kEngine, tParent, sName, kLook, kArt.Sprite(kLook.sSprite));
    };
    using namespace palette;

    // Flyers leave before the switch, so a case for one of them below would not be reached.
    if (IsFlyingKind(eKind)) return oRoot.AddComponent<FlyingEnemy>();
    switch (eKind) {
        case eEnemyType::LeaderIncreaseSpeed:
        case eEnemyType::LeaderIncreaseResistance: {
            const bool bSpeed = eKind == eEnemyType::LeaderIncreaseSpeed;
            // Both sides are cast to the common base, because the conditional operator cannot join
            // two unrelated derived pointer types by itself.
            LeaderEnemy* k = bSpeed ? static_cast<LeaderEnemy*>(oRoot.AddComponent<LeaderSpeedEnemy>())
                                    : static_cast<LeaderEnemy*>(oRoot.AddComponent<LeaderResistanceEnemy>());
            k->m_kAnimLaunch = clip("launch");
            ParticleLook l = Burst("fx/wisp", bSpeed ? Amber : Sky, bSpeed ? Gold : Lilac, 28, 2.2f, 0.7f, 0.28f);
            // Narrows the box of 0.2 that Burst sets, so the particles start close to one point.
            l.fBox = 0.05f;
            k->m_kVFXEffect = fx(tHit, "VFX_Effect", l);
            k->m_kSFXLaunchEffect = GameContent::Sounds(kEngine, "Enemies/LeaderEffect");
            return k;
        }
        case eEnemyType::Dynamo: {
            auto* k = oRoot.AddComponent<Dynamo>();
            k->m_kAnimInvincible = clip("invincible");
            k->m_sndShieldSound = GameContent::Sounds(kEngine, "Enemies/Shield");
            // Built without fx, because the field takes the game object and fx hands back its
            // particle system.
            engine::GameObject* o = kEngine.CreateGameObject("InvincibilityFX", tHit);
            ApplyParticleLook(*o, Stream("fx/spark", Spark, Sky, 24, 0.9f, 0.35f, 0.16f), sorting::kEffects);
            k->m_oInvincibilityFX = o;
            return k;
        }
        case eEnemyType::Parasol: {
            auto* k = oRoot.AddComponent<ParasolStep>();
            k->m_kAnimUmbrellaOpen = clip("umbrella_open");
            k->m_kAnimUmbrellaLoop = clip("umbrella_loop");
            k->m_kAnimUmbrellaClose = clip("umbrella_close");
            k->m_sndShieldSound = GameContent::Sounds(kEngine, "Enemies/Shield");
            return k;
        }
        case eEnemyType::Misstep: {
            auto* k = oRoot.AddComponent<MissStepEnemy>();
            k->m_kSFXLifeUp = GameContent::Sounds(kEngine, "Match/LifeUp");
            ParticleLook l = Stream("fx/glow_dot", Leaf, Mint, 5, 0.25f, 0.9f, 0.16f);
            l.bAdditive = true;
            l.fBox = 0.3f;
            k->m_kVFXFriend = fx(tHit, "VFX_Friend", l);
            // Relative to the hit target, which sits 0.1 above the root at scale 1, so the effect
            // is 0.45 above the root.
            k->m_kVFXFriend->GetTransform()->SetLocalPosition({0, 0.35f, 0});
            return k;
        }
        case eEnemyType::HeavyFootBoss: return oRoot.AddComponent<HeavyFootBoss>();
        case eEnemyType::DestroyerBoss: {
            auto* k = oRoot.AddComponent<DestroyerBoss>();
            k->m_kAnimDown = clip("down");
            k->m_kAnimUp = clip("up");
            k->m_fWaitBeforeDestroy = 0.6f;
            k->m_fWaitAfterDestroy = 0.5f;
            k->m_fDestroyDistance = 0.6f;
            k->m_kSFXTowerDestroy = GameContent::Sounds(kEngine, "Towers/Destroy");
            // This boss's effects hang on the root and not on the hit target, so they start from
            // the level the enemy stands on.
            k->m_kVFXCover = fx(tRoot, "VFX_Cover", Stream("fx/puff", Mauve, Indigo, 3, 0.1f, 1.2f, 0.5f));
            // The last argument chooses world space, so the particles trail behind the boss as it
            // walks.
            k->m_kVFXWalk = fx(tRoot, "VFX_Walk", Stream("fx/puff", Haze, Lilac, 6, 0.25f, 0.6f, 0.22f, true));
            k->m_kVFXDown = fx(tRoot, "VFX_Down", Burst("fx/puff", Haze, Mauve, 14, 1.2f, 0.6f, 0.3f));
            k->m_kVFXUp = fx(tRoot, "VFX_Up", Burst("fx/puff", Haze, Lilac, 10, 0.9f, 0.5f, 0.26f));
            // The wreck: splinters, embers and smoke where the tower stood.
            ParticleLook l = Burst("fx/spark", Ember, Ink, 36, 2.4f, 1.1f, 0.26f);
            // Additive blending can only brighten what lies behind, so it is turned off to let the
            // wreck's colours cover the board.
            l.bAdditive = false;
            l.fBox = 0.5f;
            k->m_kVFXDestroy = fx(tRoot, "VFX_Destroy", l);
            return k;
        }
        case eEnemyType::GeneratorBoss: {
            auto* k = oRoot.AddComponent<GeneratorBoss>();
            k->m_kAnimSpit = clip("spit");
            k->m_kSFXSpit = GameContent::Sounds(kEngine, "Enemies/Spit");
            k->m_kVFXSpit = fx(tHit, "VFX_Spit", Stream("fx/wisp", Leaf, Teal, 30, 1.6f, 0.5f, 0.22f));
            k->m_vGenerationTimeRange = {4, 7};
            k->m_fSpawnDelay = 0.35f;
            // Each entry pairs kinds with numbers; the first has HalfStep with 3 and ShortStep
            // with 1. A kind named here needs a pool before it can be spawned, and EnemyManager's
            // LoadRoutine adds pools for the kinds a template reports through EnemiesUsed.
            k->m_akGenerations = {
                {{{eEnemyType::HalfStep, 3}, {eEnemyType::ShortStep, 1}}},
                {{{eEnemyType::PigDog, 2}, {eEnemyType::TinyWings, 1}}},
            };
            return k;
        }
        case eEnemyType::InhibitorBoss: {
            auto* k = oRoot.AddComponent<InhibitorBoss>();
            k->m_kAnimInhibit = clip("inhibit");
            k->m_kSFXInhibit = GameContent::Sounds(kEngine, "Towers/Inhibit");
            k->m_afInhibitorDelays = {5, 8};
            k->m_fTimeInhibition = 3;
            k->m_kVFXReactor = fx(tHit, "VFX_Reactor", Stream("fx/glow_dot", Rose, Wine, 14, 0.5f, 0.45f, 0.18f, true));
            k->m_kVFXReactor->GetTransform()->SetLocalPosition({-0.25f, 0, 0});
            k->m_kVFXInhibit = fx(tHit, "VFX_Inhibit", Burst("fx/wisp", Rose, Violet, 40, 3.5f, 0.8f, 0.3f));
            k->m_kVFXDeath = fx(tRoot, "VFX_Death", Burst("fx/spark", Rose, Ember, 30, 2.0f, 0.8f, 0.24f));
            return k;
        }
        case eEnemyType::GhostBoss: {
            auto* k = oRoot.AddComponent<GhostEnemy>();
            k->m_kAppear = clip("appear");
            k->m_kSFXAppear = GameContent::Sounds(kEngine, "Enemies/GhostAppear");
            k->m_kSFXDisappear = GameContent::Sounds(kEngine, "Enemies/GhostVanish");
            k->m_kVFXDissapear = fx(tHit, "VFX_Disappear", Burst("fx/wisp", Haze, Lilac, 24, 1.0f, 0.8f, 0.3f));
            k->m_fDelayTime = 0.8f;
            k->m_akTeleports = {{3, 9}, {6, 12}};
            k->m_akBackDamages = {{1000, 2}, {450, 2}};
            return k;
        }
        case eEnemyType::SplitBoss: {
            auto* k = oRoot.AddComponent<SplitEnemy>();
            k->m_kAnimSplit = clip("split");
            k->m_iSplits = 3;
            // Both lists have four entries for three splits, one for the whole boss and one for
            // each split after it. A change of m_iSplits has to change their lengths as well.
            k->m_afSplitScales = {1.0f, 0.8f, 0.65f, 0.5f};
            k->m_afSplitLives = {600, 220, 90, 40};
            // Both curves climb from 0 to 1, the one for the way down included; the first ends at
            // 0.45 and the second at 0.6.
            k->m_crvFlyUp = engine::AnimationCurve::EaseInOut(0, 0, 0.45f, 1);
            k->m_crvFlyDown = engine::AnimationCurve::EaseInOut(0, 0, 0.6f, 1);
            k->m_kSFXExplode = GameContent::Sounds(kEngine, "Enemies/Split");
            k->m_kSFXLand = GameContent::Sounds(kEngine, "Enemies/Land");
            k->m_kVFXBall = fx(tHit, "VFX_Ball", Stream("fx/glow_dot", Gold, Ember, 30, 0.8f, 0.4f, 0.3f));
            k->m_kVFXSmoke = fx(tRoot, "VFX_Smoke", Burst("fx/puff", Haze, Mauve, 18, 1.1f, 0.9f, 0.34f));
            k->m_kVFXGround = fx(tRoot, "VFX_Ground", Burst("fx/puff", Cream, Lilac, 14, 1.4f, 0.5f, 0.24f));
            return k;
        }
        // A kind without a case of its own gets the plain BaseEnemy, so a new kind needs an entry
        // above only for behaviour or visuals of its own.
        default: return oRoot.AddComponent<BaseEnemy>();
    }
}

// What every copy of a kind shares from the art and the sounds, looked up by name once for
// the template and its pool's copies rather than once per copy. Looked up again when the
// engine's art or content is no longer what it was resolved from.
struct KindArt {
    ArtManifest::Stamp kStamp;
    // Only compared with the current library and not read through, so a library that has since
    // gone does no harm here.
    const ContentLibrary* kContent = nullptr;

    // Null for a kind that does not fly; BuildEnemy reads it under the same IsFlyingKind test.
    engine::SpritePtr kShadow;
    engine::SpritePtr kBarBack;
    engine::SpritePtr kBarFill;
    calyx::SpriteAnimationDataPtr kIdle;
    calyx::SpriteAnimationDataPtr kWalk;
    calyx::SpriteAnimationDataPtr kDie;
    calyx::AudioClipVariants kBattlecry;
    calyx::AudioClipVariants kDeath;
    // The sprites of the buff effects' looks.
    engine::SpritePtr kFrozen;
    engine::SpritePtr kSlowDown;
    engine::SpritePtr kSpeedUp;
    engine::SpritePtr kShield;

    const KindArt& For(engine::Engine& kEngine, eEnemyType eKind) {
        const ArtManifest& kNowArt = ArtManifest::Of(kEngine);
        const ContentLibrary* kNowContent = GameContent::Of(kEngine);
        // Both must match for the stored values to be reused; a change of either looks all of them
        // up again. The refresh is done in place, so callers get a reference to this same object
        // either way.
        if (kStamp == kNowArt.CurrentStamp() && kContent == kNowContent) return *this;
        kStamp = kNowArt.CurrentStamp();
        kContent = kNowContent;
        const std::string sFolder = EnemyDataManager::GetTemplateLocation(eKind);
        kShadow = IsFlyingKind(eKind) ? kNowArt.Sprite("fx/shadow") : nullptr;
        kBarBack = kNowArt.Sprite("ui/lifebar_back");
        kBarFill = kNowArt.Sprite("ui/lifebar_fill");
        kIdle = KindClip(kNowArt, sFolder, "idle");
        kWalk = KindClip(kNowArt, sFolder, "walk");
        kDie = KindClip(kNowArt, sFolder, "death");
        kBattlecry = GameContent::Sounds(kEngine, "Enemies/BattleCry");
        kDeath = GameContent::Sounds(kEngine, "Enemies/Death");
        // Only the sprites of the buff looks are kept. BuildEnemy fetches the looks anew for each
        // copy and pairs them with these, so both places must name the same look.
        kFrozen = kNowArt.Sprite(ParticleLookOf(kEngine, eParticleLook::Frozen).sSprite);
        kSlowDown = kNowArt.Sprite(ParticleLookOf(kEngine, eParticleLook::SlowDown).sSprite);
        kSpeedUp = kNowArt.Sprite(ParticleLookOf(kEngine, eParticleLook::SpeedUp).sSprite);
        kShield = kNowArt.Sprite(ParticleLookOf(kEngine, eParticleLook::Shield).sSprite);
        return *this;
    }
};

// The shared wiring of every kind; the numbers come from the kind's record.
void BuildEnemy(engine::GameObject& oRoot, eEnemyType eKind, KindArt& kKindArt) {
    engine::Engine& kEngine = oRoot.GetEngine();
    const bool bBoss = IsBossKind(eKind);
    // Applied to the Sprite child and not to the root, so a boss's life bar does not grow with it.
    // The heights of the bar and the hit target are multiplied by it instead.
    const float fScale = bBoss ? 1.6f : 1.0f;

    const KindArt& kArt = kKindArt.For(kEngine, eKind);

    engine::Transform* tRoot = oRoot.GetTransform();
    // Carried by a turning ring, the enemy still stands upright with its bar above its head.
    oRoot.AddComponent<KeepUpright>();
    // A flyer is drawn above the rings, its shadow on the board where it is.
    const bool bFlying = IsFlyingKind(eKind);
    // Added to the body, the hit target and the bar alike, so they rise together while the shadow
    // stays below.
    const float fLift = bFlying ? 0.35f : 0.0f;
    if (bFlying) {
        engine::GameObject* oShadow = kEngine.CreateGameObject("Shadow", tRoot);
        oShadow->GetTransform()->SetLocalPosition({0, -0.12f, 0});
        oShadow->GetTransform()->SetLocalScale({0.7f, 0.7f, 1});
        auto* kShadow = oShadow->AddComponent<engine::SpriteRenderer>();
        kShadow->SetSprite(kArt.kShadow);
        kShadow->SetSortingLayer("Enemies", sorting::kEnemies);
        // Orders within the layer, from back to front: shadow -5, a flyer's body 3, the bar's back
        // 5 and its fill 6.
        kShadow->SetSortingOrder(-5);
    }
    engine::GameObject* oSprite = kEngine.CreateGameObject("Sprite", tRoot);
    oSprite->GetTransform()->SetLocalScale({fScale, fScale, 1});
    oSprite->GetTransform()->SetLocalPosition({0, fLift, 0});
    auto* kRenderer = oSprite->AddComponent<engine::SpriteRenderer>();
    kRenderer->SetSortingLayer("Enemies", sorting::kEnemies);
    if (bFlying) kRenderer->SetSortingOrder(3);

    engine::GameObject* oHit = kEngine.CreateGameObject("HitTarget", tRoot);
    // That is 0.1 for a normal enemy, 0.16 for a boss and 0.45 for a flyer of normal size.
    oHit->GetTransform()->SetLocalPosition({0, 0.1f * fScale + fLift, 0});

    // The bar above the head: its back, and the fill stretched from its left edge.
    engine::GameObject* oLifeBar = kEngine.CreateGameObject("LifeBar", tRoot);
    // That is 0.42 for a normal enemy, 0.672 for a boss and 0.77 for a flyer of normal size.
    oLifeBar->GetTransform()->SetLocalPosition({0, 0.42f * fScale + fLift, 0});
    oLifeBar->GetTransform()->SetLocalScale({0.7f, 0.7f, 1});
    auto* kBarBack = oLifeBar->AddComponent<engine::SpriteRenderer>();
    kBarBack->SetSprite(kArt.kBarBack);
    kBarBack->SetSortingLayer("Enemies", sorting::kEnemies);
    kBarBack->SetSortingOrder(5);
    // The art must supply this sprite, as its width is read below to place the fill.
    const engine::SpritePtr& kFillSprite = kArt.kBarFill;
    engine::GameObject* oFill = kEngine.CreateGameObject("Fill", oLifeBar->GetTransform());
    // The fill's pivot is its left edge: place that on the back's left edge.
    const float fBarWidth = kFillSprite->SizeUnits().x;
    // A fill 1.2 units wide goes to x = -0.6. Scaling it in x then shrinks it towards the left
    // while that edge stays in place.
    oFill->GetTransform()->SetLocalPosition({-fBarWidth * 0.5f, 0, 0});
    auto* kBar = oFill->AddComponent<engine::SpriteRenderer>();
    kBar->SetSprite(kFillSprite);
    kBar->SetSortingLayer("Enemies", sorting::kEnemies);
    kBar->SetSortingOrder(6);

    auto* kAnimations = oRoot.AddComponent<calyx::SpriteAnimation>();
    // Clips change the body's sprite only; the shadow and the bar have renderers of their own.
    kAnimations->SetTarget(kRenderer);

    // Needs the hit target made above, and has to come before the lines below, which write to the
    // component it returns.
    BaseEnemy* kEnemy = AddBehaviour(oRoot, eKind, oHit->GetTransform());
    auto* kTint = oRoot.AddComponent<BuffTint>();
    kTint->m_kEnemy = kEnemy;
    kTint->m_kSprite = kRenderer;
    kEnemy->m_kAnimations = kAnimations;
    // The class alone does not tell the kind, as several kinds share FlyingEnemy or one leader
    // base, so the kind is stored on the component.
    kEnemy->m_eEnemyType = eKind;
    kEnemy->m_tHitTarget = oHit->GetTransform();
    kEnemy->m_kSpriteRenderer = kRenderer;
    kEnemy->m_oLifeBar = oLifeBar;
    kEnemy->m_tLifeFill = oFill->GetTransform();
    kEnemy->m_kAnimIdle = kArt.kIdle;
    kEnemy->m_kAnimWalk = kArt.kWalk;
    kEnemy->m_kAnimDie = kArt.kDie;
    // Gives the body a picture before a clip plays. The walk clip must have at least one frame;
    // for a kind without the sequence, KindClip asks for its first frame held still.
    kRenderer->SetSprite(kEnemy->m_kAnimWalk->m_asFrames.front());
    kEnemy->m_fDeathFadeDuration = bBoss ? 0.6f : 0.3f;
    kEnemy->m_kVFXFrozen = MakeEffect(kEngine, oHit->GetTransform(), "VFX_Frozen",
                                      ParticleLookOf(kEngine, eParticleLook::Frozen), kArt.kFrozen);
    // Hangs on the root, while the other three buff effects follow the hit target and so rise with
    // a flyer.
    kEnemy->m_kVFXSlowDown = MakeEffect(kEngine, tRoot, "VFX_SlowDown", ParticleLookOf(kEngine, eParticleLook::SlowDown),
                                        kArt.kSlowDown);
    kEnemy->m_kVFXSpeedUp = MakeEffect(kEngine, oHit->GetTransform(), "VFX_SpeedUp",
                                       ParticleLookOf(kEngine, eParticleLook::SpeedUp), kArt.kSpeedUp);
    kEnemy->m_kVFXShield = MakeEffect(kEngine, oHit->GetTransform(), "VFX_Shield",
                                      ParticleLookOf(kEngine, eParticleLook::Shield), kArt.kShield);
    // Battlecry() hands out a reference, so this assignment sets the enemy's own sounds, which
    // EnemyManager's PlayBattlecry later reads through the same accessor.
    kEnemy->Battlecry() = kArt.kBattlecry;
    kEnemy->m_kSFXDeath = kArt.kDeath;
    kEnemy->m_eHapticCenterReached = bBoss ? calyx::eHaptic::HeavyImpact : calyx::eHaptic::MediumImpact;
}

}  // namespace

void RegisterEnemyTemplates(engine::Engine& kEngine) {
    // Goes through the enum values from 0 up to kEnemyTypeCount, the same range that
    // EnemyManager's PoolOf accepts.
    for (int i = 0; i < kEnemyTypeCount; ++i) {
        const auto eKind = static_cast<eEnemyType>(i);
        // One KindArt per kind, held through a shared pointer: copies of the builder use the same
        // art, and BuildEnemy can refresh it although the lambda's own captures are const.
        auto kKindArt = std::make_shared<KindArt>();
        // The path is the one LoadRoutine instantiates, as both ask GetTemplateLocation. The
        // builder takes the engine from oRoot when it runs, so it keeps no reference to kEngine.
        kEngine.Templates().Register(EnemyDataManager::GetTemplateLocation(eKind),
                                     [eKind, kKindArt](engine::GameObject& oRoot) { BuildEnemy(oRoot, eKind, *kKindArt); });
    }
}

}  // namespace duskmere
