// Linked into the test executables that reach the save store: installs the build's key
// material as the app does at start, so saves written by tests read like the game's own.

#include "duskmere/BuildConfig.h"
#include "framework/calyx/persistence/Encrypt.h"

namespace {

struct SaveKeys {
    SaveKeys() { calyx::Encrypt::SetKeyMaterial(duskmere::build::kSavePassphrase, duskmere::build::kSaveInitVector); }
} const g_saveKeys;

}  // namespace
