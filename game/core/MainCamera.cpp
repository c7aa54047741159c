/*
 * Builds the camera object through the engine and returns its component, which a caller can go on
 * adjusting.
 */
#include "game/core/MainCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace duskmere {

engine::Camera* AddMainCamera(engine::Engine& kEngine, engine::Color cBackground) {
    engine::GameObject* oCamera = kEngine.CreateGameObject("Main Camera");
    oCamera->SetTag(engine::Camera::kMainCameraTag);
    oCamera->GetTransform()->SetPosition({0, 0, -10});
    auto* kCamera = oCamera->AddComponent<engine::Camera>();
    // This is half the visible height, so the view spans 10.8 world units from bottom to top.
    kCamera->SetOrthographicSize(5.4f);
    kCamera->SetBackgroundColor(cBackground);
    return kCamera;
}

}  // namespace duskmere
