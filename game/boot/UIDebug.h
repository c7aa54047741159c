#pragma once
// The developer's panel: profile shortcuts for testing the menus and the matches. Built only
// in debug builds or with --debug-panel; hidden until three fingers touch the screen at once
// (or F1 on the desktop). Its close button saves and quits the game.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace duskmere {

class UIDebug : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_oCanvas;
    bool IsOpen() const;
    void Open();
    void Hide();

    // The shortcuts, each saving the profile.
    static void ResetProfile();
    static void OpenWorld(int iWorld);
    static void OpenAllWorlds();
    static void FillWiki();
    static void CompleteTutorials();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};

// A kept object with the panel, on its own canvas above everything.
UIDebug* BuildDebugPanel(engine::Engine& kEngine);

}  // namespace duskmere
