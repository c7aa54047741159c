// Enemies as they are drawn: the kind's sequences from the art, mirrored when walking left,
// the life bar's fill following the life left, upright on a turned ring.

#include <gtest/gtest.h>

#include "duskmere/BuildConfig.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "game/content/ArtManifest.h"
#include "game/content/ParticleLook.h"
#include "game/enemies/BaseEnemy.h"
#include "game/enemies/EnemyDataManager.h"
#include "game/enemies/EnemyTemplates.h"
#include "tests/game/enemies/EnemyMatchFixture.h"

namespace duskmere {
namespace {

using engine::Vector3;

class EnemyArt : public test::EnemyMatch {
protected:
    void SetUp() override {
        test::EnemyMatch::SetUp();
        ArtManifest art;
        ASSERT_EQ(art.LoadFile(build::kSourceContentDir), "");
        ArtManifest::Install(*m_engine, art);
        LoadMatch(test::EnemyLevel(1, {test::Wave(1000, {test::Spawn("HalfStep", 0)})}));
    }
};

TEST_F(EnemyArt, WalksWithItsKindsFramesFacingTheWayItGoesUnderItsLifeBar) {
    ASSERT_FALSE(HasFatalFailure());
    const ArtManifest& art = ArtManifest::Of(*m_engine);
    BaseEnemy* e = m_kEnemies->SpawnEnemyOnPath(Path({{2, 0, 0}, {-2, 0, 0}, {-2, 3, 0}}), nullptr, eEnemyType::HalfStep);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_kAnimWalk, art.Clip("enemies/HalfStep/walk"));
    EXPECT_EQ(e->m_kAnimDie, art.Clip("enemies/HalfStep/death"));
    engine::SpriteRenderer* sprite = e->m_kSpriteRenderer.Get();
    for (int i = 0; i < 10; ++i) m_engine->Step();
    EXPECT_TRUE(sprite->FlipX());
    EXPECT_TRUE(art.HasSprite(sprite->SpritePath())) << sprite->SpritePath();
    EXPECT_EQ(sprite->GetSprite()->SizePixels().x, 64.0f);

    engine::Transform* fill = e->m_tLifeFill.Get();
    ASSERT_NE(fill, nullptr);
    EXPECT_FLOAT_EQ(fill->LocalScale().x, 1.0f);
    e->Hit(e->MaxLife() * 0.25f, true);
    EXPECT_FLOAT_EQ(fill->LocalScale().x, 0.75f);
    // The fill stretches from the bar's left edge.
    EXPECT_EQ(fill->GetGameObject()->GetComponent<engine::SpriteRenderer>()->GetSprite()->Pivot().x, 0.0f);

    // A turned parent (a ring) leaves the enemy upright after the frame.
    e->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 0, 40));
    m_engine->Step();
    EXPECT_NEAR(engine::Quaternion::Angle(e->GetTransform()->Rotation(), engine::Quaternion::Identity()), 0.0f, 1e-3f);

    e->Hit(e->MaxLife(), true);
    EXPECT_FLOAT_EQ(fill->LocalScale().x, 0.0f);
    EXPECT_FALSE(e->m_oLifeBar->ActiveSelf());
    EXPECT_EQ(e->m_kAnimations->Animation(), art.Clip("enemies/HalfStep/death"));
}

// Copies of a kind share what was looked up for the first, until other art is installed.
TEST(EnemyKindArt, CopiesShareTheKindsArtAndSeeArtInstalledLater) {
    engine::Engine engine;
    RegisterEnemyTemplates(engine);
    const std::string kind = EnemyDataManager::GetTemplateLocation(eEnemyType::HalfStep);
    auto walkOf = [&](engine::GameObject* o) {
        EXPECT_NE(o, nullptr);
        BaseEnemy* e = o ? o->GetComponent<BaseEnemy>() : nullptr;
        EXPECT_NE(e, nullptr);
        return e ? e->m_kAnimWalk : nullptr;
    };
    // No art yet: each kind's walk is its still.
    const auto still = walkOf(engine.Instantiate(kind));
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->m_asFrames.size(), 1u);

    ArtManifest art;
    ASSERT_EQ(art.LoadFile(build::kSourceContentDir), "");
    ArtManifest::Install(engine, art);
    const auto walk = walkOf(engine.Instantiate(kind));
    EXPECT_EQ(walk, ArtManifest::Of(engine).Clip("enemies/HalfStep/walk"));
    ASSERT_NE(walk, nullptr);
    EXPECT_GT(walk->m_asFrames.size(), 1u);
    EXPECT_EQ(walkOf(engine.Instantiate(kind)), walk);

    // The buff effects draw the art's sprite of their look, not the placeholder seen first.
    auto frozenSpriteOf = [&](engine::GameObject* o) -> engine::SpritePtr {
        BaseEnemy* e = o ? o->GetComponent<BaseEnemy>() : nullptr;
        engine::ParticleSystem* fx = e ? e->m_kVFXFrozen.Get() : nullptr;
        auto* look = fx ? fx->GetGameObject()->GetComponent<engine::ParticleSystemRenderer>() : nullptr;
        return look ? look->GetSprite() : nullptr;
    };
    const auto frozen = ArtManifest::Of(engine).Sprite(ParticleLookOf(engine, eParticleLook::Frozen).sSprite);
    ASSERT_TRUE(ArtManifest::Of(engine).HasSprite(frozen->Path()));
    EXPECT_EQ(frozenSpriteOf(engine.Instantiate(kind)), frozen);
}

}  // namespace
}  // namespace duskmere
