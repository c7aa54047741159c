#pragma once
// Base of every match-scoped manager: finds the match controller when created and follows
// its four lifecycle events while enabled. A subclass that overrides a hook calls the base
// version first.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/IGameplayManager.h"
#include "game/core/eGameplayPauses.h"

namespace duskmere {

class BaseGameplayManager : public engine::Component {
public:
    // The controller, or null when the scene has none.
    IGameplayManager* GameplayManager() const { return m_kGameplayManager.Get(); }
    // Links the controller, as scene authoring does; before the object is enabled.
    void SetGameplayManager(IGameplayManager* kManager);

protected:
    BaseGameplayManager() = default;

    void OnCreate() override;
    void OnFirstFrame() override {}
    void OnEnable() override;
    void OnDisable() override;

    virtual void OnMatchStart() {}
    virtual void OnMatchEnd(bool bSuccess) { (void)bSuccess; }
    virtual void OnPause(eGameplayPauses ePause) { (void)ePause; }
    virtual void OnResume(eGameplayPauses ePause) { (void)ePause; }

private:
    void Subscribe();
    void Unsubscribe();

    engine::Ref<IGameplayManager> m_kGameplayManager;
    // The controller the four handlers are subscribed to, if any.
    engine::Ref<IGameplayManager> m_kSubscribedTo;
};

}  // namespace duskmere
