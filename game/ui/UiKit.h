#pragma once
// Building blocks for screens made in code, in canvas units of the 1920x1080 reference:
// rectangles, images from the art, labels (optionally localized), and buttons with visible
// hover, press and focus looks, a press scale and the click sound.

#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/calyx/localization/LocalizableLabel.h"
#include "framework/calyx/ui/ButtonEffects.h"
#include "framework/calyx/ui/UIBaseSelectable.h"

namespace duskmere::uikit {

inline constexpr engine::Color kTextColor{0.96f, 0.93f, 1.0f, 1};
inline constexpr engine::Color kDimColor{0.72f, 0.68f, 0.86f, 1};
inline constexpr engine::Color kGoldColor{1.0f, 0.85f, 0.45f, 1};

// A rectangle under parent, anchored at one point (or stretched between two).
engine::RectTransform* Rect(engine::Engine& e, engine::Component* kParent, const std::string& sName, engine::Vector2 vAnchor,
                            engine::Vector2 vSize, engine::Vector2 vPosition = {}, engine::Vector2 vPivot = {0.5f, 0.5f});
// Fills the parent, inset by the margin on every side.
engine::RectTransform* Stretch(engine::Engine& e, engine::Component* kParent, const std::string& sName, float fMargin = 0);

engine::Image* Picture(engine::Engine& e, engine::Component* kParent, const std::string& sName, std::string_view sArt,
                       engine::Vector2 vSize, engine::Vector2 vPosition = {}, engine::Vector2 vAnchor = {0.5f, 0.5f});

engine::Text* Label(engine::Engine& e, engine::Component* kParent, const std::string& sName, const std::string& sText,
                    float fFontSize, engine::Vector2 vSize, engine::Vector2 vPosition = {},
                    engine::TextAnchor eAlign = engine::TextAnchor::MiddleCenter, engine::Color cColor = kTextColor,
                    engine::Vector2 vAnchor = {0.5f, 0.5f});
// A label that shows a key's text and follows the language.
engine::Text* LocalizedLabel(engine::Engine& e, engine::Component* kParent, const std::string& sName, const std::string& sKey,
                             calyx::SheetType eSheet, float fFontSize, engine::Vector2 vSize, engine::Vector2 vPosition = {},
                             engine::TextAnchor eAlign = engine::TextAnchor::MiddleCenter,
                             engine::Color cColor = kTextColor);

struct ButtonParts {
    calyx::UIBaseSelectable* kElement = nullptr;
    engine::Button* kButton = nullptr;
    engine::Image* kImage = nullptr;
    engine::Text* kCaption = nullptr;
    calyx::ButtonEffects* kEffects = nullptr;
};
// A button with the art's button picture and a caption from the localization key (empty: none).
ButtonParts TextButton(engine::Engine& e, engine::Component* kParent, const std::string& sName, const std::string& sKey,
                       calyx::SheetType eSheet, engine::Vector2 vSize, engine::Vector2 vPosition = {},
                       engine::Vector2 vAnchor = {0.5f, 0.5f});
// The looks every button shares: tints for hover, press, focus and disabled; the press scale
// and the click sound.
void StyleButton(engine::Engine& e, engine::Button* kButton, engine::Graphic* kTarget, calyx::ButtonEffects* kEffects);

// A light sweeping across the button every few seconds while it is live (the main choice).
void AddFlare(engine::Engine& e, ButtonParts& kParts);

// The text of a key in a sheet, in the current language (the key itself before the sheets load).
std::string Text(std::string_view sKey, std::string_view sSheet = "UI");
// The text with the arguments in place of {0}, {1}, ...; a placeholder without one stays.
std::string Fill(std::string sText, std::initializer_list<std::string_view> asArgs);

// Links the buttons left to right (and back) for the controller.
void LinkRow(const std::vector<engine::Button*>& akButtons);

}  // namespace duskmere::uikit
