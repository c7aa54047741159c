#include "engine/core/Ok.h"
#include "duskmere/BuildConfig.h"
