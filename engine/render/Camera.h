#pragma once
// An orthographic camera: it looks along its transform's forward (+z by default) with its
// up, and shows orthographic size world units above and below its axis, the width following
// the engine's screen aspect. Screen points are pixels with the origin at the bottom left;
// viewport points run 0..1; the z of either is the distance along forward from the camera.
// Enabled cameras on active objects are listed per engine (CameraRegistry).

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Ray.h"

namespace engine {

class Engine;

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The enabled camera tagged "MainCamera" with the lowest depth (the first enabled on a
    // tie), or null.
    static Camera* Main(Engine& engine);
    // Every enabled camera, lowest depth first (enable order on a tie): the draw order.
    static std::vector<Camera*> AllCameras(Engine& engine);

    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float halfHeight);
    float NearClipPlane() const { return m_near; }
    void SetNearClipPlane(float distance) { m_near = distance; }
    float FarClipPlane() const { return m_far; }
    void SetFarClipPlane(float distance) { m_far = distance; }
    float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    Color BackgroundColor() const { return m_background; }
    void SetBackgroundColor(Color color) { m_background = color; }

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // From the pixel on the near plane along forward.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;
    // The world point under a pixel at the near / far clip distance.
    Vector3 ScreenPointOnNearPlane(Vector2 screen) const { return ScreenToWorldPoint({screen.x, screen.y, m_near}); }
    Vector3 ScreenPointOnFarPlane(Vector2 screen) const { return ScreenToWorldPoint({screen.x, screen.y, m_far}); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraRegistry;
    // The view axes for the rotation they were turned by (a camera seldom turns; the HUD
    // projects points through it every frame).
    struct Axes {
        Quaternion rotation;
        Vector3 right, up, forward;
    };
    const Axes& AxesFor(Quaternion rotation) const;
    mutable Axes m_axes;
    mutable bool m_axesKnown = false;

    float m_orthographicSize = 5.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    float m_depth = 0.0f;
    Color m_background{0.19f, 0.3f, 0.47f, 1.0f};
};

}  // namespace engine
