#pragma once
// The scene's message boxes: one popup per kind on a shared dimmed backdrop, one shown at a
// time. A show fills in the texts, hands the caller's answers to the popup for this showing
// only, plays the appear sound and registers the popup bindings; the backdrop goes when the
// popup has gone. A new request while a popup is up takes its place: the popup it replaces
// answers its caller with no/cancel first, so nobody waits for an answer that never comes.
// A tap on the backdrop closes a popup that allows it, answering no/cancel the same way.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "framework/calyx/input/InputActionBinder.h"
#include "game/core/EnemyType.h"
#include "game/core/TowerType.h"
#include "game/ui/popups/PopupBase.h"
#include "game/ui/popups/ePopupType.h"

namespace duskmere {

class PopupManager : public engine::Component {
public:
    using Callback = PopupBase::Callback;

    // Each returns false, calling nothing, when the scene has no popup of that kind.
    bool ShowPopup_YesNo(const std::string& sTitle, const std::string& sMessage, Callback fnYes, Callback fnNo);
    bool ShowPopup_Confirm(const std::string& sTitle, const std::string& sMessage, Callback fnConfirm);
    bool ShowPopup_Wait(const std::string& sTitle, const std::string& sMessage);
    bool ShowPopup_Congratulation(const std::string& sTitle, const std::string& sSubtitle, const std::string& sMessage,
                                  const engine::SpritePtr& spSprite, Callback fnOk);
    bool ShowPopup_Combo(const std::string& sTitle, const std::string& sMessage, const engine::SpritePtr& spSprite,
                         Callback fnOk);
    bool ShowPopup_NewEnemy(eEnemyType eEnemy, Callback fnOk);
    bool ShowPopup_NewTower(eTowerType eTower, Callback fnOk);
    bool ShowPopup_EnemyWiki(eEnemyType eEnemy);
    bool ShowPopup_TowerWiki(eTowerType eTower);

    // Bound to a tap on the backdrop.
    void HidePopupFromTouchOut();

    PopupBase* CurrentPopup() const { return m_kCurrentPopup.Get(); }
    // A popup is up (screens underneath ignore their own back and cancel actions meanwhile).
    bool HasCurrentPopup() const { return m_kCurrentPopup.Get() != nullptr; }
    PopupBase* GetPopup(ePopupType eType) const;
    int RegisteredBindingCount() const;

    // Authored.
    engine::Ref<engine::GameObject> m_oRoot;
    std::vector<engine::Ref<PopupBase>> m_akPopups;
    std::vector<std::unique_ptr<calyx::InputActionBinder>> m_akInputActionBinder;
    engine::AudioClipPtr m_sndPopUpAppearSound;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    PopupBase* Begin(ePopupType eType);
    void Finish(PopupBase* kPopup);
    void OnPopupHideCompleted();
    void Release();

    std::array<engine::Ref<PopupBase>, kPopupTypeCount> m_akPopupsDictionary;
    engine::Ref<PopupBase> m_kCurrentPopup;
    engine::Event<>::Token m_iHideToken = 0;
};

}  // namespace duskmere
