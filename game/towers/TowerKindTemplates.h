#pragma once
// The kind-specific parts of the tower templates: which behaviour class a kind's template
// carries, and the beam, wave ring and zapper rays that hang under it. The shared wiring
// (sprite, base images, projectiles, sounds) is the tower template registration's.

#include "game/core/TowerType.h"
#include "game/towers/TowerTemplates.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace duskmere {

class BaseTower;

// Template of one zapper ray.
inline constexpr const char* kZapperLightRayTemplate = "Towers/Zapper/LightRay";

// Adds the behaviour class of the kind to the template's root (BaseTower for Base and Power).
BaseTower* AddTowerBehaviour(engine::GameObject& oRoot, eTowerType eKind);
// Builds the kind's own parts under the root and wires them to its behaviour; nothing for the
// kinds without any.
void BuildTowerKindParts(engine::GameObject& oRoot, BaseTower& kTower);
// The behaviour factory of the kind for RegisterTowerTemplate: its class and its own parts.
TowerBehaviourFactory TowerKindFactory(eTowerType eKind);
// The templates the kinds copy at run time (the zapper's ray).
void RegisterTowerKindTemplates(engine::Engine& kEngine);

}  // namespace duskmere
