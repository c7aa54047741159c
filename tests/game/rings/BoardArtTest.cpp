// The board scene's look: ring bands sized to their rings, path dots that turn with their
// ring, slot lids that give way to the open marker, and the draw order rings < paths < slots.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "duskmere/BuildConfig.h"
#include "engine/physics/AnnulusCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/ArtManifest.h"
#include "tests/game/rings/RingFixture.h"

namespace duskmere::test {
namespace {

class BoardArt : public RingFixture {
protected:
    void SetUp() override {
        RingFixture::SetUp();
        ArtManifest art;
        ASSERT_EQ(art.LoadFile(build::kSourceContentDir), "");
        ArtManifest::Install(*m_engine, art);
    }

    // Every sprite renderer under t (t included) whose sprite path starts with prefix.
    static void Collect(engine::Transform* t, const std::string& prefix, std::vector<engine::SpriteRenderer*>& out) {
        if (auto* r = t->GetGameObject()->GetComponent<engine::SpriteRenderer>();
            r && r->GetSprite() && r->SpritePath().rfind(prefix, 0) == 0)
            out.push_back(r);
        for (int i = 0; i < t->ChildCount(); ++i) Collect(t->GetChild(i), prefix, out);
    }
    std::vector<engine::SpriteRenderer*> Under(Circle* ring, const std::string& prefix) {
        std::vector<engine::SpriteRenderer*> out;
        Collect(ring->GetTransform(), prefix, out);
        return out;
    }
};

TEST_F(BoardArt, EachRingShowsItsOwnBandReachingItsOuterEdge) {
    LoadBoard("Board_W1_L4", 2);
    if (HasFatalFailure()) return;
    for (int i = 1; i <= 2; ++i) {
        Circle* ring = Ring(i);
        ASSERT_NE(ring, nullptr);
        auto bands = Under(ring, "rings/ring_");
        ASSERT_EQ(bands.size(), 1u) << "ring " << i;
        EXPECT_EQ(bands[0]->SpritePath(), "rings/ring_" + std::to_string(i));
        // The art's rim sits 2 px inside its image; scaled, it meets the collider's edge.
        const engine::Sprite& sprite = *bands[0]->GetSprite();
        float rim = (sprite.SizePixels().x * 0.5f - 2.0f) / sprite.PixelsPerUnit() *
                    bands[0]->GetTransform()->LossyScale().x;
        EXPECT_NEAR(rim, ring->GetGameObject()->GetComponent<engine::AnnulusCollider>()->OuterRadius(), 0.01f);
    }
}

TEST_F(BoardArt, PathDotsLieOnTheirRingAndTurnWithIt) {
    LoadBoard("Board_W1_L4", 2);
    if (HasFatalFailure()) return;
    Circle* outer = Ring(2);
    auto dots = Under(outer, "rings/path_dot");
    ASSERT_GT(dots.size(), 20u);
    auto* collider = outer->GetGameObject()->GetComponent<engine::AnnulusCollider>();
    std::vector<engine::Vector3> before;
    for (auto* d : dots) {
        engine::Vector3 p = d->GetTransform()->Position();
        float r = engine::Vector2(p.x, p.y).Magnitude();
        EXPECT_GE(r, collider->InnerRadius() - 0.06f);
        EXPECT_LE(r, collider->OuterRadius() + 0.06f);
        before.push_back(p);
    }
    outer->GetTransform()->SetLocalRotation(Circle::RotationForAngle(90));
    for (std::size_t k = 0; k < dots.size(); ++k) {
        engine::Vector3 p = dots[k]->GetTransform()->Position();
        // A quarter turn about the centre: same radius, perpendicular direction.
        EXPECT_NEAR(engine::Vector2(p.x, p.y).Magnitude(), engine::Vector2(before[k].x, before[k].y).Magnitude(), 1e-3f);
        EXPECT_NEAR(p.x * before[k].x + p.y * before[k].y, 0.0f, 1e-2f);
    }
}

TEST_F(BoardArt, AClosedSlotShowsItsLidUntilItOpens) {
    LoadBoard("Board_W1_L1", 1);
    if (HasFatalFailure()) return;
    Circle* ring = Ring(1);
    auto lids = Under(ring, "rings/slot_closed");
    SlotsManager* slots = ring->SlotsManager();
    ASSERT_EQ(lids.size(), slots->Slots().size());
    m_engine->Step();
    for (auto* lid : lids) EXPECT_TRUE(lid->IsVisible());

    slots->UnlockSlot(0);
    m_engine->Step();
    Slot* open = slots->GetSlot(0);
    auto* marker = open->GetGameObject()->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->SpritePath(), "rings/slot_open");
    EXPECT_TRUE(marker->IsVisible());
    int shown = 0;
    for (auto* lid : lids) shown += lid->IsVisible() ? 1 : 0;
    EXPECT_EQ(shown, static_cast<int>(lids.size()) - 1);

    // Draw order: band, then dots, then lid and marker.
    auto band = Under(ring, "rings/ring_1");
    auto dots = Under(ring, "rings/path_dot");
    ASSERT_FALSE(band.empty());
    ASSERT_FALSE(dots.empty());
    EXPECT_LT(band[0]->SortingLayer(), dots[0]->SortingLayer());
    EXPECT_LT(dots[0]->SortingLayer(), lids[0]->SortingLayer());
    EXPECT_TRUE(engine::SpriteRenderer::DrawsBefore(*lids[0], *marker));
}

}  // namespace
}  // namespace duskmere::test
