#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraTest : public ::testing::Test {
protected:
    Camera* MakeCamera(std::string name, Vector3 position, const char* tag = Camera::kMainCameraTag) {
        GameObject* go = engine.CreateGameObject(std::move(name));
        go->SetTag(tag);
        go->GetTransform()->SetPosition(position);
        return go->AddComponent<Camera>();
    }

    Engine engine;
};

TEST_F(CameraTest, WorldScreenRoundTripsAtEveryScreenSizeAndPlacement) {
    struct Screen {
        int w, h;
    } const screens[] = {{1920, 1080}, {1280, 720}, {720, 1280}};
    struct Placement {
        Vector3 position;
        float turn;  // about z
        float size;
    } const placements[] = {{{0, 0, -10}, 0, 5}, {{3, -2, -20}, 0, 7.5f}, {{-1, 4, -10}, 30, 5}};
    const Vector3 points[] = {{0, 0, 0}, {2.5f, -1.25f, 0}, {-4, 3, 5}, {7, 7, -3}};

    Camera* cam = MakeCamera("Main", {0, 0, -10});
    for (const Screen& s : screens) {
        engine.Screen().SetSize(s.w, s.h);
        for (const Placement& p : placements) {
            cam->GetTransform()->SetPosition(p.position);
            cam->GetTransform()->SetEulerAngles({0, 0, p.turn});
            cam->SetOrthographicSize(p.size);
            const std::string where = std::to_string(s.w) + "x" + std::to_string(s.h) + " turn " +
                                      std::to_string(p.turn);
            for (Vector3 w : points) {
                Vector3 screen = cam->WorldToScreenPoint(w);
                EXPECT_NEAR(screen.z, w.z - p.position.z, 1e-4f) << where;
                ExpectNear(cam->ScreenToWorldPoint(screen), w, 1e-3f, where);
                ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(w)), w, 1e-3f, where);
            }
            // The view is size units above and below the axis, size * aspect to either side.
            const float halfW = p.size * static_cast<float>(s.w) / static_cast<float>(s.h);
            const float rad = p.turn * kDeg2Rad;
            const Vector3 right{std::cos(rad), std::sin(rad), 0}, up{-std::sin(rad), std::cos(rad), 0};
            ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), p.position + right * -halfW + up * -p.size + Vector3{0, 0, 10},
                       1e-3f, where + " bottom left");
            ExpectNear(cam->ScreenToWorldPoint({float(s.w), float(s.h), 10}),
                       p.position + right * halfW + up * p.size + Vector3{0, 0, 10}, 1e-3f, where + " top right");
            ExpectNear(cam->WorldToViewportPoint(p.position + right * halfW * 0.5f + Vector3{0, 0, 3}), {0.75f, 0.5f, 3},
                       1e-4f, where + " viewport");
        }
    }
}

TEST_F(CameraTest, DefaultsFollowTheScreenAspect) {
    engine.Screen().SetSize(1280, 720);
    Camera* cam = MakeCamera("Main", {0, 0, -10});
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), 5);
    EXPECT_FLOAT_EQ(cam->NearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(cam->FarClipPlane(), 1000);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1280.0f / 720.0f);
    ExpectNear(cam->WorldToScreenPoint({0, 5, 0}), {640, 720, 10}, 1e-3f, "top centre");
    // Behind the camera reads as a negative distance.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, -12}).z, -2, 1e-5f);
    ExpectNear(cam->ScreenPointOnNearPlane({640, 360}), {0, 0, -9.7f}, 1e-4f, "near");
    ExpectNear(cam->ScreenPointOnFarPlane({640, 360}), {0, 0, 990}, 1e-2f, "far");

    LogCapture logs;
    cam->SetOrthographicSize(0);
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), 5);
    ASSERT_EQ(logs.Records().size(), 1u);
    EXPECT_EQ(logs.Records()[0].level, LogLevel::Warning);
}

TEST_F(CameraTest, ScreenPointRayHitsTheColliderUnderThePixel) {
    engine.Screen().SetSize(720, 1280);
    Camera* cam = MakeCamera("Main", {1, -1, -10});
    GameObject* target = engine.CreateGameObject("Target");
    target->GetTransform()->SetPosition({2.5f, 1, 0});
    target->SetLayer(9);
    auto* box = target->AddComponent<BoxCollider>(Vector2{0.5f, 0.5f});

    Vector2 pixel = cam->WorldToScreenPoint({2.5f, 1, 0}).xy();
    Ray ray = cam->ScreenPointToRay(pixel);
    ExpectNear(ray.origin, {2.5f, 1, -9.7f}, 1e-4f, "ray origin on the near plane");
    auto hit = Physics::Raycast(engine, ray, 100, 512);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, box);
    EXPECT_NEAR(hit->distance, 9.7f, 1e-4f);

    // The near-to-far form used for taps on the rings.
    Vector3 nearP = cam->ScreenPointOnNearPlane(pixel), farP = cam->ScreenPointOnFarPlane(pixel);
    EXPECT_EQ(Physics::RaycastAll(engine, nearP, farP - nearP, 100, 512).size(), 1u);

    // 0.5 world units is 32 pixels on a 1280 high screen with size 5; 40 pixels off misses.
    EXPECT_FALSE(Physics::Raycast(engine, cam->ScreenPointToRay(pixel + Vector2{40, 0}), 100, 512).has_value());
    EXPECT_TRUE(Physics::Raycast(engine, cam->ScreenPointToRay(pixel + Vector2{10, -10}), 100, 512).has_value());
    // A collider beyond the reach of the ray is not found.
    target->GetTransform()->SetPosition({2.5f, 1, 95});
    EXPECT_FALSE(Physics::Raycast(engine, cam->ScreenPointToRay(pixel), 100, 512).has_value());
}

TEST_F(CameraTest, MainIsTheLowestDepthEnabledCameraTaggedMain) {
    EXPECT_EQ(Camera::Main(engine), nullptr);
    Camera* ui = MakeCamera("UI", {0, 0, -10}, "Untagged");
    ui->SetDepth(-5);
    EXPECT_EQ(Camera::Main(engine), nullptr);

    Camera* a = MakeCamera("A", {0, 0, -10});
    a->SetDepth(1);
    Camera* b = MakeCamera("B", {0, 0, -10});
    b->SetDepth(-1);
    Camera* c = MakeCamera("C", {0, 0, -10});
    c->SetDepth(1);
    EXPECT_EQ(Camera::Main(engine), b);
    EXPECT_EQ(Camera::AllCameras(engine), (std::vector<Camera*>{ui, b, a, c}));

    b->SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), a);  // equal depths: the first enabled
    a->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(engine), c);
    c->GetGameObject()->SetTag("Untagged");
    EXPECT_EQ(Camera::Main(engine), nullptr);
    b->SetEnabled(true);
    EXPECT_EQ(Camera::Main(engine), b);
    engine.DestroyImmediate(b->GetGameObject());
    EXPECT_EQ(Camera::Main(engine), nullptr);

    Engine other;
    EXPECT_EQ(Camera::Main(other), nullptr);
}

}  // namespace
