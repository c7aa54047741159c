#pragma once
// The profile stores the language in the numbering of the localization tables, which own
// the enumeration; the game names it in its own namespace.

#include "framework/calyx/localization/LanguageCode.h"

namespace duskmere {

using calyx::kLanguageCodeCount;
using calyx::kLanguageCodeNames;
using calyx::LanguageCode;
using calyx::LanguageCodeFromName;
using calyx::ToString;

}  // namespace duskmere
