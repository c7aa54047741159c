/*
 * Turns board data into the game objects of a playable board. The registration functions only
 * store one callback per board; the objects appear when that callback runs Build. Build makes a
 * root, then for each ring a collider, art, slots and paths, and after the rings the spawn points,
 * the sector warnings and the bosses' routes. What belongs to a ring hangs under its frame and
 * turns with it, while spawn points, warnings and routes hang under the root and stay put. Within
 * a ring, slots and paths are finished before the Circle that receives them is added.
 */
#include "game/match/BoardScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/AnnulusCollider.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/ArtManifest.h"
#include "game/content/ContentLibrary.h"
#include "game/content/GameContent.h"
#include "game/content/ParticleLook.h"
#include "game/core/Palette.h"
#include "game/core/SortingLayers.h"
#include "game/rings/Circle.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/EnemyRoutes.h"
#include "game/rings/PathElement.h"
#include "game/rings/Slot.h"
#include "game/rings/SlotsManager.h"
#include "game/waves/SpawnAnticipationPositioner.h"
#include "game/waves/SpawnPoint.h"

namespace duskmere {
namespace {

// Where the sector warnings may sit: inside the match camera's 16:9 view of height 10.8,
// clear of its edges.
constexpr float kWarningHalfWidth = 8.7f;
// The view reaches 5.4 up and, at 16:9, 9.6 sideways, so both limits leave a margin of 0.9.
constexpr float kWarningHalfHeight = 4.5f;

// Names the sector in which a point lies as seen from the board's centre. A point within about
// 0.001 of the centre has no usable direction and gets NONE.
SpawnAnticipationCardinal CardinalOf(engine::Vector2 p) {
    if (p.SqrMagnitude() < 1e-6f) return SpawnAnticipationCardinal::NONE;
    // atan2 gives negative angles below the x axis, and the comparisons need 0 to 360: the point
    // (1, -1) is at -45, becomes 315 and ends up as South_East.
    float a = engine::Repeat360(std::atan2(p.y, p.x) * engine::kRad2Deg);
    // Six sectors of 60°, East centred on +x.
    if (a < 30 || a >= 330) return SpawnAnticipationCardinal::East;
    // The lower bounds follow from the earlier returns, so the order of these tests matters. A
    // bound belongs to the next sector: exactly 90 is North_West.
    if (a < 90) return SpawnAnticipationCardinal::North_East;
    if (a < 150) return SpawnAnticipationCardinal::North_West;
    if (a < 210) return SpawnAnticipationCardinal::West;
    if (a < 270) return SpawnAnticipationCardinal::South_West;
    return SpawnAnticipationCardinal::South_East;
}

// Makes one child object per point, in the order of the points, which is the order of the returned
// list. The points are local to parent, so the waypoints move and turn with it.
PathElement::TransformList MakeWaypoints(engine::Engine& e, engine::Transform* parent, const char* prefix,
                                         const std::vector<engine::Vector2>& points) {
    PathElement::TransformList list;
    for (std::size_t i = 0; i < points.size(); ++i) {
        engine::GameObject* wp = e.CreateGameObject(fmt::format("{} {}", prefix, i), parent);
        wp->GetTransform()->SetLocalPosition(engine::Vector3(points[i]));
        list.push_back(wp->GetTransform());
    }
    return list;
}

engine::SpriteRenderer* AddSprite(engine::GameObject& o, engine::SpritePtr sprite, int layer, int order,
                                  engine::Color color = engine::Color::White()) {
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->SetSprite(std::move(sprite));
    r->SetSortingLayer(layer);
    r->SetSortingOrder(order);
    r->SetColor(color);
    return r;
}

// Faint dots every mk_fPathDotSpacing along a polyline of local points, under parent.
void AddPathDots(engine::Engine& e, engine::Transform* parent, const std::vector<engine::Vector2>& points,
                 const engine::SpritePtr& dot, engine::Color color) {
    // Both are distances along the whole line: next is where the next dot goes, walked the length
    // of the segments already done. The spacing thus carries on round corners: with a spacing of
    // 0.5 and a first segment of 1.2, dots fall at 0, 0.5 and 1, and the next lies 0.3 into the
    // second segment.
    float next = 0, walked = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        engine::Vector2 a = points[i], b = points[i + 1];
        float length = (b - a).Magnitude();
        // The dot's position is found by dividing by this length, so segments of almost no length
        // are passed over.
        if (length <= 1e-4f) continue;
        for (; next <= walked + length; next += BoardScene::mk_fPathDotSpacing) {
            engine::GameObject* o = e.CreateGameObject("PathDot", parent);
            o->GetTransform()->SetLocalPosition(engine::Vector3(a + (b - a) * ((next - walked) / length)));
            AddSprite(*o, dot, sorting::kPaths, 0, color);
        }
        walked += length;
    }
}

// The lid of a closed slot: shown while its slot is hidden, gone once it opens. It sits on the
// slot's own object, so its enable and disable follow the slot's activity (a destroyed slot
// counts as hidden) and nothing runs per frame.
class SlotLid : public engine::Component {
public:
    explicit SlotLid(engine::SpriteRenderer* kRenderer) : m_kRenderer(kRenderer) {}

protected:
    void OnEnable() override { ShowLid(false); }
    void OnDisable() override { ShowLid(true); }

private:
    void ShowLid(bool bShown) {
        // The renderer sits on another object, which may be destroyed before the slot is, so the
        // reference is checked at each use.
        if (engine::SpriteRenderer* r = m_kRenderer.Get()) r->SetEnabled(bShown);
    }
    engine::Ref<engine::SpriteRenderer> m_kRenderer;
};

// Scale that makes a ring's art reach outerEdge: the band's rim sits 2 px inside the image.
float RingArtScale(const engine::Sprite& art, float outerEdge) {
    // An image 1024 px wide at 100 px per unit has its rim at (512 - 2) / 100 = 5.1 units; an
    // outer edge of 10.2 then needs a scale of 2.
    float artOuter = (art.SizePixels().x * 0.5f - 2.0f) / art.PixelsPerUnit();
    // An image of 4 px or less would give a rim of zero or below; it keeps its own size.
    return artOuter > 0 ? outerEdge / artOuter : 1.0f;
}

}  // namespace

namespace {
// The bosses' own routes, fixed in the world under the board root.
void BuildEnemyRoutes(engine::Engine& e, engine::Transform* root, const BoardData& board) {
    const BoardEnemyRoutesData& d = board.EnemyRoutes();
    engine::GameObject* o = e.CreateGameObject("EnemyRoutes", root);
    auto* routes = o->AddComponent<EnemyRoutes>();
    // Builds one route under a holder of its own and returns its waypoints in walking order.
    auto route = [&](const char* sName, const std::vector<engine::Vector2>& points) {
        engine::GameObject* holder = e.CreateGameObject(sName, o->GetTransform());
        EnemyRoutes::Route r;
        for (std::size_t i = 0; i < points.size(); ++i) {
            engine::GameObject* wp = e.CreateGameObject(fmt::format("Waypoint {}", i), holder->GetTransform());
            // A world position, unlike the local ones MakeWaypoints sets for the rings.
            wp->GetTransform()->SetPosition(engine::Vector3(points[i]));
            r.emplace_back(wp->GetTransform());
        }
        return r;
    };
    for (const auto& p : d.GhostPaths()) routes->m_akGhostPaths.push_back(route("Ghost", p));
    for (const auto& p : d.GeneratorPaths()) routes->m_akGeneratorPaths.push_back(route("Generator", p));
    routes->m_kInhibitorPath = route("Inhibitor", d.InhibitorPath());
    // The order must be kept: SplitEnemy uses a part's node number as the index into this list, so
    // entry 2 is the landing place of node 2.
    for (const auto& k : d.SplitLandings()) routes->m_akSplitLandings.push_back({k.iRing, k.iPath, k.iPoint});
}
}  // namespace

void BoardScene::Build(engine::Engine& e, const BoardData& board) {
    engine::GameObject* root = e.CreateGameObject(board.Name());
    const ArtManifest& art = ArtManifest::Of(e);
    auto slotSprite = art.Sprite(mk_sSlotSprite);
    auto slotSelected = art.Sprite(mk_sSlotSelectedSprite);
    auto slotClosed = art.Sprite(mk_sSlotClosedSprite);
    auto pathDot = art.Sprite(mk_sPathDotSprite);
    engine::AudioClipPtr moveSound = GameContent::Sound(e, mk_sMoveSound);
    // With no such sound in the content a stand-alone clip takes its place, so the rings below
    // still receive a clip object.
    if (!moveSound) moveSound = std::make_shared<engine::AudioClip>(mk_sMoveSound, 0.05f);

    // Bodrin's hollow in the middle of the board; it does not turn.
    if (art.HasSprite(mk_sCentreSprite)) {
        engine::GameObject* centre = e.CreateGameObject("Centre", root->GetTransform());
        // Order 1 draws it over the ring bands, which use order 0 in the same layer.
        AddSprite(*centre, art.Sprite(mk_sCentreSprite), sorting::kRings, 1);
    }

    const auto& rings = board.Rings();
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const BoardRingData& ring = rings[r];
        engine::GameObject* ringObj = e.CreateGameObject(fmt::format("Circle {}", ring.Index()), root->GetTransform());
        ringObj->SetLayer(CirclesManager::mk_iCircleLayerIndex);
        ringObj->GetTransform()->SetLocalRotation(Circle::RotationForAngle(0));
        // The edges are looked up by the ring's place in the list, whereas object names and art
        // use ring.Index().
        ringObj->AddComponent<engine::AnnulusCollider>(board.InnerEdge(r), board.OuterEdge(r));

        // The ring's content lives in board coordinates; the frame undoes the ring's base
        // rotation, so at angle a the frame is turned a degrees clockwise.
        engine::GameObject* frame = e.CreateGameObject("Frame", ringObj->GetTransform());
        // The two rotations cancel out while the ring is at angle 0, so a slot given at (3, 1)
        // then stands at (3, 1) of the board.
        frame->GetTransform()->SetLocalRotation(Circle::RotationForAngle(0).Inverse());

        // The band's art turns with the ring (its ticks show the turning).
        const std::string bandName = fmt::format("rings/ring_{}", ring.Index());
        if (art.HasSprite(bandName)) {
            engine::GameObject* band = e.CreateGameObject("Band", frame->GetTransform());
            auto sprite = art.Sprite(bandName);
            float scale = RingArtScale(*sprite, board.OuterEdge(r));
            band->GetTransform()->SetLocalScale({scale, scale, 1});
            AddSprite(*band, sprite, sorting::kRings, 0);
        }

        auto* slots = ringObj->AddComponent<SlotsManager>();
        slots->SetSlotTexture(slotSprite);
        std::vector<engine::SpritePtr> front, rear, inhibit;
        // The number of levels is found by trying names from 0 upwards and stops at the first
        // front image missing: with levels 0, 1 and 3 present, only 0 and 1 are used. The three
        // lists grow together, so one level index fits them all.
        for (int level = 0; art.HasSprite(fmt::format("rings/tower_base_front_{}", level)); ++level) {
            front.push_back(art.Sprite(fmt::format("rings/tower_base_front_{}", level)));
            rear.push_back(art.Sprite(fmt::format("rings/tower_base_rear_{}", level)));
            inhibit.push_back(art.Sprite(fmt::format("rings/inhibit_dome_{}", level)));
        }
        slots->SetSlotTowerTextures(std::move(front), std::move(rear), std::move(inhibit));
        std::vector<engine::Ref<Slot>> slotList;
        for (const BoardSlotData& s : ring.Slots()) {
            engine::GameObject* so = e.CreateGameObject(fmt::format("Slot {}", s.ID()), frame->GetTransform());
            so->GetTransform()->SetLocalPosition(engine::Vector3(s.Position()));
            // A closed slot shows its lid from the start; the open marker covers it once the
            // slot opens, and a tower's base covers both.
            engine::GameObject* closed = e.CreateGameObject(fmt::format("Slot {} Closed", s.ID()), frame->GetTransform());
            // The lid is placed beside the slot under the frame, not below it: as a child it would
            // vanish together with the hidden slot.
            closed->GetTransform()->SetLocalPosition(engine::Vector3(s.Position()));
            engine::SpriteRenderer* lid = AddSprite(*closed, slotClosed, sorting::kSlots, 0);
            engine::GameObject* anchor = e.CreateGameObject("Anchor", so->GetTransform());
            auto* marker = AddSprite(*so, slotSprite, sorting::kSlots, 1);
            engine::GameObject* spawnFx = e.CreateGameObject("VFX Spawn", so->GetTransform());
            auto* spawn = ApplyParticleLook(*spawnFx, ParticleLookOf(e, eParticleLook::SlotOpen), sorting::kEffects);
            engine::GameObject* loopFx = e.CreateGameObject("VFX Loop", so->GetTransform());
            auto* loop = ApplyParticleLook(*loopFx, ParticleLookOf(e, eParticleLook::SlotLoop), sorting::kSlots);
            // Puts the loop effect over the lid (0), the open marker (1) and the selection mark
            // (2) of the same layer.
            loopFx->GetComponent<engine::ParticleSystemRenderer>()->SetSortingOrder(3);
            engine::GameObject* selected = e.CreateGameObject("VFX Selected", so->GetTransform());
            AddSprite(*selected, slotSelected, sorting::kSlots, 2);
            auto* slot = so->AddComponent<Slot>();
            slot->Setup(slots, anchor->GetTransform(), marker, spawn, loop, selected);
            so->AddComponent<SlotLid>(lid);
            slotList.push_back(slot);
        }
        // Links need a second pass because a slot may link to one made after it, such as slot 0 to
        // slot 5.
        for (std::size_t s = 0; s < ring.Slots().size(); ++s) {
            std::vector<engine::Ref<Slot>> links;
            // A link's number is used as a position in this ring's slot list, so slot IDs have to
            // count from 0 in list order. Numbers outside the list are dropped.
            for (int id : ring.Slots()[s].Links())
                if (id >= 0 && id < static_cast<int>(slotList.size())) links.push_back(slotList[static_cast<std::size_t>(id)]);
            slotList[s]->SetLinks(std::move(links));
        }
        // The first slot in the data starts as the selected one; a ring without slots gets none.
        if (!slotList.empty()) slots->SetInitialSelectedSlot(slotList.front().Get());
        slots->SetSlots(slotList);

        std::vector<engine::Ref<PathElement>> elements;
        for (std::size_t p = 0; p < ring.Paths().size(); ++p) {
            const BoardPathData& path = ring.Paths()[p];
            engine::GameObject* po = e.CreateGameObject(fmt::format("PathElement {}", p), frame->GetTransform());
            auto* element = po->AddComponent<PathElement>();
            element->SetPath(MakeWaypoints(e, po->GetTransform(), "Waypoint", path.Path()));
            element->SetAlternative(MakeWaypoints(e, po->GetTransform(), "Alternative", path.Alternative()));
            // The dots hang under the path element like its waypoints, so the drawn line and the
            // walked one turn together.
            AddPathDots(e, po->GetTransform(), path.Path(), pathDot, palette::Hex(0xd4c6f0, 0.6f));
            AddPathDots(e, po->GetTransform(), path.Alternative(), pathDot, palette::Hex(0xd4c6f0, 0.4f));
            elements.push_back(element);
        }

        auto* circle = ringObj->AddComponent<Circle>();
        circle->m_iCircleIndex = ring.Index();
        circle->m_fSnapAngle = ring.SnapAngle();
        circle->m_oCircleMovementSound = moveSound;
        circle->SetSlotsManager(slots);
        circle->SetPathElements(std::move(elements));
        // The manager had to exist before the circle could be given it, so the link back is set
        // here, once both are there.
        slots->SetCircle(circle);
        // Only the innermost ring carries Bodrin's position, and it does so under its frame, so
        // the spot turns with that ring.
        if (ring.Index() == Circle::CircleIndex_Internal) {
            engine::GameObject* monster = e.CreateGameObject("MonsterPos", frame->GetTransform());
            monster->GetTransform()->SetLocalPosition(engine::Vector3(board.BodrinPosition()));
            circle->SetMonsterPos(monster->GetTransform());
        }
    }

    for (const BoardSpawnPointData& sp : board.SpawnPoints()) {
        engine::GameObject* so = e.CreateGameObject(fmt::format("SpawnPoint {}", sp.ID()), root->GetTransform());
        so->GetTransform()->SetLocalPosition(engine::Vector3(sp.Position()));
        auto* point = so->AddComponent<SpawnPoint>();
        point->m_iID = sp.ID();
        // The sector is taken from the position relative to the board's centre, not from the
        // direction of the path.
        point->m_eAnticipation = CardinalOf(sp.Position());
        // The spawn path is in world coordinates: its waypoints sit under the board root.
        for (std::size_t i = 0; i < sp.Path().size(); ++i) {
            engine::GameObject* wp = e.CreateGameObject(fmt::format("Waypoint {}", i), so->GetTransform());
            // Set in world space because the parent is already moved to the spawn position; as a
            // local position the same numbers would add that offset a second time.
            wp->GetTransform()->SetPosition(engine::Vector3(sp.Path()[i]));
            point->m_atPath.push_back(wp->GetTransform());
        }
        // The way in, fainter than the ring's own paths.
        std::vector<engine::Vector2> way;
        // AddPathDots expects points local to its parent: for a spawn point at (8, 0), the path
        // point (6, 0) becomes (-2, 0) and is drawn at (6, 0) again.
        for (const engine::Vector2& p : sp.Path()) way.push_back(p - sp.Position());
        AddPathDots(e, so->GetTransform(), way, pathDot, palette::Hex(0xa78fd6, 0.45f));
    }

    // One warning marker per sector in use, at its first spawn point pulled in along the way
    // towards the centre until it lies inside the match camera's view.
    std::array<bool, 6> abMarked{};
    for (const BoardSpawnPointData& sp : board.SpawnPoints()) {
        const SpawnAnticipationCardinal eSector = CardinalOf(sp.Position());
        // NONE has to be ruled out first, since the sector's value serves as an index into the six
        // flags. Further spawn points of a marked sector are passed over, so the order of the data
        // decides which one places the warning.
        if (eSector == SpawnAnticipationCardinal::NONE || abMarked[static_cast<std::size_t>(eSector)]) continue;
        abMarked[static_cast<std::size_t>(eSector)] = true;
        const engine::Vector2 p = sp.Position();
        // The tighter of the two limits wins, and 1 leaves points already inside where they are.
        // For (12, 3) the factors are 0.725 and 1.5, so the marker goes to (8.7, 2.175). Scaling
        // both coordinates alike keeps the direction from the centre, and the lower bound of 1e-3
        // prevents a division by zero for points on an axis.
        const float fFit = std::min({1.0f, kWarningHalfWidth / std::max(std::fabs(p.x), 1e-3f),
                                     kWarningHalfHeight / std::max(std::fabs(p.y), 1e-3f)});
        engine::GameObject* mo = e.CreateGameObject(fmt::format("AnticipationPositioner {}", ToString(eSector)),
                                                    root->GetTransform());
        mo->GetTransform()->SetPosition(engine::Vector3(p * fFit));
        mo->AddComponent<SpawnAnticipationPositioner>()->m_eCardinal = eSector;
    }
    BuildEnemyRoutes(e, root->GetTransform(), board);
}


void BoardScene::RegisterBoardScenes(engine::Engine& kEngine, const ContentLibrary& kContent) {
    for (const BoardData& board : kContent.Boards()) {
        engine::Engine* e = &kEngine;
        // The callback keeps its own copy of the data and so does not depend on the content
        // library staying alive. The engine is held by plain pointer and must outlive the
        // callback.
        BoardData copy = board;
        kEngine.Scenes().Register(board.Name(), [e, copy](engine::Scene&) { BoardScene::Build(*e, copy); });
    }
}

void RegisterBoardScenes(engine::Engine& kEngine, const ContentLibrary& kContent) {
    BoardScene::RegisterBoardScenes(kEngine, kContent);
}

}  // namespace duskmere
