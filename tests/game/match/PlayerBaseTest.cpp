// Bodrin in the match scene: asleep on his snoring loop, startled by a lost life with the
// damage burst, a gained life shown without a startle, and his loop held while paused; his
// lives counter and heart pop-ups, and a tap that pokes him. And
// the match's sounds come from the catalogue: music, snore, ring ticks, enemy cries.

#include <gtest/gtest.h>

#include "duskmere/BuildConfig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "framework/calyx/audio/AudioManager.h"
#include "game/enemies/BaseEnemy.h"
#include "game/rings/Circle.h"
#include "game/rings/CirclesManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/calyx/animation/SpriteAnimation.h"
#include "game/boot/RegisterGame.h"
#include "game/content/ArtManifest.h"
#include "game/content/ContentLoader.h"
#include "game/match/GameLevelScene.h"
#include "game/match/GameplayManager.h"
#include "game/match/LoadingData.h"
#include "game/match/PlayerBase.h"
#include "engine/input/EventInputSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/ui/match/MatchScreens.h"

namespace duskmere {
namespace {

class Bodrin : public ::testing::Test {
protected:
    void SetUp() override {
        static std::shared_ptr<const ContentLibrary> content = ContentLoader::Load(build::kSourceContentDir).Library();
        ASSERT_NE(content, nullptr);
        CreateDataTables(m_engine, content);
        RegisterGame(m_engine, content);
        LoadingData::Of(m_engine).SetGameplayLevel(0);
        ASSERT_TRUE(m_engine.Scenes().Load(kGameLevelScene));
        m_match = m_engine.Scenes().FindFirst<GameplayManager>();
        ASSERT_NE(m_match, nullptr);
        for (int i = 0; i < 600 && m_match->IsLoading(); ++i) m_engine.Step();
        ASSERT_FALSE(m_match->IsLoading());
        m_base = m_engine.Scenes().FindFirst<PlayerBase>();
        ASSERT_NE(m_base, nullptr);
        m_match->StartMatch();
        m_engine.Step();
    }

    const calyx::SpriteAnimationDataPtr& Playing() const { return m_base->m_kAnimations->Animation(); }

    engine::Engine m_engine{std::make_unique<engine::FixedClock>(1.0f / 60.0f)};
    GameplayManager* m_match = nullptr;
    PlayerBase* m_base = nullptr;
};

TEST_F(Bodrin, SleepsThenStartlesAtALostLifeAndGoesBackToSleep) {
    const ArtManifest& art = ArtManifest::Of(m_engine);
    EXPECT_EQ(Playing(), art.Clip("bodrin/sleep"));
    EXPECT_TRUE(art.HasSprite(m_base->m_kAnimations->Target()->SpritePath()));
    EXPECT_FALSE(m_base->IsBodrinTouched());
    engine::ParticleSystem* damage = m_base->m_kVFXDamage.Get();
    ASSERT_NE(damage, nullptr);
    EXPECT_FALSE(damage->GetGameObject()->ActiveSelf());

    m_match->EnemyReachedCenter(eEnemyType::HalfStep);
    EXPECT_TRUE(m_base->IsBodrinTouched());
    EXPECT_NE(Playing(), art.Clip("bodrin/sleep"));
    EXPECT_TRUE(Playing() == art.Clip("bodrin/poke_startle") || Playing() == art.Clip("bodrin/poke_grumble"));
    m_engine.Step();
    EXPECT_TRUE(damage->GetGameObject()->ActiveSelf());
    EXPECT_GT(damage->ParticleCount(), 0);

    // The reaction plays once (6 frames at 10 per second), then he sleeps again.
    for (int i = 0; i < 90; ++i) m_engine.Step();
    EXPECT_FALSE(m_base->IsBodrinTouched());
    EXPECT_EQ(Playing(), art.Clip("bodrin/sleep"));
    EXPECT_FALSE(damage->GetGameObject()->ActiveSelf());
}

TEST_F(Bodrin, AGainedLifeShowsItsBurstWithoutAStartle) {
    m_match->EnemyReachedCenter(eEnemyType::Misstep);
    m_engine.Step();
    EXPECT_FALSE(m_base->IsBodrinTouched());
    EXPECT_EQ(Playing(), ArtManifest::Of(m_engine).Clip("bodrin/sleep"));
    EXPECT_TRUE(m_base->m_kVFXLife->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(m_base->m_kVFXDamage->GetGameObject()->ActiveSelf());
}

TEST_F(Bodrin, HisLoopHoldsWhileTheMatchIsPaused) {
    m_match->Pause(eGameplayPauses::Pause);
    m_engine.Step();
    EXPECT_TRUE(m_base->m_kAnimations->IsPaused());
    const int frame = m_base->m_kAnimations->Frame();
    for (int i = 0; i < 30; ++i) m_engine.Step();
    EXPECT_EQ(m_base->m_kAnimations->Frame(), frame);
}

TEST_F(Bodrin, TheMatchPlaysTheCataloguesSounds) {
    engine::AudioSource* music = calyx::AudioManager::MusicSource();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->Clip(), nullptr);
    EXPECT_EQ(music->Clip()->Name(), "Music/Match");
    EXPECT_TRUE(music->IsPlaying());
    ASSERT_NE(m_base->m_kAudioRonf, nullptr);
    EXPECT_EQ(m_base->m_kAudioRonf->Name(), "Bodrin/Snore");
    EXPECT_EQ(m_base->m_kAudioPoke.m_akVariants.size(), 2u);
    Circle* ring = m_match->CirclesManager()->GetCircle(1);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->m_oCircleMovementSound->Name(), "Rings/Tick");

    engine::GameObject* enemy = m_engine.Instantiate("Enemies/HalfStep", nullptr, false);
    ASSERT_NE(enemy, nullptr);
    auto* e = enemy->GetComponent<BaseEnemy>();
    EXPECT_EQ(e->Battlecry().m_akVariants.size(), 2u);
    EXPECT_EQ(e->m_kSFXDeath.m_akVariants.size(), 3u);
}

}  // namespace
}  // namespace duskmere

// ---- his lives on the interface canvas, and poking him

namespace duskmere {
namespace {

std::string Shown(const engine::Ref<engine::Text>& t) { return t ? t->GetText() : "(none)"; }

int ShowingHearts(const PlayerBase& base) {
    int n = 0;
    for (HeartAndLives* h : base.LifeFeedbacks().GetUsedElementsActiveSelf()) n += h != nullptr;
    return n;
}

TEST_F(Bodrin, TheCounterFollowsTheLivesAndEveryChangeShowsItsSignedHeart) {
    LifeOverBelly* lives = m_base->LivesCounter();
    ASSERT_NE(lives, nullptr);
    EXPECT_TRUE(lives->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(Shown(lives->m_tLives), "20");

    m_match->EnemyReachedCenter(eEnemyType::HalfStep);
    EXPECT_EQ(Shown(lives->m_tLives), std::to_string(m_match->Lives()));
    ASSERT_EQ(ShowingHearts(*m_base), 1);
    EXPECT_EQ(Shown(m_base->LifeFeedbacks().GetUsedElementsActiveSelf().front()->m_tLives), "-1");

    // More changes than pop-ups: the counter still shows every one.
    const int pool = m_base->m_iLifePoolSize;
    for (int i = 0; i < pool + 1; ++i) m_match->EnemyReachedCenter(eEnemyType::HalfStep);
    EXPECT_EQ(ShowingHearts(*m_base), pool);
    EXPECT_EQ(Shown(lives->m_tLives), std::to_string(m_match->Lives()));

    // The pop-ups rise, fade and free themselves, even during a pause.
    m_match->Pause(eGameplayPauses::Pause);
    for (int i = 0; i < 120; ++i) m_engine.Step();
    EXPECT_EQ(ShowingHearts(*m_base), 0);
    m_match->Resume(eGameplayPauses::Pause);
    m_match->ChangeLife(+2);
    ASSERT_EQ(ShowingHearts(*m_base), 1);
    EXPECT_EQ(Shown(m_base->LifeFeedbacks().GetUsedElementsActiveSelf().front()->m_tLives), "+2");
    EXPECT_EQ(HeartAndLives::FormatChange(0), "0");
}

TEST_F(Bodrin, TheCounterDriftsAroundItsAnchorAndSitsOnItWhilePaused) {
    LifeOverBelly* lives = m_base->LivesCounter();
    ASSERT_NE(lives, nullptr);
    bool drifted = false;
    for (int i = 0; i < 600 && !drifted; ++i) {
        m_engine.Step();
        drifted = engine::Vector2::Distance(lives->Position(), lives->TargetPoint()) > 1.0f;
    }
    EXPECT_TRUE(drifted);
    m_match->Pause(eGameplayPauses::Tactic);
    m_engine.Step();
    EXPECT_LT(engine::Vector2::Distance(lives->Position(), lives->TargetPoint()), 0.01f);
    // Below Bodrin, inside the screen.
    const engine::Vector2 centre = lives->TargetPoint();
    EXPECT_LT(centre.y, 0);
    EXPECT_LT(std::abs(centre.x), 1.0f);
}

TEST_F(Bodrin, ATapOnHimPokesHimButNotDuringAPauseNorBesideHim) {
    // The board takes taps under the HUD, not under the start screen.
    auto* ui = m_engine.Scenes().FindFirst<UIGameManager>();
    ASSERT_NE(ui, nullptr);
    ui->ChangeState(eUIGameStates::Gameplay);
    for (int i = 0; i < 60; ++i) m_engine.Step();
    engine::QueuedInput input;
    m_engine.SetInputSource(&input);
    const engine::Camera* cam = engine::Camera::Main(m_engine);
    ASSERT_NE(cam, nullptr);
    const engine::Vector3 at = cam->WorldToScreenPoint(m_base->GetTransform()->Position());
    auto tap = [&](engine::Vector2 p) {
        input.Push(engine::MouseMoveEvent{p});
        input.Push(engine::MouseButtonEvent{engine::MouseButton::Left, true});
        m_engine.Step();
        input.Push(engine::MouseButtonEvent{engine::MouseButton::Left, false});
        m_engine.Step();
    };
    const engine::Vector2 onHim{at.x, at.y};
    tap({onHim.x + 300, onHim.y + 200});
    EXPECT_FALSE(m_base->IsBodrinTouched());
    m_match->Pause(eGameplayPauses::Tactic);
    tap(onHim);
    EXPECT_FALSE(m_base->IsBodrinTouched());
    m_match->Resume(eGameplayPauses::Tactic);
    tap(onHim);
    EXPECT_TRUE(m_base->IsBodrinTouched());
    EXPECT_NE(Playing(), ArtManifest::Of(m_engine).Clip("bodrin/sleep"));
    m_engine.SetInputSource(nullptr);
}

}  // namespace
}  // namespace duskmere
