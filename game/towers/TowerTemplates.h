#pragma once
// Builders of the tower templates "Towers/<Name>/<Name>" and of their projectiles
// "Towers/<Name>/<Name>Projectile", from the tower records and the art of each kind.

#include <functional>
#include <string>

#include "game/core/TowerType.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace duskmere {

class BaseTower;

// Adds the kind's behaviour component to the template's root.
using TowerBehaviourFactory = std::function<BaseTower*(engine::GameObject&)>;

// "Towers/<Name>/<Name>Projectile"; an empty text for kinds that shoot no projectile.
std::string GetProjectileTemplateLocation(eTowerType eTower);
// Registers the kind's tower template (and its projectile's) with the behaviour the factory
// adds; a second call replaces the first.
void RegisterTowerTemplate(engine::Engine& kEngine, eTowerType eTower, TowerBehaviourFactory fnBehaviour);
// Every kind, each with its own behaviour class.
void RegisterTowerTemplates(engine::Engine& kEngine);

}  // namespace duskmere
