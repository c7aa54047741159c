#include "engine/render/Camera.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/CameraRegistry.h"

namespace engine {

Camera* Camera::Main(Engine& engine) {
    CameraRegistry* registry = CameraRegistry::Find(engine);
    if (!registry) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : registry->Cameras()) {
        if (!c->GetGameObject()->CompareTag(kMainCameraTag)) continue;
        if (!best || c->m_depth < best->m_depth) best = c;
    }
    return best;
}

std::vector<Camera*> Camera::AllCameras(Engine& engine) {
    std::vector<Camera*> out;
    if (CameraRegistry* registry = CameraRegistry::Find(engine)) out = registry->Cameras();
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->m_depth < b->m_depth; });
    return out;
}

void Camera::OnEnable() {
    CameraRegistry::Of(GetEngine()).Add(*this);
}

void Camera::OnDisable() {
    if (CameraRegistry* registry = CameraRegistry::Find(GetEngine())) registry->Remove(*this);
}

void Camera::SetOrthographicSize(float halfHeight) {
    // A flat view would divide every projection by zero.
    if (!(halfHeight > 0)) {
        Log::Warning("Camera - SetOrthographicSize(). {} is not a positive size, keeping {}", halfHeight,
                     m_orthographicSize);
        return;
    }
    m_orthographicSize = halfHeight;
}

int Camera::PixelWidth() const { return GetEngine().Screen().Width(); }
int Camera::PixelHeight() const { return GetEngine().Screen().Height(); }

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

const Camera::Axes& Camera::AxesFor(Quaternion rotation) const {
    if (!m_axesKnown || std::memcmp(&rotation, &m_axes.rotation, sizeof(Quaternion)) != 0) {
        m_axes = {rotation, rotation * Vector3::Right(), rotation * Vector3::Up(), rotation * Vector3::Forward()};
        m_axesKnown = true;
    }
    return m_axes;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = GetTransform();
    const Axes& a = AxesFor(t->Rotation());
    Vector3 rel = world - t->Position();
    float halfH = m_orthographicSize, halfW = m_orthographicSize * Aspect();
    return {0.5f + Vector3::Dot(rel, a.right) / (2 * halfW), 0.5f + Vector3::Dot(rel, a.up) / (2 * halfH),
            Vector3::Dot(rel, a.forward)};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform* t = GetTransform();
    Quaternion q = t->Rotation();
    float halfH = m_orthographicSize, halfW = m_orthographicSize * Aspect();
    return t->Position() + q * Vector3::Right() * ((viewport.x - 0.5f) * 2 * halfW) +
           q * Vector3::Up() * ((viewport.y - 0.5f) * 2 * halfH) + q * Vector3::Forward() * viewport.z;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return Ray(ScreenPointOnNearPlane(screen), GetTransform()->Forward());
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    return Ray(ViewportToWorldPoint({viewport.x, viewport.y, m_near}), GetTransform()->Forward());
}

}  // namespace engine
