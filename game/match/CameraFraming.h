#pragma once
// Keeps the level's board inside the part of the screen the HUD leaves free: the outermost
// ring and every spawn point (so enemies are seen coming), with a margin, at any aspect.
// The main camera's size and height are set each frame from the screen size, so a resized
// window or a portrait screen reframes at once.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class Screen;
}  // namespace engine

namespace duskmere {

class BoardData;

// The strips of the screen the in-match HUD covers, in units of the 1920×1080 reference
// canvas; the HUD lays itself out inside them.
struct HudInsets {
    static constexpr float kTop = 150.0f;
    static constexpr float kBottom = 0.0f;
};

class CameraFraming : public engine::Component {
public:
    // World half-extents to show around the centre, before the margin.
    void SetHalfExtents(engine::Vector2 v) { m_vHalfExtents = v; }
    engine::Vector2 HalfExtents() const { return m_vHalfExtents; }
    // The outer ring's edge and every spawn point of the board, and Bodrin's spot.
    static engine::Vector2 HalfExtentsOf(const BoardData& kBoard);

    // Orthographic size and camera height that fit the extents (plus margin) into the free
    // area of a screen of that size.
    struct Frame {
        float fOrthographicSize = 5;
        float fCameraY = 0;
    };
    static Frame Fit(engine::Vector2 vHalfExtents, float fMargin, int iScreenWidth, int iScreenHeight);

    // Applies Fit to the camera on this object for the engine's screen.
    void Apply();

    // World units kept free around the extents.
    float m_fMargin = 0.4f;

protected:
    void OnLateFrame() override;

private:
    engine::Vector2 m_vHalfExtents{5.4f, 5.4f};
    // What the last fit saw and left (compared bit for bit).
    struct Fitted {
        int iWidth = 0, iHeight = 0;
        engine::Vector2 vHalfExtents;
        float fMargin = 0;
        float fOrthographicSize = 0;
        engine::Vector3 vLocalPosition;
    };
    Fitted m_kFitted;
    bool m_bFitted = false;
    // The camera on this object as found at a component revision (looked up every frame).
    const engine::Camera* m_kCamera = nullptr;
    std::uint64_t m_uCameraRevision = 0;
};

}  // namespace duskmere
