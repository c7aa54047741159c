#pragma once
// Builds a scene's popup layer in code: its own canvas above the screens, the dimmed
// backdrop (a tap on it closes a popup that allows it), and one popup of each kind the game
// shows: yes/no, confirm, wait, congratulation, combo, new enemy, new tower and the two wiki
// popups. The new-enemy and new-tower popups wait for their OK: not dismissable by touch.

#include "engine/core/Engine.h"
#include "game/ui/popups/PopupManager.h"

namespace duskmere {

inline constexpr int kPopupCanvasSortOrder = 50;

PopupManager* BuildPopupManager(engine::Engine& kEngine, int iSortOrder = kPopupCanvasSortOrder);

}  // namespace duskmere
