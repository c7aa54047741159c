#include "game/rings/BoardScene.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/AnnulusCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/ContentLibrary.h"
#include "game/rings/Circle.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/PathElement.h"
#include "game/rings/Slot.h"
#include "game/rings/SlotsManager.h"
#include "game/waves/SpawnPoint.h"

namespace duskmere {
namespace {

SpawnAnticipationCardinal CardinalOf(engine::Vector2 p) {
    if (p.SqrMagnitude() < 1e-6f) return SpawnAnticipationCardinal::NONE;
    float a = engine::Repeat360(std::atan2(p.y, p.x) * engine::kRad2Deg);
    // Six sectors of 60°, East centred on +x.
    if (a < 30 || a >= 330) return SpawnAnticipationCardinal::East;
    if (a < 90) return SpawnAnticipationCardinal::North_East;
    if (a < 150) return SpawnAnticipationCardinal::North_West;
    if (a < 210) return SpawnAnticipationCardinal::West;
    if (a < 270) return SpawnAnticipationCardinal::South_West;
    return SpawnAnticipationCardinal::South_East;
}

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

}  // namespace

void BoardScene::Build(engine::Engine& e, const BoardData& board) {
    engine::GameObject* root = e.CreateGameObject(board.Name());
    auto slotSprite = engine::MakeSprite(mk_sSlotSprite);
    auto moveSound = std::make_shared<engine::AudioClip>(mk_sMoveSound, 0.05f);

    const auto& rings = board.Rings();
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const BoardRingData& ring = rings[r];
        engine::GameObject* ringObj = e.CreateGameObject(fmt::format("Circle {}", ring.Index()), root->GetTransform());
        ringObj->SetLayer(CirclesManager::mk_iCircleLayerIndex);
        ringObj->GetTransform()->SetLocalRotation(Circle::RotationForAngle(0));
        ringObj->AddComponent<engine::AnnulusCollider>(board.InnerEdge(r), board.OuterEdge(r));

        // The ring's content lives in board coordinates; the frame undoes the ring's base
        // rotation, so at angle a the frame is turned a degrees clockwise.
        engine::GameObject* frame = e.CreateGameObject("Frame", ringObj->GetTransform());
        frame->GetTransform()->SetLocalRotation(Circle::RotationForAngle(0).Inverse());

        auto* slots = ringObj->AddComponent<SlotsManager>();
        slots->SetSlotTexture(slotSprite);
        std::vector<engine::Ref<Slot>> slotList;
        for (const BoardSlotData& s : ring.Slots()) {
            engine::GameObject* so = e.CreateGameObject(fmt::format("Slot {}", s.ID()), frame->GetTransform());
            so->GetTransform()->SetLocalPosition(engine::Vector3(s.Position()));
            engine::GameObject* anchor = e.CreateGameObject("Anchor", so->GetTransform());
            auto* marker = so->AddComponent<engine::SpriteRenderer>();
            engine::GameObject* spawnFx = e.CreateGameObject("VFX Spawn", so->GetTransform());
            auto* spawn = spawnFx->AddComponent<engine::ParticleSystem>();
            spawn->SetLoop(false);
            spawn->SetPlayOnAwake(false);
            spawn->SetDuration(0.5f);
            spawn->SetStartLifetime(0.4f);
            spawn->AddBurst(0, 12);
            spawn->SetRateOverTime(0);
            engine::GameObject* loopFx = e.CreateGameObject("VFX Loop", so->GetTransform());
            auto* loop = loopFx->AddComponent<engine::ParticleSystem>();
            loop->SetLoop(true);
            loop->SetPlayOnAwake(false);
            loop->SetStartLifetime(1.0f);
            loop->SetRateOverTime(4);
            engine::GameObject* selected = e.CreateGameObject("VFX Selected", so->GetTransform());
            auto* slot = so->AddComponent<Slot>();
            slot->Setup(slots, anchor->GetTransform(), marker, spawn, loop, selected);
            slotList.push_back(slot);
        }
        for (std::size_t s = 0; s < ring.Slots().size(); ++s) {
            std::vector<engine::Ref<Slot>> links;
            for (int id : ring.Slots()[s].Links())
                if (id >= 0 && id < static_cast<int>(slotList.size())) links.push_back(slotList[static_cast<std::size_t>(id)]);
            slotList[s]->SetLinks(std::move(links));
        }
        if (!slotList.empty()) slots->SetInitialSelectedSlot(slotList.front().Get());
        slots->SetSlots(slotList);

        std::vector<engine::Ref<PathElement>> elements;
        for (std::size_t p = 0; p < ring.Paths().size(); ++p) {
            const BoardPathData& path = ring.Paths()[p];
            engine::GameObject* po = e.CreateGameObject(fmt::format("PathElement {}", p), frame->GetTransform());
            auto* element = po->AddComponent<PathElement>();
            element->SetPath(MakeWaypoints(e, po->GetTransform(), "Waypoint", path.Path()));
            element->SetAlternative(MakeWaypoints(e, po->GetTransform(), "Alternative", path.Alternative()));
            elements.push_back(element);
        }

        auto* circle = ringObj->AddComponent<Circle>();
        circle->m_iCircleIndex = ring.Index();
        circle->m_fSnapAngle = ring.SnapAngle();
        circle->m_oCircleMovementSound = moveSound;
        circle->SetSlotsManager(slots);
        circle->SetPathElements(std::move(elements));
        slots->SetCircle(circle);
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
        point->m_eAnticipation = CardinalOf(sp.Position());
        // The spawn path is in world coordinates: its waypoints sit under the board root.
        for (std::size_t i = 0; i < sp.Path().size(); ++i) {
            engine::GameObject* wp = e.CreateGameObject(fmt::format("Waypoint {}", i), so->GetTransform());
            wp->GetTransform()->SetPosition(engine::Vector3(sp.Path()[i]));
            point->m_atPath.push_back(wp->GetTransform());
        }
    }
}

void BoardScene::RegisterBoardScenes(engine::Engine& kEngine, const ContentLibrary& kContent) {
    for (const BoardData& board : kContent.Boards()) {
        engine::Engine* e = &kEngine;
        BoardData copy = board;
        kEngine.Scenes().Register(board.Name(), [e, copy](engine::Scene&) { BoardScene::Build(*e, copy); });
    }
}

void RegisterBoardScenes(engine::Engine& kEngine, const ContentLibrary& kContent) {
    BoardScene::RegisterBoardScenes(kEngine, kContent);
}

}  // namespace duskmere
