#pragma once
// A match scene with the controller, the ring manager and a main camera, playing a level on
// a shipped board whose scene is built by the board builder. Input is fed as events.

#include <cmath>
#include <string>

#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "game/match/BoardScene.h"
#include "game/match/GameplayManager.h"
#include "game/match/LoadingData.h"
#include "game/rings/Circle.h"
#include "game/rings/CirclesManager.h"
#include "game/rings/PathElement.h"
#include "game/rings/Slot.h"
#include "game/rings/SlotsManager.h"
#include "tests/game/match/MatchFixture.h"

namespace duskmere::test {

class RingFixture : public MatchFixture {
protected:
    // Camera: 6 units above and below the centre, so 90 pixels per unit on 1920x1080.
    static constexpr float kPixelsPerUnit = 90.0f;

    void LoadBoard(const std::string& sBoard = "Board_W1_L1", int iCircles = 1) {
        nlohmann::json level = Level();
        level["backgroundLevelName"] = sBoard;
        level["circles"] = iCircles;
        level["circleSlots"] = nlohmann::json::array();
        for (int c = 1; c <= iCircles; ++c)
            level["circleSlots"].push_back({{"circleId", c}, {"slots", nlohmann::json::array()}});
        UseLevels({level});
        if (::testing::Test::HasFatalFailure()) return;
        RegisterBoardScenes(*m_engine, *m_kContent);
        m_engine->Scenes().Register("Match", [this](engine::Scene&) {
            engine::GameObject* cam = m_engine->CreateGameObject("Main Camera");
            cam->SetTag(engine::Camera::kMainCameraTag);
            cam->GetTransform()->SetPosition({0, 0, -10});
            cam->AddComponent<engine::Camera>()->SetOrthographicSize(6);
            m_kGm = m_engine->CreateGameObject("GameplayManager")->AddComponent<GameplayManager>();
            m_kCircles = m_engine->CreateGameObject("CirclesManager")->AddComponent<CirclesManager>();
            m_kGm->SetCirclesManager(m_kCircles);
        });
        LoadingData::Of(*m_engine).SetGameplayLevel(0);
        ASSERT_TRUE(m_engine->Scenes().Load("Match"));
        for (int i = 0; i < 10 && m_kGm->IsLoading(); ++i) m_engine->Step();
        ASSERT_FALSE(m_kGm->IsLoading());
        DataManager::UnlockAllTutorials();
        m_kGm->OnPause.Subscribe([this](eGameplayPauses e) { m_sLog += "pause:" + std::string(ToString(e)) + " "; });
        m_kGm->OnResume.Subscribe([this](eGameplayPauses e) { m_sLog += "resume:" + std::string(ToString(e)) + " "; });
        m_kCircles->OnRotationStarted.Subscribe([this](Circle* c) { m_sLog += "started:" + std::to_string(c->CircleIndex()) + " "; });
        m_kCircles->OnRotationFinished.Subscribe(
            [this](Circle* c, float) { m_sLog += "finished:" + std::to_string(c->CircleIndex()) + " "; });
        // Input on as at match start, without a running match (its level has no waves).
        m_kCircles->RestoreTouch();
    }

    Circle* Ring(int i) const { return m_kCircles->GetCircle(i); }
    engine::InputState& Input() { return m_engine->Services().Get<engine::InputState>(); }

    // Pixel of a point at radius r (world units) and a screen angle (degrees, counter-clockwise from +x).
    static engine::Vector2 Pixel(float fRadius, float fDegrees) {
        float a = fDegrees * engine::kDeg2Rad;
        return {960.0f + std::cos(a) * fRadius * kPixelsPerUnit, 540.0f + std::sin(a) * fRadius * kPixelsPerUnit};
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
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void MouseTo(engine::Vector2 px) { Frame(engine::MouseMoveEvent{px}); }
    void MouseDownAt(engine::Vector2 px) { Frame(engine::MouseMoveEvent{px}, engine::MouseButtonEvent{engine::MouseButton::Left, true}); }
    void MouseUp() { Frame(engine::MouseButtonEvent{engine::MouseButton::Left, false}); }

    // The world angle of a point under a ring, clockwise from up, in [0, 360).
    static float ClockwiseFromUp(engine::Vector3 p) { return engine::Repeat360(std::atan2(p.x, p.y) * engine::kRad2Deg); }

    GameplayManager* m_kGm = nullptr;
    CirclesManager* m_kCircles = nullptr;
    std::string m_sLog;
};

}  // namespace duskmere::test
