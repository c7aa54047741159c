#pragma once
// Marks the loading screen that the loaders look for; nothing added to a UI element.

#include "framework/calyx/ui/UIBase.h"

namespace calyx {

class UI_LoadingBase : public UIBase {};

}  // namespace calyx
