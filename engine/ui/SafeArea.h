#pragma once
// The part of the screen clear of notches, rounded corners and system bars, in pixels
// (origin bottom left), and the device orientation: an engine service the back end fills.
// An unset or empty area means the whole screen.

#include "engine/core/Engine.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class SafeArea {
public:
    explicit SafeArea(Engine& engine) : m_engine(engine) {}
    static SafeArea& Of(Engine& engine) { return engine.Services().Get<SafeArea>(); }

    // The safe rectangle, or the whole screen when none is reported.
    Rect Get() const {
        if (m_rect.IsEmpty())
            return {0, 0, static_cast<float>(m_engine.Screen().Width()), static_cast<float>(m_engine.Screen().Height())};
        return m_rect;
    }
    // What the device reported (may be empty).
    Rect Reported() const { return m_rect; }
    void Set(Rect pixels) { m_rect = pixels; }
    void Clear() { m_rect = {}; }

    DeviceOrientation Orientation() const { return m_orientation; }
    void SetOrientation(DeviceOrientation o) { m_orientation = o; }

private:
    Engine& m_engine;
    Rect m_rect;
    DeviceOrientation m_orientation = DeviceOrientation::LandscapeLeft;
};

}  // namespace engine
