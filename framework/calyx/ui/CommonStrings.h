/*
 * Holds compile-time texts and look-up names in one place, so that code using the same message,
 * shader property or sheet name cannot drift apart.
 */
#pragma once
// Texts shared by the screens, the boot alert and the localization look-ups.

#include <string_view>

namespace calyx::CommonStrings {

inline constexpr std::string_view OK = "OK";
inline constexpr std::string_view Alert_Exit = "Exit";
inline constexpr std::string_view Alert_Retry = "Retry";
inline constexpr std::string_view Alert_OfflineMessage = "No Internet connection available";
// A property name rather than a visible text, so it has to match the shader's spelling exactly.
inline constexpr std::string_view Shader_MainTexture = "_MainTex";
// The {0} is a slot for a value filled in by the user of the text; the size tags are markup around
// it.
inline constexpr std::string_view Notification_Production = "PRODUCTION\n<size=90>x{0}</size>";
inline constexpr std::string_view Level = "Level {0}";
inline constexpr std::string_view Localization_Tutorial_Sheet = "TUT_BUTTONS";
inline constexpr std::string_view Localization_Towers_Sheet = "TOWERS";
inline constexpr std::string_view Localization_Enemies_Sheet = "ENEMIES";
inline constexpr std::string_view Localization_PowerUps_Sheet = "POWER_UP";
inline constexpr std::string_view Localization_Social_Sheet = "SOCIAL";
inline constexpr std::string_view Localization_Tooltips_Sheet = "TOOLTIPS";

}  // namespace calyx::CommonStrings
