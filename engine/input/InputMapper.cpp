#include "engine/input/InputMapper.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/platform/FileSystem.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr std::string_view kEventNames[] = {"ButtonJustPressed",         "ButtonPressed",
                                            "ButtonJustReleased",        "NegativeButtonJustPressed",
                                            "NegativeButtonPressed",     "NegativeButtonJustReleased",
                                            "AxisActive"};

std::string JsonType(const json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array";
    return "an object";
}

}  // namespace

std::optional<InputActionEventType> InputActionEventTypeFromName(std::string_view s) {
    for (std::size_t i = 0; i < std::size(kEventNames); ++i)
        if (kEventNames[i] == s) return static_cast<InputActionEventType>(i);
    return std::nullopt;
}

// ---- player ---------------------------------------------------------------------------------

void InputPlayer::SetMapsEnabled(bool enabled) {
    for (ControllerMap& m : m_maps) m.SetEnabled(enabled);
}

void InputPlayer::SetMapsEnabled(bool enabled, int categoryId) {
    for (ControllerMap& m : m_maps)
        if (m.CategoryId() == categoryId) m.SetEnabled(enabled);
}

int InputPlayer::JoystickCount() const {
    if (m_id != InputMapper::kPlayer0) return 0;
    return m_mapper->ConnectedPadCount();
}

const InputPlayer::ActionState* InputPlayer::State(int actionId) const {
    m_mapper->Update();
    int i = m_mapper->ActionIndex(actionId);
    return i >= 0 && i < static_cast<int>(m_states.size()) ? &m_states[static_cast<std::size_t>(i)] : nullptr;
}

bool InputPlayer::AnyActive() const {
    m_mapper->Update();
    return m_anyActive;
}

bool InputPlayer::GetButton(int actionId) const {
    const ActionState* s = State(actionId);
    return s && s->held;
}
bool InputPlayer::GetButtonDown(int actionId) const {
    const ActionState* s = State(actionId);
    return s && ((s->held && !s->prevHeld) || (s->tapped && !s->held && !s->prevHeld));
}
bool InputPlayer::GetButtonUp(int actionId) const {
    const ActionState* s = State(actionId);
    return s && ((!s->held && s->prevHeld) || (s->tapped && !s->held && !s->prevHeld));
}
bool InputPlayer::GetNegativeButton(int actionId) const {
    const ActionState* s = State(actionId);
    return s && s->negHeld;
}
bool InputPlayer::GetNegativeButtonDown(int actionId) const {
    const ActionState* s = State(actionId);
    return s && ((s->negHeld && !s->prevNegHeld) || (s->negTapped && !s->negHeld && !s->prevNegHeld));
}
bool InputPlayer::GetNegativeButtonUp(int actionId) const {
    const ActionState* s = State(actionId);
    return s && ((!s->negHeld && s->prevNegHeld) || (s->negTapped && !s->negHeld && !s->prevNegHeld));
}
float InputPlayer::GetAxis(int actionId) const {
    const ActionState* s = State(actionId);
    return s ? s->value : 0.0f;
}

InputPlayer::Token InputPlayer::AddInputEventDelegate(Callback callback, InputActionEventType type, int actionId,
                                                      const void* owner) {
    if (!callback) return 0;
    Token t = ++m_nextToken;
    m_delegates.push_back(std::make_shared<Delegate>(Delegate{t, std::move(callback), type, actionId, owner}));
    return t;
}

void InputPlayer::RemoveInputEventDelegate(Token token) {
    for (auto& d : m_delegates)
        if (d->token == token) d->removed = true;
    std::erase_if(m_delegates, [](const auto& d) { return d->removed; });
}

void InputPlayer::RemoveInputEventDelegates(const void* owner) {
    if (!owner) return;
    for (auto& d : m_delegates)
        if (d->owner == owner) d->removed = true;
    std::erase_if(m_delegates, [](const auto& d) { return d->removed; });
}

std::size_t InputPlayer::DelegateCount() const { return m_delegates.size(); }

bool InputPlayer::Holds(const Delegate& d) const {
    switch (d.type) {
        case InputActionEventType::ButtonJustPressed: return GetButtonDown(d.actionId);
        case InputActionEventType::ButtonPressed: return GetButton(d.actionId);
        case InputActionEventType::ButtonJustReleased: return GetButtonUp(d.actionId);
        case InputActionEventType::NegativeButtonJustPressed: return GetNegativeButtonDown(d.actionId);
        case InputActionEventType::NegativeButtonPressed: return GetNegativeButton(d.actionId);
        case InputActionEventType::NegativeButtonJustReleased: return GetNegativeButtonUp(d.actionId);
        case InputActionEventType::AxisActive: return GetAxis(d.actionId) != 0.0f;
    }
    return false;
}

// ---- mapper ---------------------------------------------------------------------------------

InputMapper::InputMapper(Engine& engine) : m_engine(engine) {
    m_players.push_back(std::unique_ptr<InputPlayer>(new InputPlayer(*this, kPlayer0, "Player0")));
    m_players.push_back(std::unique_ptr<InputPlayer>(new InputPlayer(*this, kSystemPlayer, "System")));
    m_engine.AddTicker(this, 0, TickStage::BeforeFrame);
}

InputMapper::~InputMapper() { m_engine.RemoveTicker(this); }

InputPlayer* InputMapper::GetPlayer(int playerId) {
    for (auto& p : m_players)
        if (p->Id() == playerId) return p.get();
    return nullptr;
}

const InputActionDef* InputMapper::FindAction(int actionId) const {
    for (const auto& a : m_actions)
        if (a.id == actionId) return &a;
    return nullptr;
}
const InputActionDef* InputMapper::FindAction(std::string_view name) const {
    for (const auto& a : m_actions)
        if (a.name == name) return &a;
    return nullptr;
}
const InputCategoryDef* InputMapper::FindCategory(std::string_view name) const {
    for (const auto& c : m_categories)
        if (c.name == name) return &c;
    return nullptr;
}

int InputMapper::ActionIndex(int actionId) const {
    if (actionId >= 0 && static_cast<std::size_t>(actionId) < m_indexById.size())
        return m_indexById[static_cast<std::size_t>(actionId)];
    for (std::size_t i = 0; i < m_actions.size(); ++i)
        if (m_actions[i].id == actionId) return static_cast<int>(i);
    return -1;
}

bool InputMapper::Apply(const InputBindings& bindings) {
    if (!bindings.Ok()) {
        Log::Error("InputMapper - Apply(). Bindings refused: {}", bindings.errors.front());
        return false;
    }
    m_actions = bindings.actions;
    m_categories = bindings.categories;
    m_threshold = bindings.buttonThreshold;
    for (auto& p : m_players) {
        p->m_maps.clear();
        p->m_states.assign(m_actions.size(), {});
    }
    for (const auto& pm : bindings.maps)
        if (InputPlayer* p = GetPlayer(pm.playerId)) p->m_maps.push_back(pm.map);
    ++m_actionTable;
    m_indexById.clear();
    constexpr int kDirectIds = 4096;
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        const int id = m_actions[i].id;
        if (id < 0 || id >= kDirectIds) continue;
        if (static_cast<std::size_t>(id) >= m_indexById.size()) m_indexById.resize(static_cast<std::size_t>(id) + 1, -1);
        if (m_indexById[static_cast<std::size_t>(id)] < 0) m_indexById[static_cast<std::size_t>(id)] = static_cast<int>(i);
    }
    for (auto& p : m_players)
        for (const ControllerMap& map : p->m_maps) Resolve(map);
    m_updatedFrame = -1;
    m_settled = false;
    return true;
}

void InputMapper::Resolve(const ControllerMap& map) const {
    auto& m = const_cast<ControllerMap&>(map);
    m.m_actionIndices.resize(m.m_elements.size());
    for (std::size_t i = 0; i < m.m_elements.size(); ++i) m.m_actionIndices[i] = ActionIndex(m.m_elements[i].actionId);
    m.m_resolvedFor = m_actionTable;
}

float InputMapper::ElementValue(const InputElementMap& e, const InputState& input, int pad, bool& tapped) {
    float sign = e.negative ? -1.0f : 1.0f;
    switch (e.source) {
        case InputElementMap::Source::Key:
            if (input.GetKeyDown(e.key)) tapped = true;
            return input.GetKey(e.key) ? sign : 0.0f;
        case InputElementMap::Source::GamepadButton:
            if (input.GetGamepadButtonDown(pad, e.button)) tapped = true;
            return input.GetGamepadButton(pad, e.button) ? sign : 0.0f;
        case InputElementMap::Source::GamepadAxis: {
            float v = input.GetGamepadAxis(pad, e.axis);
            return e.invert ? -v : v;
        }
    }
    return 0.0f;
}

void InputMapper::Recompute(const InputState& input) {
    bool settled = true;
    for (auto& p : m_players) {
        if (p->m_states.size() != m_actions.size()) p->m_states.assign(m_actions.size(), {});
        std::vector<float>& values = m_values;
        std::vector<bool>& tapPos = m_tapPos;
        std::vector<bool>& tapNeg = m_tapNeg;
        values.assign(m_actions.size(), 0.0f);
        tapPos.assign(m_actions.size(), false);
        tapNeg.assign(m_actions.size(), false);
        for (const ControllerMap& map : p->m_maps) {
            if (!map.Enabled()) continue;
            std::vector<int>& pads = m_pads;
            pads.clear();
            if (map.Controller() == ControllerType::Keyboard) pads.push_back(-1);
            else if (p->Id() == kPlayer0)
                for (int pad = 0; pad < InputState::kMaxGamepads; ++pad)
                    if (input.IsGamepadConnected(pad)) pads.push_back(pad);
            if (map.m_resolvedFor != m_actionTable) Resolve(map);
            const std::vector<InputElementMap>& elements = map.Elements();
            for (std::size_t k = 0; k < elements.size(); ++k) {
                const InputElementMap& e = elements[k];
                const int i = map.m_actionIndices[k];
                if (i < 0) continue;
                for (int pad : pads) {
                    bool tapped = false;
                    float v = ElementValue(e, input, pad, tapped);
                    // The strongest control wins, so a resting stick does not hide a pressed key.
                    if (std::fabs(v) > std::fabs(values[static_cast<std::size_t>(i)])) values[static_cast<std::size_t>(i)] = v;
                    if (tapped) (e.negative ? tapNeg : tapPos)[static_cast<std::size_t>(i)] = true;
                }
            }
        }
        p->m_anyActive = false;
        for (std::size_t i = 0; i < m_actions.size(); ++i) {
            InputPlayer::ActionState& s = p->m_states[i];
            s.prevHeld = s.held;
            s.prevNegHeld = s.negHeld;
            s.value = std::clamp(values[i], -1.0f, 1.0f);
            s.held = s.value > m_threshold || (s.value > 0 && s.value >= 1.0f);
            s.negHeld = s.value < -m_threshold || (s.value < 0 && s.value <= -1.0f);
            s.tapped = tapPos[i];
            s.negTapped = tapNeg[i];
            // A press or release this frame shows as a change next frame too.
            if (s.held != s.prevHeld || s.negHeld != s.prevNegHeld || s.tapped || s.negTapped) settled = false;
            if (s.held || s.prevHeld || s.negHeld || s.prevNegHeld || s.tapped || s.negTapped || s.value != 0)
                p->m_anyActive = true;
        }
    }
    m_settled = settled;
}

bool InputMapper::NeedsRecompute(const InputState& input) {
    // Maps can be switched on and off through Maps(); fold their flags and sizes into a key.
    std::uint64_t key = 1469598103934665603ull;
    for (const auto& p : m_players) {
        key = (key ^ p->m_maps.size()) * 1099511628211ull;
        for (const ControllerMap& map : p->m_maps)
            key = (key ^ (map.Elements().size() * 2 + (map.Enabled() ? 1 : 0))) * 1099511628211ull;
    }
    const bool same = m_settled && &input == m_lastInput && input.Revision() == m_lastRevision &&
                      key == m_lastMapsKey && m_threshold == m_lastThreshold;
    m_lastInput = &input;
    m_lastRevision = input.Revision();
    m_lastMapsKey = key;
    m_lastThreshold = m_threshold;
    return !same;
}

void InputMapper::Update() {
    int frame = m_engine.FrameCount();
    if (frame == m_updatedFrame) return;
    m_updatedFrame = frame;
    const InputState& input = m_engine.Services().Get<InputState>();
    if (NeedsRecompute(input)) Recompute(input);
    // Pads come and go only through applied events: the same state at the same count has
    // the same pads.
    if (&input == m_padsInput && input.Revision() == m_padsRevision) return;
    m_padsInput = &input;
    m_padsRevision = input.Revision();
    std::uint32_t pads = 0;
    for (int pad = 0; pad < InputState::kMaxGamepads; ++pad)
        if (input.IsGamepadConnected(pad)) pads |= 1u << pad;
    std::uint32_t added = pads & ~m_connectedPads, removed = m_connectedPads & ~pads;
    m_connectedPads = pads;
    if (added == 0 && removed == 0) return;
    if (InputPlayer* p0 = GetPlayer(kPlayer0)) {
        for (int pad = 0; pad < InputState::kMaxGamepads; ++pad)
            if (removed & (1u << pad)) p0->ControllerRemoved.Raise(pad);
        for (int pad = 0; pad < InputState::kMaxGamepads; ++pad)
            if (added & (1u << pad)) p0->ControllerAdded.Raise(pad);
    }
}

int InputMapper::ConnectedPadCount() {
    Update();
    return static_cast<int>(std::popcount(m_connectedPads));
}

void InputMapper::DispatchEvents() {
    Update();
    int frame = m_engine.FrameCount();
    if (frame == m_dispatchedFrame) return;
    m_dispatchedFrame = frame;
    for (auto& p : m_players) {
        // Every delegate wants a held, pressed, released or moved action: none to call.
        if (!p->m_anyActive) continue;
        // A snapshot: delegates added by a callback start next frame, removed ones stop now.
        m_snapshot.assign(p->m_delegates.begin(), p->m_delegates.end());
        for (const auto& d : m_snapshot) {
            if (d->removed || !p->Holds(*d)) continue;
            InputActionEventData data{p->Id(), d->actionId, d->type, p->GetAxis(d->actionId)};
            d->callback(data);
        }
    }
    m_snapshot.clear();
}

// ---- bindings file --------------------------------------------------------------------------

InputBindings InputMapper::LoadBindingsFile(const std::string& path) {
    std::optional<std::string> text = FileSystem::ReadFile(path);
    if (!text) {
        InputBindings b;
        b.errors.push_back(fmt::format("{}: cannot read the file", path));
        return b;
    }
    return ParseBindings(*text, path);
}

InputBindings InputMapper::ParseBindings(std::string_view text, std::string_view label) {
    InputBindings b;
    auto err = [&](const std::string& field, const std::string& problem) {
        b.errors.push_back(field.empty() ? fmt::format("{}: {}", label, problem)
                                         : fmt::format("{}: {}: {}", label, field, problem));
    };
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        err("", "not valid JSON");
        return b;
    }
    return ParseBindingsDocument(root, label);
}

InputBindings InputMapper::ParseBindingsDocument(const json& root, std::string_view label) {
    InputBindings b;
    auto err = [&](const std::string& field, const std::string& problem) {
        b.errors.push_back(field.empty() ? fmt::format("{}: {}", label, problem)
                                         : fmt::format("{}: {}: {}", label, field, problem));
    };
    if (!root.is_object()) {
        err("", "expected an object, got " + JsonType(root));
        return b;
    }
    auto checkKeys = [&](const json& o, const std::string& path, std::initializer_list<std::string_view> keys) {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
                err(path.empty() ? it.key() : path + "." + it.key(), "unknown key");
    };
    checkKeys(root, "", {"version", "buttonThreshold", "actions", "categories", "maps"});
    if (!root.contains("version") || !root["version"].is_number_integer())
        err("version", "missing or not an integer");
    else if (root["version"].get<int>() != kBindingsVersion)
        err("version", fmt::format("unsupported version {} (expected {})", root["version"].get<int>(), kBindingsVersion));
    if (root.contains("buttonThreshold")) {
        const json& t = root["buttonThreshold"];
        if (!t.is_number() || !(t.get<float>() > 0 && t.get<float>() < 1))
            err("buttonThreshold", "must be a number between 0 and 1 (exclusive)");
        else
            b.buttonThreshold = t.get<float>();
    }

    // A text member with a fallback when absent; anything but a text is reported.
    auto textOf = [&](const json& o, const char* key, std::string fallback, const std::string& path) {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        if (it->is_string()) return it->get<std::string>();
        err(path + "." + key, "expected a string, got " + JsonType(*it));
        return std::string();
    };
    auto readList = [&](const char* key) -> const json* {
        if (!root.contains(key)) {
            err(key, "missing");
            return nullptr;
        }
        if (!root[key].is_array()) {
            err(key, "expected an array, got " + JsonType(root[key]));
            return nullptr;
        }
        return &root[key];
    };
    auto readIdName = [&](const json& o, const std::string& path, int& id, std::string& name) {
        if (!o.is_object()) {
            err(path, "expected an object, got " + JsonType(o));
            return false;
        }
        bool ok = true;
        if (!o.contains("id") || !o["id"].is_number_integer() || o["id"].get<int>() < 0) {
            err(path + ".id", "missing or not an integer >= 0");
            ok = false;
        } else
            id = o["id"].get<int>();
        if (!o.contains("name") || !o["name"].is_string() || o["name"].get<std::string>().empty()) {
            err(path + ".name", "missing or not a non-empty string");
            ok = false;
        } else
            name = o["name"].get<std::string>();
        return ok;
    };

    if (const json* actions = readList("actions")) {
        std::set<int> ids;
        std::set<std::string> names;
        for (std::size_t i = 0; i < actions->size(); ++i) {
            std::string path = fmt::format("actions[{}]", i);
            const json& a = (*actions)[i];
            InputActionDef def;
            if (!readIdName(a, path, def.id, def.name)) continue;
            checkKeys(a, path, {"id", "name", "type"});
            std::string type = textOf(a, "type", "button", path);
            if (type == "axis") def.type = InputActionType::Axis;
            else if (type != "button") err(path + ".type", fmt::format("must be \"button\" or \"axis\", got \"{}\"", type));
            if (!ids.insert(def.id).second) err(path + ".id", fmt::format("action id {} used twice", def.id));
            if (!names.insert(def.name).second) err(path + ".name", fmt::format("action \"{}\" named twice", def.name));
            b.actions.push_back(def);
        }
    }
    if (const json* cats = readList("categories")) {
        std::set<int> ids;
        for (std::size_t i = 0; i < cats->size(); ++i) {
            std::string path = fmt::format("categories[{}]", i);
            InputCategoryDef def;
            if (!readIdName((*cats)[i], path, def.id, def.name)) continue;
            checkKeys((*cats)[i], path, {"id", "name"});
            if (!ids.insert(def.id).second) err(path + ".id", fmt::format("category id {} used twice", def.id));
            b.categories.push_back(def);
        }
    }
    auto findAction = [&](const std::string& name) -> const InputActionDef* {
        for (const auto& a : b.actions)
            if (a.name == name) return &a;
        return nullptr;
    };
    if (const json* maps = readList("maps")) {
        for (std::size_t m = 0; m < maps->size(); ++m) {
            std::string path = fmt::format("maps[{}]", m);
            const json& o = (*maps)[m];
            if (!o.is_object()) {
                err(path, "expected an object, got " + JsonType(o));
                continue;
            }
            checkKeys(o, path, {"category", "controller", "player", "enabled", "bindings"});
            int category = -1;
            if (!o.contains("category") || !o["category"].is_string()) err(path + ".category", "missing or not a string");
            else {
                std::string c = o["category"].get<std::string>();
                auto it = std::find_if(b.categories.begin(), b.categories.end(), [&](const auto& d) { return d.name == c; });
                if (it == b.categories.end()) err(path + ".category", fmt::format("unknown category \"{}\"", c));
                else category = it->id;
            }
            ControllerType controller = ControllerType::Keyboard;
            std::string cs = textOf(o, "controller", "", path);
            if (cs == "joystick") controller = ControllerType::Joystick;
            else if (cs != "keyboard") err(path + ".controller", fmt::format("must be \"keyboard\" or \"joystick\", got \"{}\"", cs));
            int player = kPlayer0;
            if (o.contains("player")) {
                std::string ps = o["player"].is_string() ? o["player"].get<std::string>() : std::string();
                if (ps == "System") player = kSystemPlayer;
                else if (ps != "Player0") err(path + ".player", "must be \"Player0\" or \"System\"");
            }
            ControllerMap map(category, controller, textOf(o, "category", "", path) + "/" + cs);
            if (o.contains("enabled")) {
                if (!o["enabled"].is_boolean()) err(path + ".enabled", "expected a boolean");
                else map.SetEnabled(o["enabled"].get<bool>());
            }
            if (!o.contains("bindings") || !o["bindings"].is_array()) {
                err(path + ".bindings", "missing or not an array");
                continue;
            }
            const json& list = o["bindings"];
            for (std::size_t e = 0; e < list.size(); ++e) {
                std::string ep = fmt::format("{}.bindings[{}]", path, e);
                const json& be = list[e];
                if (!be.is_object()) {
                    err(ep, "expected an object, got " + JsonType(be));
                    continue;
                }
                checkKeys(be, ep, {"action", "positive", "negative", "axis", "invert"});
                const InputActionDef* action = nullptr;
                if (!be.contains("action") || !be["action"].is_string()) err(ep + ".action", "missing or not a string");
                else if (!(action = findAction(be["action"].get<std::string>())))
                    err(ep + ".action", fmt::format("unknown action \"{}\"", be["action"].get<std::string>()));
                if (!action) continue;
                bool any = false;
                auto control = [&](const char* key, bool negative) {
                    if (!be.contains(key)) return;
                    any = true;
                    if (!be[key].is_string()) {
                        err(ep + "." + key, "expected a string");
                        return;
                    }
                    std::string n = be[key].get<std::string>();
                    InputElementMap el;
                    el.actionId = action->id;
                    el.negative = negative;
                    if (controller == ControllerType::Keyboard) {
                        auto k = KeyFromName(n);
                        if (!k || *k == Key::Unknown) return err(ep + "." + key, fmt::format("unknown key \"{}\"", n));
                        el.source = InputElementMap::Source::Key;
                        el.key = *k;
                    } else {
                        auto btn = GamepadButtonFromName(n);
                        if (!btn) return err(ep + "." + key, fmt::format("unknown controller button \"{}\"", n));
                        el.source = InputElementMap::Source::GamepadButton;
                        el.button = *btn;
                    }
                    if (negative && action->type != InputActionType::Axis)
                        return err(ep + "." + key, fmt::format("action \"{}\" is a button and has no negative side", action->name));
                    map.Add(el);
                };
                control("positive", false);
                control("negative", true);
                if (be.contains("axis")) {
                    any = true;
                    std::string n = be["axis"].is_string() ? be["axis"].get<std::string>() : std::string();
                    auto ax = GamepadAxisFromName(n);
                    if (controller != ControllerType::Joystick) err(ep + ".axis", "a keyboard map has no axes");
                    else if (!ax) err(ep + ".axis", fmt::format("unknown controller axis \"{}\"", n));
                    else {
                        InputElementMap el;
                        el.actionId = action->id;
                        el.source = InputElementMap::Source::GamepadAxis;
                        el.axis = *ax;
                        if (be.contains("invert")) {
                            if (!be["invert"].is_boolean()) err(ep + ".invert", "expected a boolean");
                            else el.invert = be["invert"].get<bool>();
                        }
                        map.Add(el);
                    }
                }
                if (!any) err(ep, "needs \"positive\", \"negative\" or \"axis\"");
            }
            b.maps.push_back({player, std::move(map)});
        }
    }
    return b;
}

}  // namespace engine
