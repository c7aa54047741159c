/*
 * Fires tower shots at enemies placed in a loaded match and checks what the projectiles do on
 * landing: damage, freeze, slowdown, blast falloff and burning puddles. A test puts its enemies
 * within reach, places a tower, steps the engine once so that it shoots, then inhibits it so that
 * just that projectile has to be followed until it is back in its pool. Pauses, a turned ring and
 * a target that dies mid-flight are tried on the same path. The two art tests at the end need no
 * match: they instantiate templates in a bare engine and compare the shared sprites and clips
 * before and after art is installed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "duskmere/BuildConfig.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/ArtManifest.h"
#include "game/towers/BaseTower.h"
#include "game/towers/TowerDataManager.h"
#include "game/towers/TowerTemplates.h"
#include "tests/game/towers/TowerMatchFixture.h"

namespace duskmere::test {
namespace {

class ProjectileTest : public TowerMatch {
protected:
    // Fires one shot from a tower on slot 0 (at the origin) and keeps it from firing again.
    BaseTower* OneShot(eTowerType eKind) {
        // The enemy has to be in range before this is called, because the single Step below is the
        // tower's one chance to fire. Inhibiting it earlier would stop the shot itself.
        BaseTower* t = Place(eKind);
        if (!t) return nullptr;
        m_engine->Step();
        t->Inhibit(1000);
        return t;
    }
    // Walks the whole pool, idle projectiles included. An element of another type comes back as
    // null from the dynamic_cast, so callers check each pointer.
    template <class P>
    std::vector<P*> ProjectilesOf(BaseTower* t) {
        std::vector<P*> ak;
        for (const auto& r : t->ProjectilesPool()->Elements()) ak.push_back(dynamic_cast<P*>(r.Get()));
        return ak;
    }
};

TEST_F(ProjectileTest, EachKindAppliesItsEffectToItsTarget) {
    LoadTowerMatch();
    struct Case {
        eTowerType eKind;
        bool bDamage;
        bool bFreeze;
        bool bSlow;
    };
    // Ice is the one kind here that leaves life untouched, and Bubble the one that combines two
    // effects, which is why the checks below branch on bSlow before bDamage.
    const std::vector<Case> akCases = {
        {eTowerType::Base, true, false, false},
        {eTowerType::Power, true, false, false},
        {eTowerType::Ice, false, true, false},
        {eTowerType::Bubble, true, false, true},
    };
    for (const Case& c : akCases) {
        SCOPED_TRACE(std::string(ToString(c.eKind)));
        BaseEnemy* e = Enemy({1.2f, 0, 0});
        BaseTower* t = OneShot(c.eKind);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->ActiveProjectiles().size(), 1u);
        const float fDamage = t->Damage();
        // Stops on the first frame that shows an effect, so life and durations are read right at
        // the hit. Running out of frames is not reported here: a shot that never lands fails the
        // checks that follow.
        StepUntil([e, c] { return e->Life() < 1000 || e->IsFrozen() || e->IsSlowdown(); }, 120);
        if (c.bSlow) {
            // The hit's damage at once, the slowdown's own ticks on top.
            EXPECT_LE(e->Life(), 1000 - fDamage + 1e-3f);
            EXPECT_FLOAT_EQ(e->SlowdownFactor(), t->SlowDownFactor());
        } else if (c.bDamage) {
            EXPECT_NEAR(e->Life(), 1000 - fDamage, 1e-3f);
        } else {
            EXPECT_FLOAT_EQ(e->Life(), 1000);
        }
        EXPECT_EQ(e->IsFrozen(), c.bFreeze);
        if (c.bFreeze) {
            // The freeze may already have run for a moment when it is read; 0.05 s allows about
            // three frames at 60 a second.
            EXPECT_NEAR(e->FreezeDuration(), t->EoTDuration(), 0.05f);
        }
        EXPECT_EQ(e->IsSlowdown(), c.bSlow);
        // Done while the tower still stands, so the projectile must get back to the pool by itself
        // and not through the tower's removal.
        SettleProjectiles(t);
        EXPECT_TRUE(t->ActiveProjectiles().empty());
        EXPECT_TRUE(t->ProjectilesPool()->GetUsedElements().empty()) << "the projectile is back in its pool";
        // The next case reuses slot 0 and the same enemy position, so both have to be vacated
        // first.
        m_kTowers->RemoveTower(t);
        e->RemoveEnemy();
        m_engine->Step();
    }
}

TEST_F(ProjectileTest, MissileBlastFallsOffWithDistanceAndSparesTheEdge) {
    LoadTowerMatch();
    BaseTower* t = Place(eTowerType::Missile);
    const float fRadius = t->AoERadius();
    ASSERT_GT(fRadius, 0.0f);
    // Any pooled projectile may be the one fired, so all are changed, and before the Step that
    // fires. OneShot would be too late, as it places and fires in one go.
    for (MissileProjectile* p : ProjectilesOf<MissileProjectile>(t)) {
        ASSERT_NE(p, nullptr);
        p->m_crvHeigh = {};  // a flat flight lands exactly on the aim
        // The share of the damage falls from 1 at the centre to 0.5 at the radius. Halfway out it
        // is 1 - 0.5 * 0.5 = 0.75, the factor expected for b.
        p->m_oRatioDamage = engine::AnimationCurve::Linear(0, 1, 1, 0.5f);
    }
    // The enemy nearest the tower is the one aimed at: a is 2 units away, while b and c are
    // farther because of their y offset. The blast is therefore centred on a, with b at half the
    // radius and c exactly on it.
    BaseEnemy* a = Enemy({2, 0, 0});
    BaseEnemy* b = Enemy({2, fRadius * 0.5f, 0});
    BaseEnemy* c = Enemy({2, fRadius, 0});
    m_engine->Step();
    t->Inhibit(1000);
    ASSERT_EQ(t->ActiveProjectiles().size(), 1u);
    SettleProjectiles(t);
    EXPECT_NEAR(a->Life(), 1000 - t->Damage(), 1e-3f);
    EXPECT_NEAR(b->Life(), 1000 - t->Damage() * 0.75f, 1e-2f);
    EXPECT_FLOAT_EQ(c->Life(), 1000) << "an enemy exactly at the blast radius is not hit";
}

TEST_F(ProjectileTest, LobAtZeroDistanceLandsAtOnceWithoutDividingByZero) {
    LoadTowerMatch();
    // Enemy and tower share the origin, so the flight has no length and no direction.
    BaseEnemy* e = Enemy({0, 0, 0});
    BaseTower* t = OneShot(eTowerType::Missile);
    ASSERT_NE(t, nullptr);
    m_engine->Run(2);
    EXPECT_LT(e->Life(), 1000.0f);
    // Minus infinity would pass the comparison above, hence the separate check.
    EXPECT_TRUE(std::isfinite(e->Life()));
    // The whole pool is searched because the missile may no longer be active after two frames.
    for (const auto& r : t->ProjectilesPool()->Elements()) {
        const engine::Vector3 v = r.Get()->GetTransform()->Position();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
    SettleProjectiles(t);
    EXPECT_TRUE(t->ActiveProjectiles().empty());
}

TEST_F(ProjectileTest, OilPuddleBurnsGroundEnemiesInItsRadiusOnly) {
    LoadTowerMatch();
    BaseTower* t = Place(eTowerType::Oil);
    const float fRadius = t->AoERadius();
    // With a radius of 1 the walkers would stand at 1, 1.5 and 2.5: the target in the centre, one
    // inside and one outside. The flyer hovers 0.1 from the centre, so distance cannot be what
    // spares it.
    BaseEnemy* kTarget = Enemy({1, 0, 0});
    BaseEnemy* kNear = Enemy({1 + fRadius * 0.5f, 0, 0});
    BaseEnemy* kFlying = Enemy({1, 0.1f, 0}, eEnemyType::TinyWings);
    BaseEnemy* kFar = Enemy({1 + fRadius * 1.5f, 0, 0});
    ASSERT_TRUE(kFlying && kFlying->IsFlying());
    m_engine->Step();
    t->Inhibit(1000);
    ASSERT_EQ(t->ActiveProjectiles().size(), 1u);
    // The puddle stays an active projectile while it burns, so the wait has to cover the flight
    // and the whole burn.
    SettleProjectiles(t, 900);
    ASSERT_TRUE(t->ActiveProjectiles().empty());
    // Damage counts per second for a puddle: 10 over 4 seconds would take 40 life. The tolerance
    // of Damage / 30 is two frames of burning at 60 a second.
    const float fExpected = t->Damage() * t->EoTDuration();
    EXPECT_NEAR(1000 - kTarget->Life(), fExpected, t->Damage() / 30.0f);
    EXPECT_NEAR(1000 - kNear->Life(), fExpected, t->Damage() / 30.0f);
    EXPECT_FLOAT_EQ(kFlying->Life(), 1000) << "a puddle never burns flying enemies";
    EXPECT_FLOAT_EQ(kFar->Life(), 1000);
}

TEST_F(ProjectileTest, PauseFreezesFlightsAndPuddles) {
    LoadTowerMatch();
    BaseTower* t = Place(eTowerType::Oil);
    BaseEnemy* e = Enemy({1.5f, 0, 0});
    m_engine->Step();
    t->Inhibit(1000);
    Projectile* p = t->ActiveProjectiles().front();
    m_kGm->Pause(eGameplayPauses::Pause);
    // Taken after the pause began, so the position must match exactly 60 frames later.
    const engine::Vector3 v = p->GetTransform()->Position();
    m_engine->Run(60);
    EXPECT_EQ(p->GetTransform()->Position(), v);
    m_kGm->Resume(eGameplayPauses::Pause);
    // The first loss of life shows that the puddle is down and burning, which makes the second
    // pause test the burn and no longer the flight.
    ASSERT_TRUE(StepUntil([e] { return e->Life() < 1000; }, 120));
    m_kGm->Pause(eGameplayPauses::Pause);
    const float fLife = e->Life();
    m_engine->Run(60);
    EXPECT_FLOAT_EQ(e->Life(), fLife);
    m_kGm->Resume(eGameplayPauses::Pause);
    m_engine->Run(10);
    EXPECT_LT(e->Life(), fLife);
}

TEST_F(ProjectileTest, ShotsInFlightVanishWhenARingRestsAtANewAngleAfterThePause) {
    LoadTowerMatch();
    for (eTowerType eKind : {eTowerType::Base, eTowerType::Power, eTowerType::Missile})
        for (bool bTurned : {true, false}) {
            SCOPED_TRACE(std::string(ToString(eKind)) + (bTurned ? " turned" : " not turned"));
            // Far enough out that the shot is still on its way when the rotation pause begins.
            BaseEnemy* e = Enemy({1.7f, 0, 0});
            BaseTower* t = OneShot(eKind);
            ASSERT_NE(t, nullptr);
            ASSERT_EQ(t->ActiveProjectiles().size(), 1u);
            m_kGm->Pause(eGameplayPauses::Rotation);
            m_engine->Run(3);
            // Set by hand in place of a real turn, and before Resume, because the shot's fate
            // depends on the flag once the pause ends.
            m_akRings[0]->HasCircleRotationChanged = bTurned;
            m_kGm->Resume(eGameplayPauses::Rotation);
            SettleProjectiles(t);
            EXPECT_TRUE(t->ActiveProjectiles().empty());
            EXPECT_TRUE(t->ProjectilesPool()->GetUsedElements().empty());
            if (bTurned) {
                EXPECT_FLOAT_EQ(e->Life(), 1000) << "a cancelled shot does not hit";
            } else {
                EXPECT_LT(e->Life(), 1000);
            }
            // The ring is shared by all six cases, so the flag must not stay set while the next
            // tower is placed and fires.
            m_akRings[0]->HasCircleRotationChanged = false;
            m_kTowers->RemoveTower(t);
            e->RemoveEnemy();
            m_engine->Step();
        }
}

TEST_F(ProjectileTest, StraightShotChasesAFadingTargetAndStopsWhenItIsGone) {
    LoadTowerMatch();
    BaseEnemy* e = Enemy({1.7f, 0, 0}, eEnemyType::HalfStep, 1);
    BaseTower* t = OneShot(eTowerType::Base);
    ASSERT_EQ(t->ActiveProjectiles().size(), 1u);
    e->Hit(100, true);  // dies, fades out, goes back to its pool
    ASSERT_TRUE(e->IsDead());
    // Just the projectile is checked, since the enemy it was chasing is gone by the time the shot
    // ends.
    SettleProjectiles(t);
    EXPECT_TRUE(t->ActiveProjectiles().empty());
    EXPECT_TRUE(t->ProjectilesPool()->GetUsedElements().empty());
}

}  // namespace
// Copies of a projectile share the sprite looked up for the first, until other art is installed.
TEST(ProjectileArt, CopiesShareTheSpriteAndSeeArtInstalledLater) {
    engine::Engine engine;
    RegisterTowerTemplates(engine);
    const std::string path = GetProjectileTemplateLocation(eTowerType::Base);
    // Each call builds a fresh copy, so equal pointers from two calls mean the sprite is shared
    // and not merely alike.
    auto spriteOf = [&]() -> engine::SpritePtr {
        engine::GameObject* o = engine.Instantiate(path);
        auto* r = o ? o->GetComponentInChildren<engine::SpriteRenderer>(true) : nullptr;
        EXPECT_NE(r, nullptr);
        return r ? r->GetSprite() : nullptr;
    };
    const engine::SpritePtr bare = spriteOf();
    ASSERT_NE(bare, nullptr);

    ArtManifest art;
    ASSERT_EQ(art.LoadFile(build::kSourceContentDir), "");
    ArtManifest::Install(engine, art);
    const engine::SpritePtr drawn = spriteOf();
    ASSERT_NE(drawn, nullptr);
    // The template was already used once above, so a different sprite here proves that installing
    // art replaces the one remembered from before.
    EXPECT_NE(drawn, bare);
    EXPECT_EQ(drawn->SizePixels(), ArtManifest::Of(engine).Sprite("projectiles/base_pellet")->SizePixels());
    EXPECT_GT(drawn->SizePixels().x, 0.0f);
    EXPECT_EQ(spriteOf(), drawn);
}

// A tower kind's copies share the shot clips looked up for the first, until other art is installed.
TEST(ProjectileArt, TowerCopiesShareShotClipsAndSeeArtInstalledLater) {
    engine::Engine engine;
    RegisterTowerTemplates(engine);
    const std::string path = TowerDataManager::GetTemplateLocation(eTowerType::Base);
    auto firstShotOf = [&]() -> calyx::SpriteAnimationDataPtr {
        engine::GameObject* o = engine.Instantiate(path);
        BaseTower* t = o ? o->GetComponent<BaseTower>() : nullptr;
        EXPECT_NE(t, nullptr);
        // An empty shot list gives null as well, which the assertions on the result then catch.
        return t && !t->m_akAnimationShot.empty() ? t->m_akAnimationShot.front() : nullptr;
    };
    const auto still = firstShotOf();
    ASSERT_NE(still, nullptr);
    // Without installed art a shot is a single still frame.
    EXPECT_EQ(still->m_asFrames.size(), 1u);

    ArtManifest art;
    ASSERT_EQ(art.LoadFile(build::kSourceContentDir), "");
    ArtManifest::Install(engine, art);
    const auto shot = firstShotOf();
    EXPECT_EQ(shot, ArtManifest::Of(engine).Clip("towers/Base/shot_0"));
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(firstShotOf(), shot);
}

}  // namespace duskmere::test
