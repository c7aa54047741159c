// SDL events become the engine's input: coordinates flipped to a bottom-left origin and
// scaled to output pixels, fingers numbered from 0, keys mapped, pads hot-plugged.

#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "backends/sdl/SdlInput.h"
#include "backends/sdl/SdlSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputState.h"

namespace {

using namespace engine;

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A high-DPI screen: 2 output pixels per window point.
        input.SetOutputSize(1600, 1000, 800, 500);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    std::vector<InputEvent> Translate(const SDL_Event& e) {
        std::vector<InputEvent> out;
        input.Translate(e, out);
        return out;
    }

    sdl::SdlSystem system{sdl::SdlSystem::kControllers};
    sdl::SdlInput input;
};

TEST_F(SdlInputTest, MouseIsInOutputPixelsFromTheBottomLeft) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 100;
    e.button.y = 50;
    auto out = Translate(e);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(std::get<MouseMoveEvent>(out[0]).position, (Vector2{200, 900}));
    EXPECT_EQ(std::get<MouseButtonEvent>(out[1]), (MouseButtonEvent{MouseButton::Right, true}));

    // Mouse events SDL makes up from touches are not a second pointer.
    e.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_TRUE(Translate(e).empty());
}

TEST_F(SdlInputTest, FingersGetSmallIdsThatAreReusedOnceLifted) {
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        auto out = Translate(e);
        return out.empty() ? TouchEvent{-1, TouchPhase::Canceled, {}} : std::get<TouchEvent>(out[0]);
    };
    EXPECT_EQ(finger(SDL_FINGERDOWN, 1001, 0.25f, 0.1f), (TouchEvent{0, TouchPhase::Began, {400, 900}}));
    EXPECT_EQ(finger(SDL_FINGERDOWN, 1002, 0.5f, 0.5f), (TouchEvent{1, TouchPhase::Began, {800, 500}}));
    EXPECT_EQ(finger(SDL_FINGERMOTION, 1001, 0.5f, 0.1f).fingerId, 0);
    EXPECT_EQ(finger(SDL_FINGERUP, 1001, 0.5f, 0.1f).phase, TouchPhase::Ended);
    // The freed id goes to the next finger; the second finger keeps its own.
    EXPECT_EQ(finger(SDL_FINGERDOWN, 1003, 0, 0).fingerId, 0);
    EXPECT_EQ(finger(SDL_FINGERMOTION, 1002, 0, 0).fingerId, 1);
    // A finger we never saw go down is ignored.
    EXPECT_EQ(finger(SDL_FINGERMOTION, 999, 0, 0).fingerId, -1);
}

TEST_F(SdlInputTest, KeysMapAndRepeatsAreDropped) {
    const std::pair<SDL_Scancode, Key> keys[] = {
        {SDL_SCANCODE_A, Key::A},       {SDL_SCANCODE_Z, Key::Z},         {SDL_SCANCODE_0, Key::Num0},
        {SDL_SCANCODE_1, Key::Num1},    {SDL_SCANCODE_9, Key::Num9},      {SDL_SCANCODE_F1, Key::F1},
        {SDL_SCANCODE_F12, Key::F12},   {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_RALT, Key::RightAlt}, {SDL_SCANCODE_F13, Key::Unknown},
    };
    for (auto [sc, key] : keys) EXPECT_EQ(sdl::SdlInput::KeyFromScancode(sc), key) << SDL_GetScancodeName(sc);

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    ASSERT_EQ(Translate(e).size(), 1u);
    e.key.repeat = 1;
    EXPECT_TRUE(Translate(e).empty());
}

TEST_F(SdlInputTest, LosingFocusReleasesWhatIsHeld) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    Translate(key);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    auto out = Translate(focus);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::get<KeyEvent>(out[0]), (KeyEvent{Key::W, false}));
    EXPECT_TRUE(Translate(focus).empty());
}

TEST_F(SdlInputTest, PumpFeedsTheEnginesInputStateAndNotesAQuit) {
    Engine engine;
    engine.SetInputSource(&input);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_LEFT;
    SDL_PushEvent(&e);
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    engine.Step();
    const InputState& state = engine.Services().Get<InputState>();
    EXPECT_TRUE(state.GetKeyDown(Key::Left));
    EXPECT_TRUE(input.QuitRequested());
    engine.Step();
    EXPECT_TRUE(state.GetKey(Key::Left));
    EXPECT_FALSE(state.GetKeyDown(Key::Left));
    engine.SetInputSource(nullptr);
}

TEST_F(SdlInputTest, ControllersHotPlugWithStableIndices) {
    if (!system.HasControllers()) GTEST_SKIP() << "no game-controller subsystem here";
    Engine engine;
    engine.SetInputSource(&input);
    const InputState& state = engine.Services().Get<InputState>();
    auto attach = [] {
        return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
    };
    int first = attach();
    int second = attach();
    ASSERT_GE(first, 0) << SDL_GetError();
    ASSERT_GE(second, 0) << SDL_GetError();
    engine.Step();
    ASSERT_EQ(input.ConnectedPads(), 2);
    EXPECT_TRUE(state.IsGamepadConnected(0));
    EXPECT_TRUE(state.IsGamepadConnected(1));

    // Unplugging the first leaves the second at index 1; a new pad takes the free index 0.
    SDL_JoystickDetachVirtual(first);
    engine.Step();
    EXPECT_FALSE(state.IsGamepadConnected(0));
    EXPECT_TRUE(state.IsGamepadConnected(1));
    int third = attach();
    ASSERT_GE(third, 0);
    engine.Step();
    EXPECT_TRUE(state.IsGamepadConnected(0));

    // Sticks point up for positive y; the event names the pad by its index.
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = SDL_JoystickGetDeviceInstanceID(SDL_NumJoysticks() - 1);  // the third pad
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = -32767;
    std::vector<InputEvent> out;
    input.Translate(axis, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::get<GamepadAxisEvent>(out[0]), (GamepadAxisEvent{0, GamepadAxis::LeftY, 1.0f}));

    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
        if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    engine.Step();
    EXPECT_EQ(input.ConnectedPads(), 0);
    engine.SetInputSource(nullptr);
}

}  // namespace
