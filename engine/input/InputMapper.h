#pragma once
// The controller-mapping layer: turns keys, game-controller buttons and sticks into
// numbered actions. Players own controller maps grouped by category, each with its own
// enabled flag; only enabled maps feed a player's actions. Action values are rebuilt once
// per frame from the engine's InputState, and input-event delegates are called at the start
// of the frame's update loop, before any OnFrame. Every connected game controller belongs
// to player 0.
//
// The actions, categories and physical bindings are authored data (a bindings file, see
// ParseBindings); only the numbers are fixed by the game.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "engine/core/FrameHooks.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Math.h"

namespace engine {

class Engine;
class InputState;

enum class InputActionType : std::uint8_t { Button, Axis };
enum class ControllerType : std::uint8_t { Keyboard, Joystick };

// When a delegate is called for its action.
enum class InputActionEventType : std::uint8_t {
    ButtonJustPressed,
    ButtonPressed,  // every frame while held
    ButtonJustReleased,
    NegativeButtonJustPressed,
    NegativeButtonPressed,
    NegativeButtonJustReleased,
    AxisActive,  // every frame the value is not zero
};
std::optional<InputActionEventType> InputActionEventTypeFromName(std::string_view s);

struct InputActionEventData {
    int playerId = 0;
    int actionId = 0;
    InputActionEventType eventType = InputActionEventType::ButtonJustPressed;
    float value = 0;
};

struct InputActionDef {
    int id = 0;
    std::string name;
    InputActionType type = InputActionType::Button;
};

struct InputCategoryDef {
    int id = 0;
    std::string name;
};

// One physical control feeding one action. A stick axis gives its value (negated when
// inverted); a key or button gives +1 when it is the positive control, -1 when negative.
struct InputElementMap {
    enum class Source : std::uint8_t { Key, GamepadButton, GamepadAxis };
    int actionId = 0;
    Source source = Source::Key;
    Key key = Key::Unknown;
    GamepadButton button = GamepadButton::A;
    GamepadAxis axis = GamepadAxis::LeftX;
    bool negative = false;  // key / button: pushes the action negative
    bool invert = false;    // axis
};

class ControllerMap {
public:
    ControllerMap(int categoryId, ControllerType controller, std::string name = {})
        : m_category(categoryId), m_controller(controller), m_name(std::move(name)) {}
    int CategoryId() const { return m_category; }
    ControllerType Controller() const { return m_controller; }
    const std::string& Name() const { return m_name; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    const std::vector<InputElementMap>& Elements() const { return m_elements; }
    void Add(const InputElementMap& element) {
        m_elements.push_back(element);
        m_resolvedFor = 0;
    }

private:
    friend class InputMapper;
    int m_category;
    ControllerType m_controller;
    std::string m_name;
    bool m_enabled = true;
    std::vector<InputElementMap> m_elements;
    // Each element's action position in the mapper's table, for the action table numbered
    // m_resolvedFor (0: not resolved yet).
    std::vector<int> m_actionIndices;
    std::uint64_t m_resolvedFor = 0;
};

class InputMapper;

class InputPlayer {
public:
    using Callback = std::function<void(const InputActionEventData&)>;
    using Token = std::uint64_t;

    int Id() const { return m_id; }
    const std::string& Name() const { return m_name; }

    std::vector<ControllerMap>& Maps() { return m_maps; }
    const std::vector<ControllerMap>& Maps() const { return m_maps; }
    void SetMapsEnabled(bool enabled);
    void SetMapsEnabled(bool enabled, int categoryId);
    // Game controllers assigned to this player (connected pads, for player 0).
    int JoystickCount() const;

    bool GetButton(int actionId) const;
    // Some action is held, tapped, just released or off zero this frame: while not, every
    // button and axis query answers false or zero.
    bool AnyActive() const;
    bool GetButtonDown(int actionId) const;
    bool GetButtonUp(int actionId) const;
    bool GetNegativeButton(int actionId) const;
    bool GetNegativeButtonDown(int actionId) const;
    bool GetNegativeButtonUp(int actionId) const;
    float GetAxis(int actionId) const;

    // The callback runs during the frame's update loop whenever the event holds for the action.
    Token AddInputEventDelegate(Callback callback, InputActionEventType type, int actionId,
                                const void* owner = nullptr);
    void RemoveInputEventDelegate(Token token);
    // Removes every delegate added with this owner.
    void RemoveInputEventDelegates(const void* owner);
    std::size_t DelegateCount() const;

    // A controller (pad index) was assigned to / taken from this player.
    Event<int> ControllerAdded;
    Event<int> ControllerRemoved;

private:
    friend class InputMapper;
    struct ActionState {
        float value = 0;
        bool held = false, prevHeld = false, tapped = false;
        bool negHeld = false, prevNegHeld = false, negTapped = false;
    };
    struct Delegate {
        Token token;
        Callback callback;
        InputActionEventType type;
        int actionId;
        const void* owner;
        bool removed = false;
    };

    InputPlayer(InputMapper& mapper, int id, std::string name) : m_mapper(&mapper), m_id(id), m_name(std::move(name)) {}
    const ActionState* State(int actionId) const;
    bool Holds(const Delegate& d) const;

    InputMapper* m_mapper;
    int m_id;
    std::string m_name;
    std::vector<ControllerMap> m_maps;
    std::vector<ActionState> m_states;  // indexed by action position in the mapper's table
    bool m_anyActive = false;           // some state is held, tapped, just released or off zero
    std::vector<std::shared_ptr<Delegate>> m_delegates;
    Token m_nextToken = 0;
};

// A bindings file read into actions, categories and per-player maps; errors name the
// field ("maps[2].bindings[0].key: unknown key \"Spcae\"").
struct InputBindings {
    struct PlayerMap {
        int playerId = 0;
        ControllerMap map;
    };
    float buttonThreshold = 0.5f;
    std::vector<InputActionDef> actions;
    std::vector<InputCategoryDef> categories;
    std::vector<PlayerMap> maps;
    std::vector<std::string> errors;
    bool Ok() const { return errors.empty(); }
};

// An engine service; it ticks before the frame's OnFrame calls.
class InputMapper : private ITicker {
public:
    static constexpr int kPlayer0 = 0;
    static constexpr int kSystemPlayer = 9999999;
    static constexpr int kBindingsVersion = 1;

    explicit InputMapper(Engine& engine);
    ~InputMapper() override;
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    // Reads bindings text; `label` names the file in the errors.
    static InputBindings ParseBindings(std::string_view text, std::string_view label = "bindings.json");
    // The same from the file's document, already parsed (the content loader's quick reader).
    static InputBindings ParseBindingsDocument(const nlohmann::json& root, std::string_view label);
    static InputBindings LoadBindingsFile(const std::string& path);
    // Replaces actions, categories and maps; refuses (false, logged) bindings with errors.
    bool Apply(const InputBindings& bindings);

    InputPlayer* GetPlayer(int playerId);
    const std::vector<std::unique_ptr<InputPlayer>>& Players() const { return m_players; }
    const std::vector<InputActionDef>& Actions() const { return m_actions; }
    const std::vector<InputCategoryDef>& Categories() const { return m_categories; }
    const InputActionDef* FindAction(int actionId) const;
    const InputActionDef* FindAction(std::string_view name) const;
    const InputCategoryDef* FindCategory(std::string_view name) const;
    // Axes beyond this magnitude count as a held button (positive or negative).
    float ButtonThreshold() const { return m_threshold; }
    void SetButtonThreshold(float threshold) { m_threshold = threshold; }

    // Rebuilds the action values for the engine's current frame (once per frame; queries
    // call it, so reading before the update loop sees this frame's input).
    void Update();
    // Runs the input-event delegates of this frame; the engine calls it once a frame.
    void DispatchEvents();

    int ActionIndex(int actionId) const;
    // Game controllers connected this frame.
    int ConnectedPadCount();

private:
    void Tick(const Time&) override { DispatchEvents(); }
    void Recompute(const InputState& input);
    // False when this frame's action values would equal the last ones.
    bool NeedsRecompute(const InputState& input);
    void Resolve(const ControllerMap& map) const;
    static float ElementValue(const InputElementMap& e, const InputState& input, int pad, bool& tapped);

    Engine& m_engine;
    std::vector<InputActionDef> m_actions;
    std::vector<InputCategoryDef> m_categories;
    std::vector<std::unique_ptr<InputPlayer>> m_players;
    float m_threshold = 0.5f;
    int m_updatedFrame = -1;
    int m_dispatchedFrame = -1;
    std::uint32_t m_connectedPads = 0;
    const InputState* m_padsInput = nullptr;  // the state and event count the pads were read at
    std::uint64_t m_padsRevision = 0;
    // Action id -> position in m_actions, for small ids; -1 where none.
    std::vector<int> m_indexById;
    std::uint64_t m_actionTable = 1;
    // What the last recompute saw; see NeedsRecompute.
    const InputState* m_lastInput = nullptr;
    std::uint64_t m_lastRevision = 0;
    std::uint64_t m_lastMapsKey = 0;
    float m_lastThreshold = 0;
    bool m_settled = false;
    // Per-frame scratch, kept so the steady state does not allocate.
    std::vector<float> m_values;
    std::vector<bool> m_tapPos, m_tapNeg;
    std::vector<int> m_pads;
    std::vector<std::shared_ptr<InputPlayer::Delegate>> m_snapshot;
};

}  // namespace engine
