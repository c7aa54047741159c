#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/calyx/math/VectorUtils.h"

namespace calyx {
namespace {

using engine::Vector3;

// An orthographic main camera 10 units back, 5 units half-height, on a 1920x1080 screen:
// the view spans x in (-8.889, 8.889) and y in (-5, 5).
class CameraFunctions : public ::testing::Test {
protected:
    CameraFunctions() {
        engine::GameObject* go = e.CreateGameObject("Main Camera");
        go->SetTag(engine::Camera::kMainCameraTag);
        go->GetTransform()->SetPosition({0, 0, -10});
        camera = go->AddComponent<engine::Camera>();
        canvas = engine::Canvas::Create(e);
        e.Step();
    }
    engine::Engine e;
    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
};

TEST_F(CameraFunctions, WorldPointsLandOnTheCanvasAroundItsCentre) {
    const engine::RectTransform& rect = *canvas->GetRectTransform();
    const Vector3 centre = VectorUtils::WorldToAnchoredPos(rect, {0, 0, 0});
    EXPECT_NEAR(centre.x, 0, 1e-3f);
    EXPECT_NEAR(centre.y, 0, 1e-3f);
    const Vector3 top = VectorUtils::WorldToAnchoredPos(rect, {0, 5, 0}, camera);
    EXPECT_NEAR(top.y, rect.Size().y / 2, 1e-2f);
    const Vector3 right = VectorUtils::WorldToAnchoredPos(rect, {8.8889f, 0, 0});
    EXPECT_NEAR(right.x, rect.Size().x / 2, 0.5f);
}

TEST_F(CameraFunctions, ViewportTestIsStrictAndNeedsThePointInFront) {
    struct Case {
        Vector3 world;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0, 0}, true},     {{8.8f, 4.9f, 0}, true}, {{9.0f, 0, 0}, false},
        {{0, -5.1f, 0}, false}, {{0, 0, -20}, false},  // behind the camera
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VectorUtils::IsInCameraViewport(c.world, *camera), c.inside) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_EQ(VectorUtils::IsInCameraViewport(e, c.world), c.inside);
    }
}

TEST_F(CameraFunctions, APointSeenThroughAnotherCameraLandsOnThePlane) {
    engine::GameObject* go = e.CreateGameObject("Overlay Camera");
    go->GetTransform()->SetPosition({100, 0, -10});
    engine::Camera* overlay = go->AddComponent<engine::Camera>();
    // Seen through B the point sits at (102, 1, 0); the plane z = 2 lies 2 behind it.
    const Plane plane{{0, 0, 1}, -2};
    const Vector3 p = VectorUtils::TrasformPointFromCameraToCamera(*camera, *overlay, plane, {2, 1, 0});
    // It slides 2 units along B's line of sight through (102, 1, 0).
    const Vector3 sight = Vector3{2, 1, 10}.Normalized();
    EXPECT_NEAR(p.x, 102 + 2 * sight.x, 1e-3f);
    EXPECT_NEAR(p.y, 1 + 2 * sight.y, 1e-3f);
    EXPECT_NEAR(p.z, 2 * sight.z, 1e-3f);
}

}  // namespace
}  // namespace calyx
