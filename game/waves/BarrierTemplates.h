#pragma once
// Builders of the barrier templates ("Barriers/Laser", "Barriers/Ice").

namespace engine {
class Engine;
}

namespace duskmere {

void RegisterBarrierTemplates(engine::Engine& kEngine);

}  // namespace duskmere
