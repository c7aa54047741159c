#pragma once
// Builders of the enemy templates "Enemies/<Kind>", one per enemy kind.

namespace engine {
class Engine;
}

namespace duskmere {

// Registers every kind's template with the engine (a second call replaces them).
void RegisterEnemyTemplates(engine::Engine& kEngine);

}  // namespace duskmere
