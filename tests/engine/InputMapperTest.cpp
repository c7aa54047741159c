#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputMapper.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {

constexpr const char* kBindings = R"({
  "version": 1, "buttonThreshold": 0.5,
  "actions": [{"id": 0, "name": "Turn", "type": "axis"}, {"id": 2, "name": "Submit"}],
  "categories": [{"id": 0, "name": "Default"}, {"id": 1, "name": "UI"}],
  "maps": [
    {"category": "Default", "controller": "keyboard", "bindings": [
      {"action": "Turn", "positive": "E", "negative": "Q"}, {"action": "Submit", "positive": "Enter"}]},
    {"category": "Default", "controller": "joystick", "bindings": [
      {"action": "Turn", "axis": "LeftX"}, {"action": "Submit", "positive": "A"}]},
    {"category": "UI", "controller": "keyboard", "enabled": false, "bindings": [{"action": "Submit", "positive": "Space"}]}
  ]})";

class Mapper : public ::testing::Test {
protected:
    void SetUp() override {
        InputBindings b = InputMapper::ParseBindings(kBindings);
        ASSERT_TRUE(b.Ok()) << b.errors.front();
        ASSERT_TRUE(mapper.Apply(b));
    }
    // One frame with these events.
    template <class... E>
    void Frame(const E&... events) {
        struct Source : IInputSource {
            std::vector<InputEvent> events;
            void Pump(Engine& e) override {
                auto& s = e.Services().Get<InputState>();
                s.BeginFrame();
                for (const auto& ev : events) s.Apply(ev);
            }
        } source;
        (source.events.push_back(InputEvent(events)), ...);
        engine.SetInputSource(&source);
        engine.Step();
        engine.SetInputSource(nullptr);
    }

    Engine engine;
    InputMapper& mapper = engine.Services().Get<InputMapper>();
    InputPlayer& player = *mapper.GetPlayer(InputMapper::kPlayer0);
};

TEST_F(Mapper, KeysAndPadsFeedActionsOfEnabledMapsOnly) {
    Frame(KeyEvent{Key::E, true});
    EXPECT_EQ(player.GetAxis(0), 1.0f);
    EXPECT_TRUE(player.GetButtonDown(0));
    EXPECT_TRUE(player.GetButton(0));
    Frame();
    EXPECT_FALSE(player.GetButtonDown(0));
    EXPECT_TRUE(player.GetButton(0));
    Frame(KeyEvent{Key::E, false}, KeyEvent{Key::Q, true});
    EXPECT_TRUE(player.GetButtonUp(0));
    EXPECT_TRUE(player.GetNegativeButton(0));
    EXPECT_EQ(player.GetAxis(0), -1.0f);
    Frame(KeyEvent{Key::Q, false}, GamepadConnectionEvent{0, true}, GamepadAxisEvent{0, GamepadAxis::LeftX, 0.4f});
    EXPECT_FLOAT_EQ(player.GetAxis(0), 0.4f);
    EXPECT_FALSE(player.GetButton(0));  // below the threshold
    Frame(GamepadAxisEvent{0, GamepadAxis::LeftX, -0.7f});
    EXPECT_TRUE(player.GetNegativeButton(0));
    // The disabled UI map's Space does nothing until its category is enabled.
    Frame(KeyEvent{Key::Space, true});
    EXPECT_FALSE(player.GetButton(2));
    player.SetMapsEnabled(true, 1);
    Frame();
    EXPECT_TRUE(player.GetButton(2));
    EXPECT_EQ(player.GetAxis(99), 0.0f);  // unknown action
}

// Frames without events reuse the last values; what changes without an event must still show.
TEST_F(Mapper, ChangesWithoutNewInputStillShow) {
    Frame(KeyEvent{Key::Enter, true});
    Frame();
    Frame();
    EXPECT_TRUE(player.GetButton(2));
    EXPECT_FALSE(player.GetButtonDown(2));
    player.SetMapsEnabled(false, 0);
    Frame();
    EXPECT_FALSE(player.GetButton(2));
    EXPECT_TRUE(player.GetButtonUp(2));
    Frame();
    EXPECT_FALSE(player.GetButtonUp(2));
    // A binding added to a map after the bindings were applied.
    player.SetMapsEnabled(true, 0);
    Frame(KeyEvent{Key::Enter, false}, KeyEvent{Key::F, true});
    EXPECT_FALSE(player.GetButton(2));
    player.Maps()[0].Add({.actionId = 2, .source = InputElementMap::Source::Key, .key = Key::F});
    Frame();
    EXPECT_TRUE(player.GetButton(2));
    EXPECT_TRUE(player.GetButtonDown(2));
    mapper.SetButtonThreshold(0.999f);
    Frame(GamepadConnectionEvent{0, true}, GamepadAxisEvent{0, GamepadAxis::LeftX, 0.8f});
    EXPECT_FALSE(player.GetButton(0));
    mapper.SetButtonThreshold(0.5f);
    Frame();
    EXPECT_TRUE(player.GetButton(0));
}

TEST_F(Mapper, ATapWithinOneFrameIsAPressAndARelease) {
    Frame(KeyEvent{Key::Enter, true}, KeyEvent{Key::Enter, false});
    EXPECT_TRUE(player.GetButtonDown(2));
    EXPECT_TRUE(player.GetButtonUp(2));
    EXPECT_FALSE(player.GetButton(2));
}

TEST_F(Mapper, DelegatesRunInTheFrameLoopUntilRemoved) {
    std::vector<std::string> calls;
    int owner = 0;
    player.AddInputEventDelegate([&](const InputActionEventData& d) { calls.push_back("down " + std::to_string(d.actionId)); },
                                 InputActionEventType::ButtonJustPressed, 2, &owner);
    auto held = player.AddInputEventDelegate([&](const InputActionEventData&) { calls.push_back("held"); },
                                             InputActionEventType::ButtonPressed, 2);
    player.AddInputEventDelegate([&](const InputActionEventData& d) { calls.push_back("neg " + std::to_string(d.value)); },
                                 InputActionEventType::NegativeButtonJustPressed, 0, &owner);
    Frame(KeyEvent{Key::Enter, true});
    Frame(KeyEvent{Key::Q, true});
    player.RemoveInputEventDelegate(held);
    Frame();
    player.RemoveInputEventDelegates(&owner);
    Frame(KeyEvent{Key::Enter, false}, KeyEvent{Key::Q, false});
    Frame(KeyEvent{Key::Enter, true});
    EXPECT_EQ(calls, (std::vector<std::string>{"down 2", "held", "held", "neg -1.000000"}));
    EXPECT_EQ(player.DelegateCount(), 0u);
}

// The mapper is a service that ticks before OnFrame: no scene object of its own, and a
// component enabled before the mapper existed still sees the delegate's effect this frame.
TEST(MapperFrame, DelegatesRunBeforeAnyOnFrameWithoutASceneObject) {
    struct Reader : Component {
        std::vector<std::string>* calls = nullptr;
        void OnFrame() override { calls->push_back("frame"); }
    };
    Engine engine;
    std::vector<std::string> calls;
    engine.CreateGameObject("Reader")->AddComponent<Reader>()->calls = &calls;
    engine.Step();
    const std::size_t objects = engine.ObjectCount();
    InputMapper& mapper = engine.Services().Get<InputMapper>();
    EXPECT_EQ(engine.ObjectCount(), objects);
    ASSERT_TRUE(mapper.Apply(InputMapper::ParseBindings(kBindings)));
    mapper.GetPlayer(InputMapper::kPlayer0)->AddInputEventDelegate(
        [&](const InputActionEventData&) { calls.push_back("delegate"); }, InputActionEventType::ButtonJustPressed, 2);
    calls.clear();
    auto& input = engine.Services().Get<InputState>();
    input.BeginFrame();
    input.Apply(InputEvent(KeyEvent{Key::Enter, true}));
    engine.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"delegate", "frame"}));
}

TEST_F(Mapper, ControllersJoinAndLeavePlayerZero) {
    std::string log;
    player.ControllerAdded.Subscribe([&](int pad) { log += "+" + std::to_string(pad); });
    player.ControllerRemoved.Subscribe([&](int pad) { log += "-" + std::to_string(pad); });
    Frame(GamepadConnectionEvent{1, true});
    EXPECT_EQ(player.JoystickCount(), 1);
    Frame(GamepadConnectionEvent{0, true});
    Frame(GamepadConnectionEvent{1, false});
    EXPECT_EQ(log, "+1+0-1");
    EXPECT_EQ(player.JoystickCount(), 1);
    EXPECT_EQ(mapper.GetPlayer(InputMapper::kSystemPlayer)->JoystickCount(), 0);
}

struct BindingsCase {
    const char* name;
    std::string text;
    const char* error;
};

TEST(MapperBindings, BadFilesAreRefusedWithTheFieldNamed) {
    auto with = [](const std::string& maps, const std::string& actions = R"([{"id": 0, "name": "Turn", "type": "axis"}, {"id": 2, "name": "Submit"}])") {
        return R"({"version": 1, "actions": )" + actions + R"(, "categories": [{"id": 0, "name": "Default"}], "maps": )" + maps + "}";
    };
    const BindingsCase cases[] = {
        {"not_json", "{", "b.json: not valid JSON"},
        {"version", R"({"version": 2, "actions": [], "categories": [], "maps": []})", "b.json: version: unsupported version 2 (expected 1)"},
        {"no_maps", R"({"version": 1, "actions": [], "categories": []})", "b.json: maps: missing"},
        {"unknown_root_key", R"({"version": 1, "actions": [], "categories": [], "maps": [], "extra": 1})", "b.json: extra: unknown key"},
        {"threshold", R"({"version": 1, "buttonThreshold": 1.5, "actions": [], "categories": [], "maps": []})",
         "b.json: buttonThreshold: must be a number between 0 and 1 (exclusive)"},
        {"dup_action", with("[]", R"([{"id": 0, "name": "Turn"}, {"id": 0, "name": "Other"}])"), "b.json: actions[1].id: action id 0 used twice"},
        {"action_type", with("[]", R"([{"id": 0, "name": "Turn", "type": "stick"}])"),
         "b.json: actions[0].type: must be \"button\" or \"axis\", got \"stick\""},
        {"unknown_category", with(R"([{"category": "Menu", "controller": "keyboard", "bindings": []}])"),
         "b.json: maps[0].category: unknown category \"Menu\""},
        {"controller", with(R"([{"category": "Default", "controller": "mouse", "bindings": []}])"),
         "b.json: maps[0].controller: must be \"keyboard\" or \"joystick\", got \"mouse\""},
        {"unknown_action", with(R"([{"category": "Default", "controller": "keyboard", "bindings": [{"action": "Jump", "positive": "J"}]}])"),
         "b.json: maps[0].bindings[0].action: unknown action \"Jump\""},
        {"unknown_key", with(R"([{"category": "Default", "controller": "keyboard", "bindings": [{"action": "Submit", "positive": "Spcae"}]}])"),
         "b.json: maps[0].bindings[0].positive: unknown key \"Spcae\""},
        {"unknown_button", with(R"([{"category": "Default", "controller": "joystick", "bindings": [{"action": "Submit", "positive": "Z"}]}])"),
         "b.json: maps[0].bindings[0].positive: unknown controller button \"Z\""},
        {"negative_button", with(R"([{"category": "Default", "controller": "keyboard", "bindings": [{"action": "Submit", "negative": "N"}]}])"),
         "b.json: maps[0].bindings[0].negative: action \"Submit\" is a button and has no negative side"},
        {"keyboard_axis", with(R"([{"category": "Default", "controller": "keyboard", "bindings": [{"action": "Turn", "axis": "LeftX"}]}])"),
         "b.json: maps[0].bindings[0].axis: a keyboard map has no axes"},
        {"no_control", with(R"([{"category": "Default", "controller": "keyboard", "bindings": [{"action": "Turn"}]}])"),
         "b.json: maps[0].bindings[0]: needs \"positive\", \"negative\" or \"axis\""},
    };
    for (const auto& c : cases) {
        InputBindings b = InputMapper::ParseBindings(c.text, "b.json");
        ASSERT_FALSE(b.Ok()) << c.name;
        EXPECT_EQ(b.errors.front(), c.error) << c.name;
    }
    Engine engine;
    LogCapture log;
    EXPECT_FALSE(engine.Services().Get<InputMapper>().Apply(InputMapper::ParseBindings("{", "b.json")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "InputMapper - Apply(). Bindings refused: b.json: not valid JSON"));
    EXPECT_FALSE(InputMapper::LoadBindingsFile("/nonexistent/bindings.json").Ok());
    // A folder in the file's place is unreadable, not a JSON error.
    InputBindings folder = InputMapper::LoadBindingsFile("/tmp");
    ASSERT_FALSE(folder.Ok());
    EXPECT_EQ(folder.errors.front(), "/tmp: cannot read the file");
}

// Callers skip their queries while nothing is active: every answer must then be empty.
TEST_F(Mapper, NothingActiveMeansEveryQueryAnswersNothing) {
    auto answers = [&] {
        bool any = false;
        for (int id : {0, 2})
            any = any || player.GetButton(id) || player.GetButtonDown(id) || player.GetButtonUp(id) ||
                  player.GetNegativeButton(id) || player.GetNegativeButtonDown(id) || player.GetNegativeButtonUp(id) ||
                  player.GetAxis(id) != 0.0f;
        return any;
    };
    struct Step {
        const char* what;
        std::function<void()> frame;
        bool active;
    } const steps[] = {
        {"no input", [&] { Frame(); }, false},
        {"Enter pressed", [&] { Frame(KeyEvent{Key::Enter, true}); }, true},
        {"Enter held", [&] { Frame(); }, true},
        {"Enter released", [&] { Frame(KeyEvent{Key::Enter, false}); }, true},
        {"the frame after", [&] { Frame(); }, false},
        {"a tap within a frame", [&] { Frame(KeyEvent{Key::Q, true}, KeyEvent{Key::Q, false}); }, true},
        {"after the tap", [&] { Frame(); }, false},
        {"a stick off zero below the threshold",
         [&] { Frame(GamepadConnectionEvent{0, true}, GamepadAxisEvent{0, GamepadAxis::LeftX, 0.3f}); }, true},
        {"the stick back at rest", [&] { Frame(GamepadAxisEvent{0, GamepadAxis::LeftX, 0.0f}); }, false},
        {"Enter held, then its map switched off", [&] {
             Frame(KeyEvent{Key::Enter, true});
             player.SetMapsEnabled(false, 0);
             Frame();
         }, true},
        {"a frame later", [&] { Frame(); }, false},
    };
    for (const Step& s : steps) {
        s.frame();
        EXPECT_EQ(player.AnyActive(), s.active) << s.what;
        if (!player.AnyActive()) {
            EXPECT_FALSE(answers()) << s.what;
        }
    }
}

}  // namespace
}  // namespace engine
