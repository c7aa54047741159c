// The first level's place-tower lesson as the renderer gets it: while it holds the match the
// hint, the hand and the glow on the taught slot are in the UI draw list, on screen, with
// nothing drawn over them, at every common window shape; with the slot's menu open the hand
// points at its first tower; building on the slot clears them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/MatchSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "game/match/GameplayManager.h"
#include "game/rings/Slot.h"
#include "game/towers/TowerManager.h"
#include "game/ui/match/MatchScreens.h"
#include "game/ui/match/Tutorials.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace duskmere;

namespace {

struct Drawn {
    const engine::UIDrawItem* item = nullptr;
    std::size_t index = 0;
    engine::Vector2 lo, hi;  // screen bounds
    engine::Vector2 Centre() const { return (lo + hi) * 0.5f; }
};

Drawn Bounds(const engine::UIDrawItem& item, std::size_t index) {
    const engine::Rect& r = item.localRect;
    const engine::Vector2 c[4] = {item.ToScreen(r.Min()), item.ToScreen({r.XMax(), r.y}), item.ToScreen(r.Max()),
                                  item.ToScreen({r.x, r.YMax()})};
    Drawn d{&item, index, c[0], c[0]};
    for (const engine::Vector2& p : c) {
        d.lo = {std::min(d.lo.x, p.x), std::min(d.lo.y, p.y)};
        d.hi = {std::max(d.hi.x, p.x), std::max(d.hi.y, p.y)};
    }
    return d;
}

// The item drawn for the object of that name, or no item.
Drawn Find(const std::vector<engine::UIDrawItem>& items, const std::string& name) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].graphic->GetGameObject()->Name() == name) return Bounds(items[i], i);
    return {};
}

// Something nearly opaque drawn later over the point would hide it.
const engine::UIDrawItem* CoveredBy(const std::vector<engine::UIDrawItem>& items, const Drawn& d, engine::Vector2 at) {
    for (std::size_t i = d.index + 1; i < items.size(); ++i) {
        const Drawn later = Bounds(items[i], i);
        if (items[i].color.a > 0.5f && at.x >= later.lo.x && at.x <= later.hi.x && at.y >= later.lo.y && at.y <= later.hi.y)
            return &items[i];
    }
    return nullptr;
}

TEST(TutorialHint, TheFirstLevelsLessonIsDrawnOnScreenUntilTheTowerStandsOnTheSlot) {
    const fs::path dir = testsupport::FreshTempDir("tutorial-hint");
    app::Options o;
    o.dataDir = (dir / "data").string();
    std::ostringstream err;
    ASSERT_TRUE(app::ApplyDataDir(o, err));
    engine::Engine e(std::make_unique<engine::FixedClock>(1.0f / 60.0f));
    e.Screen().SetSize(1280, 720);
    app::PreparedMatch match;
    ASSERT_EQ(app::PrepareMatch(o, 0, e, err, match), 0) << err.str();
    GameplayManager* gm = match.match.Get();
    ASSERT_NE(gm, nullptr);
    for (int i = 0; i < 600 && gm->IsLoading(); ++i) e.Step();
    ASSERT_TRUE(app::StartThroughStartScreen(e, *gm));
    auto* tutorials = e.Scenes().FindFirst<TutorialManager>();
    ASSERT_NE(tutorials, nullptr);
    // The lesson comes with the first wave, after its lead-in.
    for (int i = 0; i < 60 * 30 && !tutorials->IsTutorialActive(); ++i) e.Step();
    ASSERT_EQ(tutorials->ActiveTutorial(), eTutorial::PlaceTower);
    Slot* slot = tutorials->TaughtSlot();
    ASSERT_NE(slot, nullptr);

    struct Shape {
        int w, h;
    };
    std::vector<engine::UIDrawItem> items;
    for (const Shape s : {Shape{1280, 720}, Shape{1920, 1080}, Shape{1024, 768}, Shape{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        e.Screen().SetSize(s.w, s.h);
        e.Step();
        e.Step();
        engine::UIDrawList::Build(e, items);
        const engine::Vector3 at3 = engine::Camera::Main(e)->WorldToScreenPoint(slot->GetTransform()->Position());
        const engine::Vector2 at{at3.x, at3.y};
        ASSERT_TRUE(at.x > 0 && at.x < s.w && at.y > 0 && at.y < s.h);

        const Drawn hint = Find(items, "TutorialHint"), hand = Find(items, "TutorialHand"), glow = Find(items, "TutorialGlow");
        ASSERT_NE(hint.item, nullptr);
        ASSERT_NE(hand.item, nullptr);
        ASSERT_NE(glow.item, nullptr);
        // The lesson in the player's language (English on a fresh profile).
        EXPECT_EQ(hint.item->text->GetText(), "Tap a glowing slot to build a tower.");
        for (const Drawn* d : {&hint, &hand, &glow}) {
            const std::string name = d->item->graphic->GetGameObject()->Name();
            EXPECT_GT(d->item->color.a, 0.2f) << name;
            EXPECT_TRUE(d->lo.x >= 0 && d->lo.y >= 0 && d->hi.x <= s.w && d->hi.y <= s.h)
                << name << " from " << d->lo.x << "," << d->lo.y << " to " << d->hi.x << "," << d->hi.y;
            EXPECT_GT(d->hi.x - d->lo.x, 8) << name;
            EXPECT_GT(d->hi.y - d->lo.y, 8) << name;
            const engine::UIDrawItem* over = CoveredBy(items, *d, d->Centre());
            EXPECT_EQ(over, nullptr) << name << " under " << (over ? over->graphic->GetGameObject()->Name() : "");
        }
        // The glow sits on the slot; the hand just above it, pointing down at it.
        EXPECT_NEAR(glow.Centre().x, at.x, 2);
        EXPECT_NEAR(glow.Centre().y, at.y, 2);
        EXPECT_NEAR(hand.Centre().x, at.x, 2);
        EXPECT_GT(hand.lo.y, at.y);
        EXPECT_LT(hand.lo.y, at.y + (glow.hi.y - glow.lo.y));
        EXPECT_LT(glow.index, hand.index);
    }

    // The slot's build menu open: the hand moves onto its first tower, and back when it closes.
    e.Screen().SetSize(1280, 720);
    auto* hud = e.Scenes().FindFirst<UIGameplayState>();
    ASSERT_NE(hud, nullptr);
    hud->SelectSlot(slot);
    for (int i = 0; i < 30; ++i) e.Step();
    engine::UIDrawList::Build(e, items);
    const auto* first = hud->m_kTowerCreationMenu->m_akChoices.front().kElement.Get();
    ASSERT_NE(first, nullptr);
    const Drawn button = Find(items, first->GetGameObject()->Name());
    const Drawn onMenu = Find(items, "TutorialHand");
    ASSERT_NE(button.item, nullptr);
    ASSERT_NE(onMenu.item, nullptr);
    EXPECT_NEAR(onMenu.Centre().x, button.Centre().x, 2);
    EXPECT_GT(onMenu.lo.y, button.Centre().y);
    EXPECT_LT(onMenu.lo.y, button.hi.y + 40);
    hud->HideTowerMenu();
    for (int i = 0; i < 30; ++i) e.Step();
    engine::UIDrawList::Build(e, items);
    const engine::Vector3 back = engine::Camera::Main(e)->WorldToScreenPoint(slot->GetTransform()->Position());
    EXPECT_NEAR(Find(items, "TutorialHand").Centre().x, back.x, 2);

    ASSERT_NE(gm->TowerManager()->PlaceTower(eTowerType::Base, slot), nullptr);
    e.Step();
    EXPECT_FALSE(tutorials->IsTutorialActive());
    engine::UIDrawList::Build(e, items);
    for (const char* name : {"TutorialHint", "TutorialHand", "TutorialGlow"}) EXPECT_EQ(Find(items, name).item, nullptr) << name;
    fs::remove_all(dir);
}

}  // namespace
