#pragma once
// Small builders for UI tests: canvases, rects, images and buttons made in code, and an
// input source that feeds queued events into the next frame.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;

class QueuedInput : public IInputSource {
public:
    void Queue(InputEvent e) { m_events.push_back(e); }
    void Pump(Engine& engine) override {
        InputState& s = engine.Services().Get<InputState>();
        s.BeginFrame();
        for (const InputEvent& e : m_events) s.Apply(e);
        m_events.clear();
    }

private:
    std::vector<InputEvent> m_events;
};

struct RectSpec {
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, sizeDelta{100, 100}, position{};
};

inline RectTransform* MakeRect(Engine& engine, Component* parent, const std::string& name, const RectSpec& s) {
    GameObject* go = engine.CreateGameObject(name, parent ? parent->GetTransform() : nullptr);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(s.anchorMin, s.anchorMax);
    rt->SetPivot(s.pivot);
    rt->SetSizeDelta(s.sizeDelta);
    rt->SetAnchoredPosition(s.position);
    return rt;
}

// A centred square image of the given size at a canvas position offset from the centre.
inline Image* MakeImage(Engine& engine, Component* parent, const std::string& name, Vector2 size, Vector2 position = {}) {
    RectTransform* rt = MakeRect(engine, parent, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position});
    return rt->GetGameObject()->AddComponent<Image>();
}

inline Button* MakeButton(Engine& engine, Component* parent, const std::string& name, Vector2 size, Vector2 position = {}) {
    Image* img = MakeImage(engine, parent, name, size, position);
    auto* b = img->GetGameObject()->AddComponent<Button>();
    b->SetTargetGraphic(img);
    return b;
}

inline void Press(QueuedInput& in, Vector2 p) {
    in.Queue(MouseMoveEvent{p});
    in.Queue(MouseButtonEvent{MouseButton::Left, true});
}
inline void Release(QueuedInput& in, Vector2 p) {
    in.Queue(MouseMoveEvent{p});
    in.Queue(MouseButtonEvent{MouseButton::Left, false});
}

}  // namespace uitest
