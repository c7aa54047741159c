#pragma once
// The spawner's match with the hazards added the way the match scene adds them: the sector
// warnings and the bonus creatures built from their registered templates, a main camera
// (5.4 units above and below the centre: 100 pixels per unit on 1920x1080), spawn points in
// the West (id 0, the fixture's own), East (1) and West again (2).

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/input/InputState.h"
#include "engine/ui/Image.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/waves/HazardTemplates.h"
#include "game/waves/SEManager.h"
#include "game/waves/SpawnAnticipation.h"
#include "game/waves/SpawnAnticipationManager.h"
#include "game/waves/SpecialElement.h"
#include "tests/game/enemies/EnemyMatchFixture.h"

namespace duskmere::test {

class HazardMatch : public EnemyMatch {
protected:
    static constexpr float kPixelsPerUnit = 100.0f;

    void LoadHazards(nlohmann::json kLevel) {
        // A shipped board with spawn points 0-2, so the content accepts the waves; the
        // fixture builds its own scene under that name.
        kLevel["backgroundLevelName"] = "Board_W1_L3";
        RegisterHazardTemplates(*m_engine);
        LoadMatch(kLevel);
        if (HasFatalFailure()) return;
        engine::GameObject* cam = m_engine->CreateGameObject("Main Camera");
        cam->SetTag(engine::Camera::kMainCameraTag);
        cam->GetTransform()->SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>()->SetOrthographicSize(5.4f);

        m_kPoint->m_eAnticipation = SpawnAnticipationCardinal::West;
        for (auto [iID, eSector] : {std::pair{1, SpawnAnticipationCardinal::East}, std::pair{2, SpawnAnticipationCardinal::West}}) {
            engine::GameObject* o = m_engine->CreateGameObject("SpawnPoint" + std::to_string(iID));
            auto* p = o->AddComponent<SpawnPoint>();
            p->m_iID = iID;
            p->m_eAnticipation = eSector;
            p->m_atPath = m_kPoint->m_atPath;
        }

        engine::Canvas* kCanvas = engine::Canvas::Create(*m_engine, "HazardsCanvas");
        engine::GameObject* oMolds = m_engine->CreateGameObject("Molds");
        oMolds->SetActive(false);
        auto mold = [&](const char* s) { return m_engine->Instantiate(s, oMolds->GetTransform()); };

        m_kWarnings = Author<SpawnAnticipationManager>("Warnings", [&](SpawnAnticipationManager& m) {
            m.m_kSpawnManager = m_kSpawner;
            m.m_kGameplayManager = m_kGm;
            m.m_kAnticipationParent = kCanvas->GetTransform();
            m.m_kAnticipationMold = mold(kAnticipationTemplate)->GetComponent<SpawnAnticipation>();
            m.m_kAnticipationMisstepMold = mold(kAnticipationMisstepTemplate)->GetComponent<SpawnAnticipation>();
        });
        m_kSE = Author<SEManager>("SEManager", [&](SEManager& m) {
            m.SetGameplayManager(m_kGm);
            m.m_kSpawnManager = m_kSpawner;
            m.m_kSEMold = mold(kSpecialElementTemplate)->GetComponent<SpecialElement>();
            m.m_tLeftPositioner = Marker({-10.6f, -4.3f, 0});
            m.m_tRightPositioner = Marker({10.6f, -4.3f, 0});
            m.m_tFeedbackParent = kCanvas->GetTransform();
            m.m_oFeedbackMold = mold(kFeedbackCoinsTemplate);
        });
        m_engine->Step();  // the extra spawn points register
    }

    // Adds T to an inactive object, authors it, then activates it (as a scene builder does).
    template <class T>
    T* Author(const char* sName, const std::function<void(T&)>& fnAuthor) {
        engine::GameObject* o = m_engine->CreateGameObject(sName);
        o->SetActive(false);
        T* t = o->AddComponent<T>();
        fnAuthor(*t);
        o->SetActive(true);
        return t;
    }
    engine::Transform* Marker(engine::Vector3 v) {
        engine::GameObject* o = m_engine->CreateGameObject("Marker");
        o->GetTransform()->SetPosition(v);
        return o->GetTransform();
    }

    // Steps until the match clock reaches fTime.
    void RunTo(float fTime) {
        for (int i = 0; i < 100000 && m_kGm->GameTimer() < fTime; ++i) m_engine->Step();
    }

    static engine::Vector2 Pixel(engine::Vector3 vWorld) {
        return {960.0f + vWorld.x * kPixelsPerUnit, 540.0f + vWorld.y * kPixelsPerUnit};
    }

    // Steps one frame with these input events applied first.
    template <class... E>
    void Frame(const E&... events) {
        struct Source : engine::IInputSource {
            std::vector<engine::InputEvent> events;
            void Pump(engine::Engine& e) override {
                auto& s = e.Services().Get<engine::InputState>();
                s.BeginFrame();
                for (const auto& ev : events) s.Apply(ev);
            }
        } source;
        (source.events.push_back(engine::InputEvent(events)), ...);
        m_engine->SetInputSource(&source);
        m_engine->Step();
        m_engine->SetInputSource(nullptr);
    }

    SpawnAnticipationManager* m_kWarnings = nullptr;
    SEManager* m_kSE = nullptr;
};

}  // namespace duskmere::test
