#pragma once
// The framework's sound and haptic options backed by the player profile, so toggling
// music, sound or haptics writes DataManager and saves it. The boot (or the headless
// runner) installs it once: ProfileOptions::Install().

#include "framework/calyx/audio/PlayerOptions.h"

namespace duskmere {

class ProfileOptions : public calyx::IPlayerOptions {
public:
    static void Install();

    bool Music() const override;
    void SetMusic(bool bOn) override;
    bool Sound() const override;
    void SetSound(bool bOn) override;
    bool Haptic() const override;
    void SetHaptic(bool bOn) override;
    // The profile keeps ten steps, 1..10; 0 (never set) or anything else reads as 10.
    static int VolumeLevel();
    float Volume() const override;
    bool Save() override;
};

}  // namespace duskmere
