#pragma once
// The numbers of the controller-mapping configuration: actions, map categories, players.
// The bindings file names them; only these numbers are fixed by the game.

namespace calyx::InputConsts {

namespace Action {
inline constexpr int UIHorizontal = 0;
inline constexpr int UIVertical = 1;
inline constexpr int UISubmit = 2;
inline constexpr int UICancel = 3;
inline constexpr int ChangeSelectionX = 5;
inline constexpr int ConfirmSelection = 6;
inline constexpr int ActivateExternalCircle = 7;
inline constexpr int ActivateInternalCircle = 8;
inline constexpr int FastForward = 10;
inline constexpr int SkipWave = 11;
inline constexpr int Pause = 12;
inline constexpr int TacticPause = 14;
inline constexpr int ChangeLevel = 15;
inline constexpr int ChangeWorld = 16;
inline constexpr int Back = 17;
inline constexpr int ShowWiki = 18;
inline constexpr int LoadLevel = 21;
inline constexpr int OkYesConfirm = 22;
inline constexpr int NoCancel = 23;
inline constexpr int ActivateSlot = 24;
inline constexpr int RotateInternalCircleX = 26;
inline constexpr int UIRotate = 28;
inline constexpr int HitSpecialElement = 29;
inline constexpr int ChangeSelectionY = 30;
inline constexpr int UIHitEye = 31;
inline constexpr int Cancel = 37;
inline constexpr int RotateInternalCircleY = 38;
inline constexpr int RotateExternalCircleX = 39;
inline constexpr int RotateExternalCircleY = 40;
inline constexpr int UIShowWiki = 41;
inline constexpr int RotateInternalCircleByStep = 46;
inline constexpr int RotateExternalCircleByStep = 47;
inline constexpr int ChangeSelection = 48;
inline constexpr int ShowNewEnemyInfo = 49;
inline constexpr int UIHorizontalRepeat = 50;
}  // namespace Action

namespace Category {
inline constexpr int Default = 0;
inline constexpr int UI = 1;
inline constexpr int MenuLevel = 2;
inline constexpr int Popup = 4;
}  // namespace Category

namespace Player {
inline constexpr int Player0 = 0;
inline constexpr int System = 9999999;
}  // namespace Player

}  // namespace calyx::InputConsts
