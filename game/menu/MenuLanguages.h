#pragma once
// The options the settings screen and the home screen change directly in the profile.

namespace engine {
class Engine;
}

namespace duskmere {

// The master volume in tenths, 1..10; the profile's 0 (never set) reads as 10.
int VolumeLevel();
// One step down, from 1 back to 10; saves the profile.
void StepVolume();
// The next of the game's languages, for the texts and the profile; saves the profile.
void CycleLanguage();
// The player's interface size on every canvas of the loaded scenes: a larger percentage
// shrinks the reference resolution, so everything draws larger.
void ApplyUiScale(engine::Engine& kEngine, int iPercent);

}  // namespace duskmere
