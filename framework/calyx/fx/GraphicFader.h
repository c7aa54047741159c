#pragma once
// The graphic fader lives beside the mesh fader; one class for both names of the header.
#include "framework/calyx/fx/Fader.h"
