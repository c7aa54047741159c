#pragma once
// The match scene "GameLevel": the controller, every match manager and the main camera,
// linked as the authored scene links them. The board's rings arrive with the level's
// background scene, which the controller loads on top.

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace duskmere {

inline constexpr const char* kGameLevelScene = "GameLevel";

// Builds the scene's objects (the scene builder registered under kGameLevelScene).
void BuildGameLevel(engine::Engine& kEngine, engine::Scene& kScene);

}  // namespace duskmere
