#include <gtest/gtest.h>

#include <set>

#include "duskmere/BuildConfig.h"
#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "framework/calyx/input/ControllerManager.h"
#include "framework/calyx/input/InputActionBinder.h"
#include "framework/calyx/input/InputConsts.h"

namespace calyx {
namespace {

namespace Action = InputConsts::Action;
namespace Category = InputConsts::Category;

// The shipped bindings on a fresh engine, with the first manager made.
class Controllers : public ::testing::Test {
protected:
    void SetUp() override {
        ControllerManager::ResetForTests();
        engine::InputBindings b =
            engine::InputMapper::LoadBindingsFile(std::string(duskmere::build::kSourceContentDir) + "/input/bindings.json");
        ASSERT_TRUE(b.Ok()) << b.errors.front();
        ASSERT_TRUE(m_engine.Services().Get<engine::InputMapper>().Apply(b));
        m_kManager = m_engine.CreateGameObject("ControllerManager")->AddComponent<ControllerManager>();
    }
    void TearDown() override { ControllerManager::ResetForTests(); }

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
        m_engine.SetInputSource(&source);
        m_engine.Step();
        m_engine.SetInputSource(nullptr);
    }
    std::set<int> EnabledCategories() {
        std::set<int> out;
        for (const auto& m : m_engine.Services().Get<engine::InputMapper>().GetPlayer(0)->Maps())
            if (m.Enabled()) out.insert(m.CategoryId());
        return out;
    }

    engine::Engine m_engine;
    ControllerManager* m_kManager = nullptr;
};

TEST_F(Controllers, PushPopAndSwitchKeepOneLevelOfHistory) {
    EXPECT_EQ(ControllerManager::CurrentControllerMapCategory(), -1);
    ControllerManager::PopControllerMap();  // nothing to return to
    EXPECT_EQ(ControllerManager::CurrentControllerMapCategory(), -1);

    ControllerManager::SwitchToControllerMap(Category::UI);
    EXPECT_EQ(EnabledCategories(), std::set<int>{Category::UI});
    ControllerManager::PushControllerMap(Category::Popup);
    EXPECT_EQ(EnabledCategories(), std::set<int>{Category::Popup});
    ControllerManager::PopControllerMap();
    EXPECT_EQ(ControllerManager::CurrentControllerMapCategory(), Category::UI);
    EXPECT_EQ(EnabledCategories(), std::set<int>{Category::UI});

    // A second push overwrites the history; pop does not clear it.
    ControllerManager::PushControllerMap(Category::MenuLevel);
    ControllerManager::PushControllerMap(Category::Popup);
    ControllerManager::PopControllerMap();
    EXPECT_EQ(ControllerManager::CurrentControllerMapCategory(), Category::MenuLevel);
    ControllerManager::SwitchToControllerMap(Category::Default);
    ControllerManager::PopControllerMap();
    EXPECT_EQ(ControllerManager::CurrentControllerMapCategory(), Category::MenuLevel);

    // Switching to the current category leaves an extra enabled map alone.
    ControllerManager::EnableControllerMap(Category::Popup);
    ControllerManager::SwitchToControllerMap(Category::MenuLevel);
    EXPECT_EQ(EnabledCategories(), (std::set<int>{Category::MenuLevel, Category::Popup}));
    ControllerManager::DeactivateInput();
    EXPECT_TRUE(EnabledCategories().empty());
    ControllerManager::ActivateInput();
    EXPECT_EQ(EnabledCategories().size(), 4u);
}

TEST_F(Controllers, QueriesFollowTheEnabledCategory) {
    ControllerManager::SwitchToControllerMap(Category::Default);
    Frame(engine::KeyEvent{engine::Key::Space, true});
    EXPECT_TRUE(ControllerManager::GetButtonDown(Action::FastForward));
    EXPECT_FALSE(ControllerManager::GetButton(Action::UISubmit));  // the UI maps are off
    Frame(engine::KeyEvent{engine::Key::Space, false}, engine::KeyEvent{engine::Key::Q, true});
    EXPECT_TRUE(ControllerManager::GetButtonUp(Action::FastForward));
    EXPECT_TRUE(ControllerManager::GetNegativeButton(Action::RotateInternalCircleByStep));
    Frame(engine::KeyEvent{engine::Key::Q, false}, engine::GamepadConnectionEvent{0, true},
          engine::GamepadAxisEvent{0, engine::GamepadAxis::LeftX, 0.3f}, engine::GamepadAxisEvent{0, engine::GamepadAxis::LeftY, -0.8f});
    engine::Vector2 stick = ControllerManager::GetAxis2D(Action::RotateInternalCircleX, Action::RotateInternalCircleY);
    EXPECT_FLOAT_EQ(stick.x, 0.3f);
    EXPECT_FLOAT_EQ(stick.y, -0.8f);
    EXPECT_TRUE(ControllerManager::IsAxisInActiveZone(Action::RotateInternalCircleX, Action::RotateInternalCircleY));
    Frame(engine::GamepadAxisEvent{0, engine::GamepadAxis::LeftY, 0.2f});
    EXPECT_FALSE(ControllerManager::IsAxisInActiveZone(Action::RotateInternalCircleX, Action::RotateInternalCircleY));
}

TEST_F(Controllers, BindersAndConnectionEvents) {
    ControllerManager::SwitchToControllerMap(Category::UI);
    int submits = 0;
    InputActionBinder binder([&](const engine::InputActionEventData&) { ++submits; },
                             engine::InputActionEventType::ButtonJustPressed, Action::UISubmit);
    binder.Register();
    binder.Register();  // once only
    std::vector<bool> changes;
    ControllerManager::OnControllersChanged.Subscribe([&](bool b) { changes.push_back(b); });
    Frame(engine::KeyEvent{engine::Key::Enter, true}, engine::GamepadConnectionEvent{0, true});
    EXPECT_EQ(submits, 1);
    EXPECT_TRUE(ControllerManager::HasController());
    binder.Deregister();
    Frame(engine::KeyEvent{engine::Key::Enter, false}, engine::GamepadConnectionEvent{0, false});
    Frame(engine::KeyEvent{engine::Key::Enter, true});
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(Controllers, ALaterManagerLeavesTheFirstInCharge) {
    auto* second = m_engine.CreateGameObject("Another")->AddComponent<ControllerManager>();
    (void)second;
    EXPECT_EQ(ControllerManager::Instance(), m_kManager);
    EXPECT_EQ(ControllerManager::PlayerId(), InputConsts::Player::Player0);
}

TEST(ControllersWithoutManager, AnswerNeutralValues) {
    ControllerManager::ResetForTests();
    ControllerManager::SwitchToControllerMap(Category::UI);
    EXPECT_EQ(ControllerManager::CurrentControllerMapCategory(), -1);
    EXPECT_FALSE(ControllerManager::GetButton(Action::UISubmit));
    EXPECT_EQ(ControllerManager::GetAxis(Action::UIHorizontal), 0.0f);
    EXPECT_FALSE(ControllerManager::HasController());
    EXPECT_FALSE(ControllerManager::IsInitializated());
    EXPECT_TRUE(ControllerManager::IsInputActive());
}

TEST(ShippedBindings, EveryActionHasAKeyboardAndAControllerBindingUnderItsFixedId) {
    engine::InputBindings b =
        engine::InputMapper::LoadBindingsFile(std::string(duskmere::build::kSourceContentDir) + "/input/bindings.json");
    ASSERT_TRUE(b.Ok()) << b.errors.front();
    const std::pair<int, const char*> fixed[] = {
        {Action::UIHorizontal, "UIHorizontal"}, {Action::UIVertical, "UIVertical"}, {Action::UISubmit, "UISubmit"},
        {Action::UICancel, "UICancel"}, {Action::ChangeSelectionX, "ChangeSelectionX"},
        {Action::ConfirmSelection, "ConfirmSelection"}, {Action::ActivateExternalCircle, "ActivateExternalCircle"},
        {Action::ActivateInternalCircle, "ActivateInternalCircle"}, {Action::FastForward, "FastForward"},
        {Action::SkipWave, "SkipWave"}, {Action::Pause, "Pause"}, {Action::TacticPause, "TacticPause"},
        {Action::ChangeLevel, "ChangeLevel"}, {Action::ChangeWorld, "ChangeWorld"}, {Action::Back, "Back"},
        {Action::ShowWiki, "ShowWiki"}, {Action::LoadLevel, "LoadLevel"}, {Action::OkYesConfirm, "OkYesConfirm"},
        {Action::NoCancel, "NoCancel"}, {Action::ActivateSlot, "ActivateSlot"},
        {Action::RotateInternalCircleX, "RotateInternalCircleX"}, {Action::UIRotate, "UIRotate"},
        {Action::HitSpecialElement, "HitSpecialElement"}, {Action::ChangeSelectionY, "ChangeSelectionY"},
        {Action::UIHitEye, "UIHitEye"}, {Action::Cancel, "Cancel"}, {Action::RotateInternalCircleY, "RotateInternalCircleY"},
        {Action::RotateExternalCircleX, "RotateExternalCircleX"}, {Action::RotateExternalCircleY, "RotateExternalCircleY"},
        {Action::UIShowWiki, "UIShowWiki"}, {Action::RotateInternalCircleByStep, "RotateInternalCircleByStep"},
        {Action::RotateExternalCircleByStep, "RotateExternalCircleByStep"}, {Action::ChangeSelection, "ChangeSelection"},
        {Action::ShowNewEnemyInfo, "ShowNewEnemyInfo"}, {Action::UIHorizontalRepeat, "UIHorizontalRepeat"}};
    EXPECT_EQ(b.actions.size(), std::size(fixed));
    for (auto [id, name] : fixed) {
        auto it = std::find_if(b.actions.begin(), b.actions.end(), [&](const auto& a) { return a.id == id; });
        ASSERT_NE(it, b.actions.end()) << name;
        EXPECT_EQ(it->name, name);
        bool keyboard = false, pad = false;
        for (const auto& pm : b.maps)
            for (const auto& e : pm.map.Elements())
                if (e.actionId == id) (pm.map.Controller() == engine::ControllerType::Keyboard ? keyboard : pad) = true;
        EXPECT_TRUE(keyboard) << name << " has no keyboard binding";
        EXPECT_TRUE(pad) << name << " has no controller binding";
    }
    const std::pair<int, const char*> categories[] = {
        {Category::Default, "Default"}, {Category::UI, "UI"}, {Category::MenuLevel, "MenuLevel"}, {Category::Popup, "Popup"}};
    ASSERT_EQ(b.categories.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(b.categories[i].id, categories[i].first);
        EXPECT_EQ(b.categories[i].name, categories[i].second);
    }
}

}  // namespace
}  // namespace calyx
