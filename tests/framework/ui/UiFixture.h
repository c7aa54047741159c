/*
 * Gives UI tests a ready engine and short helpers to build a scene and drive it frame by frame.
 * SetUp clears the static managers, applies the input bindings and only then creates the
 * components that depend on them; TearDown clears the managers again while the engine is still
 * alive. A test typically makes its states and buttons, passes the states to MakeManager, then
 * sends input through Frame, Key or ConnectPad. Probe wraps a UI class so that a test can count
 * finished transitions or keep one open.
 */
#pragma once
// A fresh engine with the shipped controller bindings, a controller manager, the slide host
// and one canvas; elements, buttons and states built in code; frames stepped with queued
// device events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "duskmere/BuildConfig.h"
#include "engine/core/Engine.h"
#include "engine/input/InputMapper.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/calyx/input/ControllerManager.h"
#include "framework/calyx/ui/UIBaseSelectable.h"
#include "framework/calyx/ui/UIBaseState.h"
#include "framework/calyx/ui/UIManager.h"
#include "framework/calyx/ui/UIUtilities.h"

namespace calyx::uitest {

// Counts completions and can hold its own transitions with a waiting condition.
template <class Base>
class Probe : public Base {
public:
    // While true, a transition that has started stays open; setting it back to false lets it
    // finish, since the condition reads the field anew at each check.
    bool hold = false;
    int shown = 0;
    int hidden = 0;

protected:
    void ShowInternal() override {
        Base::ShowInternal();
        // The base call may already have finished the transition, so the condition is added only
        // if it is still in progress. The this-> is required because the member belongs to a base
        // that depends on the template parameter.
        if (this->IsShowing()) this->AddWaitingCondition([this] { return hold; });
    }
    void HideInternal() override {
        Base::HideInternal();
        if (this->IsHiding()) this->AddWaitingCondition([this] { return hold; });
    }
    void ShowCompleted() override {
        Base::ShowCompleted();
        // Counted after the base has done its own completion work, so a test that sees the number
        // rise also sees that work finished.
        ++shown;
    }
    void HideCompleted() override {
        Base::HideCompleted();
        ++hidden;
    }
};

using ProbeBase = Probe<UIBase>;
using ProbeMenu = Probe<UIBaseMenu>;
using ProbeState = Probe<UIBaseState>;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ControllerManager::ResetForTests();
        UIUtilities::ResetForTests();
        engine::InputBindings b = engine::InputMapper::LoadBindingsFile(std::string(duskmere::build::kSourceContentDir) +
                                                                        "/input/bindings.json");
        // A failed ASSERT leaves SetUp at once and the test body is skipped, so no test runs with
        // m_canvas still null. The error text is read only on failure, when the list has an entry.
        ASSERT_TRUE(b.Ok()) << b.errors.front();
        ASSERT_TRUE(m_engine.Services().Get<engine::InputMapper>().Apply(b));
        m_engine.CreateGameObject("ControllerManager")->AddComponent<ControllerManager>();
        m_engine.CreateGameObject("UIUtilities")->AddComponent<UIUtilities>();
        m_canvas = engine::Canvas::Create(m_engine);
        // Comes last because it acts on the manager created above.
        ControllerManager::SwitchToControllerMap(InputConsts::Category::UI);
    }
    void TearDown() override {
        ControllerManager::ResetForTests();
        UIUtilities::ResetForTests();
    }

    // One frame with these device events.
    template <class... E>
    void Frame(const E&... events) {
        // Feeds one frame: BeginFrame opens it on the input state, then the events are applied in
        // argument order. With no arguments the frame still begins, just without events.
        struct Source : engine::IInputSource {
            std::vector<engine::InputEvent> events;
            void Pump(engine::Engine& e) override {
                auto& s = e.Services().Get<engine::InputState>();
                s.BeginFrame();
                for (const auto& ev : events) s.Apply(ev);
            }
        } source;
        (source.events.push_back(engine::InputEvent(events)), ...);
        m_engine.SetInputSource(&source);
        m_engine.Step();
        // The source is a local variable, so the engine must let go of it before this function
        // returns.
        m_engine.SetInputSource(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Takes two frames, the press in one and the release in the next; tests that count frames have
    // to allow for both.
    void Key(engine::Key k) {
        Frame(engine::KeyEvent{k, true});
        Frame(engine::KeyEvent{k, false});
    }
    void ConnectPad(bool on) { Frame(engine::GamepadConnectionEvent{0, on}); }

    engine::GameObject* MakeObject(const std::string& name, engine::Component* parent = nullptr,
                                   engine::Vector2 pos = {}) {
        // Without a parent the object goes directly under the canvas.
        engine::Component* p = parent ? parent : static_cast<engine::Component*>(m_canvas);
        engine::GameObject* go = m_engine.CreateGameObject(name, p->GetTransform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta({200, 80});
        rt->SetAnchoredPosition(pos);
        return go;
    }
    // An element that is its own root.
    template <class T>
    T* MakeElement(const std::string& name, engine::Component* parent = nullptr) {
        engine::GameObject* go = MakeObject(name, parent);
        T* t = go->AddComponent<T>();
        // The root is set after AddComponent returns, so whatever the component does while being
        // added happens before it has one.
        t->SetRoot(go);
        return t;
    }
    // A button element with its image, at a canvas position.
    UIBaseSelectable* MakeButton(const std::string& name, engine::Component* parent, engine::Vector2 pos = {}) {
        engine::GameObject* go = MakeObject(name, parent, pos);
        auto* img = go->AddComponent<engine::Image>();
        auto* button = go->AddComponent<engine::Button>();
        button->SetTargetGraphic(img);
        auto* s = go->AddComponent<UIBaseSelectable>();
        s->SetButton(button);
        return s;
    }
    // A manager over these states, initialised as a scene would (fields set before it is created).
    UIManager* MakeManager(std::vector<UIBaseState*> states) {
        engine::GameObject* go = m_engine.CreateGameObject("UIManager");
        // Switched off while the states are filled in, because activating the object is what lets
        // the manager start with its list complete.
        go->SetActive(false);
        auto* m = go->AddComponent<UIManager>();
        // The list keeps the order in which the caller gave the states.
        for (UIBaseState* s : states) m->m_akStates.emplace_back(s);
        go->SetActive(true);
        return m;
    }

    engine::EventSystem& Events() { return engine::EventSystem::Of(m_engine); }
    engine::GameObject* Selected() { return Events().CurrentSelectedGameObject(); }

    // Destroyed with the fixture, after TearDown has run; the raw pointers handed out by the
    // helpers are not to be deleted by a test.
    engine::Engine m_engine;
    engine::Canvas* m_canvas = nullptr;
};

}  // namespace calyx::uitest
