#include "game/profile/ProfileOptions.h"

#include <memory>

#include "game/profile/DataManager.h"

namespace duskmere {

void ProfileOptions::Install() { calyx::PlayerOptions::Install(std::make_unique<ProfileOptions>()); }

// Instance() is fetched at every call: Reset replaces the profile.
bool ProfileOptions::Music() const { return DataManager::Instance().Music(); }
void ProfileOptions::SetMusic(bool bOn) { DataManager::Instance().SetMusic(bOn); }
bool ProfileOptions::Sound() const { return DataManager::Instance().Sound(); }
void ProfileOptions::SetSound(bool bOn) { DataManager::Instance().SetSound(bOn); }
bool ProfileOptions::Haptic() const { return DataManager::Instance().Haptic(); }
void ProfileOptions::SetHaptic(bool bOn) { DataManager::Instance().SetHaptic(bOn); }
int ProfileOptions::VolumeLevel() {
    const int v = DataManager::Instance().Volume();
    return v <= 0 || v > 10 ? 10 : v;
}
float ProfileOptions::Volume() const { return static_cast<float>(VolumeLevel()) / 10.0f; }
bool ProfileOptions::Save() { return DataManager::Save(); }

}  // namespace duskmere
