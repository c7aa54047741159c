#include "framework/calyx/math/VectorUtils.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace calyx {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

Vector3 VectorUtils::ProjectPointLine(Vector3 vPoint, Vector3 vLineStart, Vector3 vLineEnd) {
    Vector3 r = vPoint - vLineStart;
    Vector3 v = vLineEnd - vLineStart;
    float m = v.Magnitude();
    if (m > 1e-6f) v = v / m;
    float k = std::clamp(Vector3::Dot(v, r), 0.0f, m);
    return vLineStart + v * k;
}

float VectorUtils::DistancePointLine(Vector3 vPoint, Vector3 vLineStart, Vector3 vLineEnd) {
    return (ProjectPointLine(vPoint, vLineStart, vLineEnd) - vPoint).Magnitude();
}

bool VectorUtils::SegmentToPointDistance(Vector2 vP1, Vector2 vP2, Vector2 vPoint, Vector2& vDistance) {
    Vector2 vSeg = vP2 - vP1;
    float fLenSq = vSeg.SqrMagnitude();
    if (fLenSq == 0.0f) {
        // A collapsed segment has no line to project on: measure to its one point.
        vDistance = {std::fabs(vP1.x - vPoint.x), std::fabs(vP1.y - vPoint.y)};
        return false;
    }
    float k = Vector2::Dot(vSeg, vPoint - vP1) / fLenSq;
    Vector2 j = vP1 + vSeg * k;
    vDistance = {std::fabs(j.x - vPoint.x), std::fabs(j.y - vPoint.y)};
    float fMin = std::min(vP1.x, vP2.x);
    float fMax = std::max(vP1.x, vP2.x);
    return fMin < j.x && j.x < fMax;
}

Vector2 VectorUtils::LineToPointDistance(Vector2 vP1, Vector2 vP2, Vector2 vPoint) {
    Vector2 vSeg = vP2 - vP1;
    float fLenSq = vSeg.SqrMagnitude();
    // Same guard as above: a collapsed line projects everything onto its point.
    float k = fLenSq == 0.0f ? 0.0f : Vector2::Dot(vSeg, vPoint - vP1) / fLenSq;
    Vector2 j = vP1 + vSeg * k;
    return {std::fabs(vPoint.x - j.x), std::fabs(vPoint.y - j.y)};
}

float VectorUtils::Angle(Vector3 vOldDirection, Vector3 vUp, Vector3 vNewDirection) {
    float fAngle = Vector3::Angle(vNewDirection, vOldDirection);
    Vector3 vRight = Vector3::Cross(vUp, vOldDirection);
    return Vector3::Dot(vNewDirection, vRight) > 0.0f ? fAngle : -fAngle;
}

bool VectorUtils::IsAngleWithinThreshold(Vector3 vDir1, Vector3 vDir2, int iThreshold) {
    return Vector3::Angle(vDir1, vDir2) <= static_cast<float>(iThreshold / 2);
}

Vector3 VectorUtils::RotatePointAroundPivot(Vector3 vPoint, Vector3 vPivot, Vector3 vEulerAngles) {
    return RotatePointAroundPivot(vPoint, vPivot, Quaternion::Euler(vEulerAngles));
}

Vector3 VectorUtils::RotatePointAroundPivot(Vector3 vPoint, Vector3 vPivot, Quaternion qRotation) {
    return qRotation * (vPoint - vPivot) + vPivot;
}

Vector3 VectorUtils::WorldToAnchoredPos(const engine::RectTransform& kCanvasRect, Vector3 vWorld,
                                        const engine::Camera* kCamera) {
    const engine::Camera* cam = kCamera ? kCamera : engine::Camera::Main(kCanvasRect.GetEngine());
    if (!cam) return {};
    const Vector3 v = cam->WorldToViewportPoint(vWorld);
    const engine::Vector2 size = kCanvasRect.Size();
    return {v.x * size.x - size.x / 2, v.y * size.y - size.y / 2, 0};
}

bool VectorUtils::IsInCameraViewport(Vector3 vWorld, const engine::Camera& kCamera) {
    const Vector3 v = kCamera.WorldToViewportPoint(vWorld);
    return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0;
}

bool VectorUtils::IsInCameraViewport(engine::Engine& kEngine, Vector3 vWorld) {
    const engine::Camera* cam = engine::Camera::Main(kEngine);
    return cam && IsInCameraViewport(vWorld, *cam);
}

Vector3 VectorUtils::TrasformPointFromCameraToCamera(const engine::Camera& kCameraA, const engine::Camera& kCameraB,
                                                     const Plane& kPlane, Vector3 vPoint) {
    const Vector3 screen = kCameraA.WorldToScreenPoint(vPoint);
    Vector3 w = kCameraB.ScreenToWorldPoint(screen);
    const Vector3 dir = (w - kCameraB.GetTransform()->Position()).Normalized();
    return w - dir * kPlane.GetDistanceToPoint(w);
}

}  // namespace calyx
