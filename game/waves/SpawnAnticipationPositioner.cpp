#include "game/waves/SpawnAnticipationPositioner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/waves/SpawnAnticipationManager.h"

namespace duskmere {

void SpawnAnticipationPositioner::OnCreate() {
    if (SpawnAnticipationManager* m = GetEngine().Scenes().FindFirst<SpawnAnticipationManager>())
        m->SetPosition(m_eCardinal, GetTransform()->Position());
    else
        engine::Log::Warning("SpawnAnticipationPositioner - OnCreate(). There are no sector warnings to place");
    GetEngine().Destroy(GetGameObject());
}

}  // namespace duskmere
