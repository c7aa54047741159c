#include "game/match/LoadingData.h"

#include "engine/core/Engine.h"

namespace duskmere {

LoadingData& LoadingData::Of(engine::Engine& kEngine) { return kEngine.Services().Get<LoadingData>(); }

}  // namespace duskmere
