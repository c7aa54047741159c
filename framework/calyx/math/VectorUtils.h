#pragma once
// Point, segment and direction geometry used by the enemy queries, warnings and tutorials.

#include "engine/math/Math.h"

namespace engine {
class Camera;
class Engine;
class RectTransform;
}  // namespace engine

namespace calyx {

// A plane through the points p with Dot(normal, p) + distance = 0.
struct Plane {
    engine::Vector3 normal{0, 0, -1};
    float distance = 0;
    float GetDistanceToPoint(engine::Vector3 p) const { return engine::Vector3::Dot(normal, p) + distance; }
};

class VectorUtils {
public:
    // The point's projection on the segment, clamped to its ends.
    static engine::Vector3 ProjectPointLine(engine::Vector3 vPoint, engine::Vector3 vLineStart,
                                            engine::Vector3 vLineEnd);
    // Distance from a point to a segment.
    static float DistancePointLine(engine::Vector3 vPoint, engine::Vector3 vLineStart, engine::Vector3 vLineEnd);
    // Per-axis distance to the projection on the line through the segment; true only when the
    // projection falls strictly inside the segment's x range (vertical segments never do).
    static bool SegmentToPointDistance(engine::Vector2 vP1, engine::Vector2 vP2, engine::Vector2 vPoint,
                                       engine::Vector2& vDistance);
    // Per-axis distance between the point and its projection on the infinite line.
    static engine::Vector2 LineToPointDistance(engine::Vector2 vP1, engine::Vector2 vP2, engine::Vector2 vPoint);
    // Unsigned angle from the old to the new direction, negative unless the new one leans
    // towards cross(up, old) (the perpendicular case counts as negative).
    static float Angle(engine::Vector3 vOldDirection, engine::Vector3 vUp, engine::Vector3 vNewDirection);
    // Half the threshold is taken in whole degrees: 45 allows 22 but not 22.5.
    static bool IsAngleWithinThreshold(engine::Vector3 vDir1, engine::Vector3 vDir2, int iThreshold);
    static engine::Vector3 RotatePointAroundPivot(engine::Vector3 vPoint, engine::Vector3 vPivot,
                                                  engine::Vector3 vEulerAngles);
    static engine::Vector3 RotatePointAroundPivot(engine::Vector3 vPoint, engine::Vector3 vPivot,
                                                  engine::Quaternion qRotation);

    // Where a world point shows on a canvas anchored at its centre, in anchored units.
    // Without a camera the engine's main camera is used (none: the canvas centre).
    static engine::Vector3 WorldToAnchoredPos(const engine::RectTransform& kCanvasRect, engine::Vector3 vWorld,
                                              const engine::Camera* kCamera = nullptr);
    // Strictly inside the camera's view and in front of it.
    static bool IsInCameraViewport(engine::Vector3 vWorld, const engine::Camera& kCamera);
    static bool IsInCameraViewport(engine::Engine& kEngine, engine::Vector3 vWorld);
    // The point seen at the same screen position through camera B, slid along B's line of
    // sight onto the plane.
    static engine::Vector3 TrasformPointFromCameraToCamera(const engine::Camera& kCameraA, const engine::Camera& kCameraB,
                                                           const Plane& kPlane, engine::Vector3 vPoint);
};

}  // namespace calyx
